// The main countdown window: a HostWindow whose every way of closing, and the end of the
// user's session, runs the program's save-and-exit path.
//
// Design
// - The window is built hidden by BuildMainWindow: 900 x 600, centred on the work area, layered,
//   class "dremlabizhi", title appName, with its own caption buttons (menu, minimise,
//   maximise/restore, close) on a panel top right, the time display, the change-time button and
//   the control bar with the start button between the reset and remind links. Creation order is
//   drawing order. The theme colours and shows it; the layout re-places it on every resize.
// - The countdown engine owns what the controls do to the time: its handlers come in through
//   MainWindowRoutines::countdown, the start button's tip holds its state word.
// - Closing: the caption's close button, WM_CLOSE (from anyone) and the system close command
//   (Alt+F4, the taskbar) all call the window's exit routine, which saves and ends the process;
//   WM_QUERYENDSESSION saves, WM_ENDSESSION saves and ends, and a main window destroyed any
//   other way ends the message loop too. So no close leaves a process running without its
//   window, and nothing the user set is lost at logoff.
#pragma once

#include <windows.h>

#include "app/main_layout.h"
#include "services/bytes.h"
#include "ui/window/host_window.h"

namespace tovik {

struct App;

// The caption bar's items, numbered as the bar numbers them.
enum class CaptionButton : int { Menu = 1, Minimize = 2, MaximizeRestore = 3, Close = 4 };

inline constexpr char kMainWindowClass[] = "dremlabizhi";
inline constexpr int kMainWindowHeight = 600;
// The caption buttons' place in the caption panel.
inline constexpr int kCaptionBarLeft = 17;
inline constexpr int kCaptionBarTop = 14;
inline constexpr std::int32_t kBoldStyle = 1;
// Posted to the main window with a window of the program in lParam: that window comes in front
// and is activated once the message that opened it (a menu click) has been handled.
inline constexpr UINT kBringToFrontMessage = WM_APP + 37;

// The main menu's items, in the order it lists them.
enum class MainMenuCommand : int { Settings = 1, Contact = 2, About = 3, Exit = 4 };

// The countdown's handlers on the window and its controls; what is not given is not registered.
struct CountdownHandlers {
  MouseHandler buttonDown = nullptr;     // the window, the two buttons and the two links
  NotifyHandler digitFocus = nullptr;    // a digit box got the focus
  NotifyHandler digitLeft = nullptr;     // a digit box lost it
  NotifyHandler digitChanged = nullptr;  // a digit box's text changed
};

// Routines the window calls; the program's save-and-exit does not return. The others are the
// windows the menu reaches, replaceable so the menu can be driven alone (the browser goes
// through App::urlOpener).
struct MainWindowRoutines {
  void (*exit)() = nullptr;          // every close
  void (*saveSession)() = nullptr;   // the session is ending: save what would be lost
  void (*buildSettings)() = nullptr;  // builds the settings window anew, loading the file
  void (*showAbout)() = nullptr;
  void (*destroyed)() = nullptr;     // the window is gone, however that came about
  CountdownHandlers countdown = {};  // read when the window is built
};

class MainWindow : public HostWindow {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetRoutines(const MainWindowRoutines& routines) { routines_ = routines; }
  const MainWindowRoutines& Routines() const { return routines_; }

 private:
  MainWindowRoutines routines_;
};

// Puts a shown window of the program above the others and makes it the active one. Activation is
// what also raises it on the display server's stacking, which can differ from the system's
// order after another window was activated.
void BringToFront(HWND window);

struct MainWindowBuildOptions {
  // False leaves the menu and the tooltip windows to FinishMainWindow: the start-up makes them
  // once the window's first frame is on screen (nothing can reach them before the message
  // loop runs).
  bool complete = true;
};

// Creates the main window (hidden), its controls and its menu in the App's objects, and
// registers their handlers; routines set on the window before are kept.
void BuildMainWindow(App& app, const MainWindowBuildOptions& options = {});
// Builds the main menu (in the current theme's look, with its handler) and the caption bar's
// and start button's tooltip windows; once.
void FinishMainWindow(App& app);
// The caption bar's item handler.
LRESULT CALLBACK OnCaptionButton(HWND window, INT_PTR controlIndex, INT_PTR item);
// Mouse enter and leave of the main window: the caption bar, the control bar and the titles
// come with the mouse; leaving hides the caption bar and the change-time button, and the
// control bar and the titles when the settings ask for it.
LRESULT CALLBACK OnMainMouseEnter(HWND window, INT_PTR index);
LRESULT CALLBACK OnMainMouseLeave(HWND window, INT_PTR index);
// The three digit boxes' fonts for a window size, in the colour given.
void SetDigitFonts(App& app, int width, int height, COLORREF color);
// The digit and title fonts for a window size; the digits in the colour given.
void SetMainTextFonts(App& app, int width, int height, COLORREF digitColor);
// Re-places the controls for the window's new size (its resize handler).
LRESULT CALLBACK LayoutMainWindow(HWND window, int width, int height);
// The main menu's item handler.
void CALLBACK OnMainMenu(HWND menu, INT_PTR item);
// Saves the settings and the title lines, hides the main window and asks the message loop to
// end (WM_QUIT), after which the program returns from its entry with 0 and the exit routine
// releases the globals. Nothing is released inside a window procedure: a fault there during a
// message sent by another program would be swallowed and leave a process without a window.
void SaveSettingsAndExit();
// Writes what SaveSettingsAndExit writes, without ending anything, before it returns: the
// session is ending.
void SaveSettingsAndTitles(App& app);
// Topmost on (brought to the foreground first) or off.
void SetTopmost(HWND window, bool on);

}  // namespace tovik
