#include "app/app_state.h"
#include "app/main_window.h"
#include "app/settings_sync.h"
#include "services/open_url.h"

namespace tovik {

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (routines_.exit) {
        routines_.exit();
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE && routines_.exit) {
        routines_.exit();
        return 0;
      }
      break;
    case kBringToFrontMessage:
      BringToFront(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_QUERYENDSESSION:
      if (routines_.saveSession) routines_.saveSession();
      return TRUE;
    case WM_ENDSESSION:
      if (wParam && routines_.exit) routines_.exit();
      return 0;
    case WM_DESTROY:
      if (routines_.destroyed) routines_.destroyed();
      break;
    default:
      break;
  }
  return HostWindow::HandleMessage(window, message, wParam, lParam);
}

LRESULT CALLBACK OnMainMouseEnter(HWND window, INT_PTR) {
  App& app = TheApp();
  if (!window || window != app.mainWindow->WindowHandle()) return 1;
  app.mainPanels[1].Visible(1);
  app.mainPanels[2].Visible(1);
  app.mainEditors[1].ControlBase::Visible(1);
  app.mainEditors[2].ControlBase::Visible(1);
  return 1;
}

LRESULT CALLBACK OnMainMouseLeave(HWND window, INT_PTR) {
  App& app = TheApp();
  if (!window || window != app.mainWindow->WindowHandle()) return 1;
  app.mainPanels[1].Visible(0);
  if (app.mainButtons[1].Visible(std::nullopt)) app.mainButtons[1].Visible(0);
  // Read at every leave: a change in the settings window counts without saving.
  if (app.settings.hideControlsOnLeave) app.mainPanels[2].Visible(0);
  if (app.settings.hideTitlesOnLeave) {
    app.mainEditors[1].ControlBase::Visible(0);
    app.mainEditors[2].ControlBase::Visible(0);
  }
  return 1;
}

LRESULT CALLBACK OnCaptionButton(HWND, INT_PTR controlIndex, INT_PTR item) {
  App& app = TheApp();
  if (controlIndex != app.captionButtons[1].ControlIndex()) return 0;
  MainWindow& main = *app.mainWindow;
  switch (static_cast<CaptionButton>(item)) {
    case CaptionButton::Menu:
      app.mainMenus[1].PopupAt({.closeOnLeave = 1});
      break;
    case CaptionButton::Minimize:
      main.Minimize();
      break;
    case CaptionButton::MaximizeRestore:
      ShowWindow(main.WindowHandle(),
                 main.Width() == kNormalMainWidth ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
      break;
    case CaptionButton::Close:
      SaveSettingsAndExit();
    default:
      break;
  }
  return 0;
}

void BringToFront(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!IsWindow(window) || process != GetCurrentProcessId() || !IsWindowVisible(window)) return;
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
}

namespace {

// After the menu's own handling (it may hand the activation back to the main window).
void BringToFrontSoon(App& app, HWND window) {
  PostMessageA(app.mainWindow->WindowHandle(), kBringToFrontMessage, 0,
               reinterpret_cast<LPARAM>(window));
}

}  // namespace

void CALLBACK OnMainMenu(HWND menu, INT_PTR item) {
  App& app = TheApp();
  if (!menu || menu != app.mainMenus[1].WindowHandle()) return;
  const MainWindowRoutines& routines = app.mainWindow->Routines();
  switch (static_cast<MainMenuCommand>(item)) {
    case MainMenuCommand::Settings:
      if (app.settingsWindow->HasWindow()) {
        app.settingsWindow->Visible(1);
      } else if (routines.buildSettings) {
        routines.buildSettings();
      }
      BringToFrontSoon(app, app.settingsWindow->WindowHandle());
      break;
    case MainMenuCommand::Contact:
      if (app.urlOpener) {
        app.urlOpener(app.contactPageUrl);
      } else {
        OpenUrl(app.contactPageUrl);
      }
      break;
    case MainMenuCommand::About:
      if (routines.showAbout) routines.showAbout();
      BringToFrontSoon(app, app.aboutWindow->WindowHandle());
      break;
    case MainMenuCommand::Exit:
      SaveSettingsAndExit();
    default:
      break;
  }
}

// What the user typed into the title lines.
TitleLines CurrentTitleLines(App& app) {
  app.titleLines = {app.mainEditors[1].Caption(), app.mainEditors[2].Caption()};
  return app.titleLines;
}

void SaveSettingsAndTitles(App& app) {
  SaveSettingsBeforeTheSessionEnds(app, CurrentTitleLines(app));
}

// One write of the whole file: a kill or a power loss during it leaves the old file whole. A
// failure is said before the program ends (the notice's wait keeps the WM_QUIT for the loop).
// Asked for while another save waits for a held file, the values go into that save, and the
// program ends once it is done: the loop meets the WM_QUIT only after that save returns.
void SaveSettingsAndExit() {
  // Asked first: should saving fault inside a message another program sent (where the system
  // swallows the fault), the program still ends instead of living on without its window.
  PostQuitMessage(0);
  App& app = TheApp();
  const TitleLines titles = CurrentTitleLines(app);
  app.mainWindow->Visible(0);
  if (!SaveSettingsWithTitles(app, titles)) ReportFailedSave(app);
}

void SetTopmost(HWND window, bool on) {
  if (on) SetForegroundWindow(window);
  SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace tovik
