/*
 * Small setters used by the settings window: each sets the visibility or caption of a fixed
 * main-window control by its index, or shows a notice in the running app.
 */
#include "app/app_state.h"
#include "app/notice_window.h"
#include "app/settings_window.h"

namespace tovik {

void SetReminderLinkText(App& app, const Text& text) { app.mainLinkLabels[2].Caption(text); }

void ShowControlBar(App& app, bool show) { app.mainPanels[2].Visible(show ? 1 : 0); }

void ShowTitles(App& app, bool show) {
  app.mainEditors[1].ControlBase::Visible(show ? 1 : 0);
  app.mainEditors[2].ControlBase::Visible(show ? 1 : 0);
}

void ShowSettingsNotice(const Text& text) { ShowNotice(TheApp(), text); }

}  // namespace tovik
