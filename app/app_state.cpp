/*
 * Keeps the one App behind a function-local pointer: InitGlobals builds it, TheApp hands it out or
 * fails fatally, AppAlive lets callers test for it, and FreeGlobals releases it.
 */
#include "app/app_state.h"

namespace tovik {
namespace {

std::unique_ptr<App>& Instance() {
  // Being function-local, it is built on first use, whatever the order of static initialisation.
  static std::unique_ptr<App> app;
  return app;
}

}  // namespace

// Swapping the wide strings and the vector with empty ones drops their storage, not just their
// contents.
void App::Release() {
  ReleaseGlobal(appVersion);
  ReleaseGlobal(latestVersion);
  mainWindow.Release();
  ReleaseGlobal(settingsFilePath);
  ReleaseGlobal(apiBaseUrl);
  ReleaseGlobal(apiAppId);
  ReleaseGlobal(appName);
  ReleaseGlobal(dataFolder);
  std::wstring().swap(dataFolderWide);
  std::wstring().swap(settingsFileWide);
  ReleaseGlobal(websiteUrl);
  ReleaseGlobal(contactPageUrl);
  ReleaseGlobal(companyName);
  ReleaseGlobal(uiFontName);
  settingsWindow.Release();
  ReleaseGlobal(settingsLabels);
  ReleaseGlobal(settingsColorPickers);
  ReleaseGlobal(settingsSliders);
  ReleaseGlobal(settingsCheckBoxes);
  ReleaseGlobal(settingsEditors);
  ReleaseGlobal(settingsButtons);
  ReleaseGlobal(settingsMenus);
  std::vector<SettingValue>().swap(settingsAsLoaded);
  settingsWrites = {};
  settings = {};
  ReleaseGlobal(ringtonePath);
  ReleaseGlobal(mainButtons);
  ReleaseGlobal(mainShapes);
  ReleaseGlobal(mainMenus);
  ReleaseGlobal(mainEditors);
  titleLines = {};
  ReleaseGlobal(mainLinkLabels);
  ReleaseGlobal(themeIcons);
  themeIconsTinted = false;
  ReleaseGlobal(mainSlideshows);
  ReleaseGlobal(mainPanels);
  noticeWindow.Release();
  noticeLabels = Label();
  noticePictures = PictureSlideshow();
  ReleaseGlobal(mainImageList);
  ReleaseGlobal(captionButtons);
  ReleaseGlobal(mainSkin);
  // Dropping the App's reference ends the engine only when no WithEngine call still holds its own
  // copy.
  countdown.reset();
  aboutWindow.Release();
  ReleaseGlobal(aboutLabels);
  ReleaseGlobal(aboutButtons);
  updaterWindow.Release();
  ReleaseGlobal(updaterLabels);
  ReleaseGlobal(updaterButtons);
  updaterProgress.Release();
  ReleaseGlobal(updateUrl);
}

void InitGlobals() { Instance() = std::make_unique<App>(); }

void FreeGlobals() {
  // A second call, or a call before InitGlobals, does nothing.
  if (!Instance()) return;
  Instance()->Release();
  Instance().reset();
}

App& TheApp() {
  if (!Instance()) FatalError("程序对象尚未建立");
  return *Instance();
}

int AppAlive() { return Instance() ? 1 : 0; }

}  // namespace tovik
