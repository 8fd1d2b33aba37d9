#pragma once

#include "shell/language_settings.h"
#include "shell/update_rows.h"

#include <cstdint>

namespace norvane {

class CMainWnd;
class CSetWnd;

// The main window's side of the settings window: opening it (beside the main window or centred)
// with the update rows of the moment, closing it, and the main window's messages about it.
class SettingsWindowLink {
public:
    enum class Placement { BesideMainWindow, Centred };

    SettingsWindowLink(CMainWnd& window, LanguageSettings languages);

    // Runs the settings window modally; returns when it closes. Only one opens at a time.
    void open(Placement placement);
    bool isOpen() const { return setWnd_ != nullptr; }
    CSetWnd* window() const { return setWnd_; }
    // The owner's close: the window may refuse while an update is under way.
    void close();
    // The language changed: the window redraws.
    void languageChanged();

    // MSG_SETWND_FORWARD (passed on to the open window), WM_SHOW_SETWND_MSG,
    // WM_UPDATE_BADGE_OFF_MSG and WM_SETTING_PROGRESS_MSG; false for any other message.
    bool handleMessage(int message, intptr_t wParam, intptr_t lParam);

private:
    CMainWnd& window_;
    LanguageSettings languages_;
    UpdateRowList rows_;
    CSetWnd* setWnd_ = nullptr;
};

}  // namespace norvane
