#pragma once

#include "online/update_session.h"
#include "ui/window.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace norvane {

class CUpdateInfoListItemUI;

// The OpenRGB SDK server as the settings window shows it: its switch, its port, and whether it
// listens.
struct SetWndServerState {
    enum class Status { Off, Listening, PortUnavailable };

    bool enabled = false;
    int port = 0;
    Status status = Status::Off;
};

// What the settings window needs of the program around it.
struct SetWndLinks {
    // Sent to the owner with the chosen language index; received back, it only redraws.
    int languageReloadMessage = 0;
    // MSG_SETWND_FORWARD in this process: an external updater's report, passed on by the owner.
    uint32_t updaterReportMessage = 0;
    // Fonts of the interface, applied once the window is built.
    std::function<void(ui::Window&)> applyFonts;
    // Shows a message box over the window with the text of a text key.
    std::function<void(ui::Window& owner, const QString& textKey)> showMessage;
    // The OpenRGB SDK server's settings, and a new choice of them (stored and put in effect), which
    // answers the state to show. Without them the window leaves the server's row as the skin has it.
    std::function<SetWndServerState()> serverState;
    std::function<SetWndServerState(bool enabled, int port)> applyServer;
};

// The language list of the window: the entries' text keys and the current index.
struct SetWndLanguages {
    std::vector<QString> listTexts;
    int currentIndex = -1;
};

// The settings window ("setwnd.xml", title "SetWnd", 630 x 500): the language choice and, for
// the software and each connected device, the installed and the offered version, the choice of
// what to update, the downloads and the installers (see UpdateSession).
//
// The desktop's close and the owner's (requestClose) are refused while a download waits or runs
// or an installer this window started still runs; "closebtn" and "laterbtn" always close, ending
// the transfers.
class CSetWnd : public ui::Window, private UpdateSessionView {
public:
    static constexpr QSize kWindowSize{630, 500};

    CSetWnd(std::vector<UpdateRow> rows, UpdateSessionConfig config, SetWndLanguages languages, SetWndLinks links);
    ~CSetWnd() override;

    // Builds the window at the dpi, hidden; "windowinit" fills it and starts the check.
    ui::SkinResult create(ui::Window* owner, int dpi);

    // Closes the window unless a download or an installation is under way; true when it closed.
    bool requestClose();

    UpdateSession& session() { return session_; }
    int languageIndex() const { return languages_.currentIndex; }
    CUpdateInfoListItemUI* itemRow(size_t index) const;

protected:
    void notify(const ui::Notification& notification) override;
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override;
    std::unique_ptr<ui::Control> createControl(const QString& className) override;
    void onCloseRequest() override;
    void onDestroy() override;

private:
    void prepareWindow();
    void fillLanguageList();
    void addItemRows();
    void onClick(const QString& name, ui::Control* sender);
    void closeWindow();
    void showPage(int page);
    void showItem(size_t index);
    void showSelection();
    void showWindowState();
    void showServerState(const SetWndServerState& state);
    // The server's switch or port changed: a valid choice is put in effect, an invalid port is
    // replaced by the one in effect.
    void takeServerChoice();

    // UpdateSessionView, from any thread: each posts its message to this window.
    void itemChanged(size_t index) override;
    void selectionChanged() override;
    void windowStateChanged() override;
    void everythingUpToDate() override;
    void installerFailedToStart() override;

    SetWndLanguages languages_;
    SetWndLinks links_;
    bool prepared_ = false;
    SetWndServerState serverState_;
    UpdateSession session_;
};

}  // namespace norvane
