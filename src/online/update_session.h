#pragma once

#include "online/update_request.h"
#include "online/update_row.h"
#include "online/update_service_settings.h"
#include "platform/event.h"
#include "platform/worker_thread.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

class HttpClient;

// One entry of the update list as the settings window shows it.
struct UpdateItem {
    UpdateRow row;
    UpdateResult result;
    int status = kUpdateStatusUpToDate;
    bool selected = false;
    int progress = 0;  // percent of the download or installation; -1 while the size is unknown
    bool installRequested = false;
};

// What the settings window says about the whole check (shown in "Update_Status_text").
enum UpdateWindowState : int {
    kUpdateStateChecking = 0,   // "GetUpdateInfoText"
    kUpdateStateAvailable = 1,  // "HaveUpdateInfoText"
    kUpdateStateNoService = 2,  // "NoUpdateInfoText": no row reached the service
    kUpdateStateUpdating = 3,   // "ISUpdateINGText"
    kUpdateStateUpToDate = 4,   // "UpdateIsLastText" followed by the date of the last check
};
std::string_view updateWindowStateTextKey(int state);

// How the session tells its window about changes. Called from the worker threads (and from the
// UI thread for the user's commands), never with the session's lock held.
class UpdateSessionView {
public:
    virtual ~UpdateSessionView() = default;
    virtual void itemChanged(size_t index) = 0;
    // Any item's selection may have changed, so the update button follows.
    virtual void selectionChanged() = 0;
    virtual void windowStateChanged() = 0;
    // The check found everything up to date: the main window's badge goes.
    virtual void everythingUpToDate() = 0;
    // An installer for a device on the receiver link could not be started.
    virtual void installerFailedToStart() = 0;
};

struct UpdateSessionConfig {
    UpdateServiceSettings service;
    std::string downloadFolder;  // ends in "/"
    std::string lastCheckPath;   // "updatetime.config"
    std::string desktopOpener = "xdg-open";
};

// The update check of the settings window and its three worker threads: the check asks the
// service about every row, the download thread downloads the items the user confirmed, and the
// install thread starts a downloaded installer once the user asks for it (never before). Each
// thread ends within kStopLimitMs of stop(): transfers and waits wake on the stop event.
//
// The items live here, under one lock; the window reads copies of them when the view says an item
// changed. The public operations other than the item reads are the user's commands and run on
// the UI thread.
class UpdateSession {
public:
    static constexpr uint32_t kStopLimitMs = 100;
    // The pause between the user's install request and the start of the installer.
    static constexpr uint32_t kInstallPauseMs = 1000;

    UpdateSession(std::vector<UpdateRow> rows, UpdateSessionConfig config, UpdateSessionView& view);
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // Reads the date of the last check (storing today's when there is none) and starts the three
    // threads.
    void start();
    // Signals the threads and waits for each (within the limit, then until it ends).
    void stop();

    size_t itemCount() const;
    UpdateItem item(size_t index) const;
    int windowState() const;
    std::string lastCheckDate() const;
    // Whether a chosen item can still be confirmed (it offers an update: statuses 1, 2, 8).
    bool hasChoiceToConfirm() const;

    // The item's check box: only items with an update to offer (statuses 1, 2, 8) can be chosen.
    void setSelected(size_t index, bool selected);
    // The user confirmed: chosen items with status 1 or 2 wait for their download, chosen items
    // that cannot be downloaded are let go, and the download thread starts on them.
    void confirmSelection();
    // The user asks to install a downloaded item (status 5). False for any other item.
    bool requestInstall(size_t index);
    // A report of an external updater about the item being installed: 1 finished, 2 failed while
    // an installation is pending, 3 failed, 4 progress (lParam percent).
    void updaterReport(intptr_t wParam, intptr_t lParam);
    // False while a download waits or runs, or an installer this session started still runs.
    bool mayClose() const;

private:
    void runCheck(Event& stop);
    void runDownloads(Event& stop);
    void runInstalls(Event& stop);
    bool downloadItem(size_t index, HttpClient& client);
    bool installNext(Event& stop);
    void settleAfterDownloads();
    // Under the lock: the item finished installing (its version is now the offered one).
    void finishInstallLocked(size_t index);
    // Under the lock: once nothing is downloading, waiting or installing, "updating" gives way to
    // the offer of what is left (installers waiting for the user, failed items to try again).
    // True when the state changed.
    bool settleWindowStateLocked();
    void setWindowState(int state);

    const UpdateSessionConfig config_;
    UpdateSessionView& view_;

    mutable std::mutex mutex_;
    std::vector<UpdateItem> items_;
    int windowState_ = kUpdateStateChecking;
    std::string lastCheckDate_;
    int installingIndex_ = -1;
    bool installPending_ = false;
    bool installerRunning_ = false;

    Event downloadsAllowed_{Event::Reset::Manual};
    Event installWanted_{Event::Reset::Automatic};
    // Last, so that they stop before anything they use goes away.
    WorkerThread checkThread_{kStopLimitMs};
    WorkerThread downloadThread_{kStopLimitMs};
    WorkerThread installThread_{kStopLimitMs};
};

}  // namespace norvane
