/*
 * Runs the settings window's update check, downloads and installations on three worker threads
 * that share the item list under one mutex. start launches all three: the check thread asks the
 * service about each row once, then selects every item that offers an update; confirmSelection
 * marks chosen items waiting and wakes the download thread; requestInstall flags a finished
 * download and wakes the install thread. Changes are reported to the view after the mutex is
 * released, and the window state moves between checking, available, no service, up to date and
 * updating.
 */
#include "online/update_session.h"

#include "online/http_client.h"
#include "online/installer_launch.h"
#include "online/update_files.h"
#include "platform/debug_log.h"

#include <array>
#include <cmath>

namespace norvane {
namespace {

// Window states 0 to 4 each have a text key here; updateWindowStateTextKey gives an empty key for
// any other value.
constexpr std::array<std::string_view, 5> kWindowStateTextKeys{
    "GetUpdateInfoText", "HaveUpdateInfoText", "NoUpdateInfoText", "ISUpdateINGText", "UpdateIsLastText",
};

bool offersUpdate(int status)
{
    return status == kUpdateStatusNeeded || status == kUpdateStatusNeededToo || status == kUpdateStatusFailed;
}

// Example: total 2000 and received 999 give floor(49.95) = 49. A negative total, an unknown size,
// gives -1, a zero total gives 0, and results are clamped to 0..100.
int percentOf(double total, double received)
{
    if (total < 0) return -1;
    if (total == 0) return 0;
    const double percent = std::floor(received * 100.0 / total);
    return percent < 0 ? 0 : percent > 100 ? 100 : static_cast<int>(percent);
}

}  // namespace

std::string_view updateWindowStateTextKey(int state)
{
    if (state < 0 || static_cast<size_t>(state) >= kWindowStateTextKeys.size()) return {};
    return kWindowStateTextKeys[static_cast<size_t>(state)];
}

UpdateSession::UpdateSession(std::vector<UpdateRow> rows, UpdateSessionConfig config, UpdateSessionView& view)
    : config_(std::move(config)), view_(view)
{
    // Before the service answers, every item shows its installed version as up to date.
    items_.reserve(rows.size());
    // Rows are moved in; name and installed version come from the row itself, and the status keeps
    // the UpdateResult default until runCheck replaces it.
    for (UpdateRow& row : rows) {
        UpdateItem item;
        item.result.name = row.itemName();
        item.result.currentVersionText = row.installedVersionText();
        item.row = std::move(row);
        items_.push_back(std::move(item));
    }
}

UpdateSession::~UpdateSession()
{
    stop();
}

void UpdateSession::start()
{
    // An empty date means no check was ever stored; today is written at once, so the file holds a
    // date before the check thread runs.
    std::string date = readLastCheckDate(config_.lastCheckPath);
    if (date.empty()) {
        date = todayText();
        writeLastCheckDate(config_.lastCheckPath, date);
    }
    {
        std::lock_guard lock(mutex_);
        lastCheckDate_ = date;
    }
    // The threads start only after lastCheckDate_ is set; each lambda receives its own thread's
    // stop event.
    checkThread_.start([this](Event& stop) { runCheck(stop); });
    downloadThread_.start([this](Event& stop) { runDownloads(stop); });
    installThread_.start([this](Event& stop) { runInstalls(stop); });
}

void UpdateSession::stop()
{
    // Stops are requested on all three threads before waiting for any, so they wind down together.
    // The destructor calls this before the items and events are destroyed.
    checkThread_.requestStop();
    downloadThread_.requestStop();
    installThread_.requestStop();
    checkThread_.stop();
    downloadThread_.stop();
    installThread_.stop();
}

size_t UpdateSession::itemCount() const
{
    std::lock_guard lock(mutex_);
    return items_.size();
}

UpdateItem UpdateSession::item(size_t index) const
{
    std::lock_guard lock(mutex_);
    return index < items_.size() ? items_[index] : UpdateItem{};
}

int UpdateSession::windowState() const
{
    std::lock_guard lock(mutex_);
    return windowState_;
}

std::string UpdateSession::lastCheckDate() const
{
    std::lock_guard lock(mutex_);
    return lastCheckDate_;
}

bool UpdateSession::hasChoiceToConfirm() const
{
    std::lock_guard lock(mutex_);
    for (const UpdateItem& item : items_) {
        if (item.selected && offersUpdate(item.status)) return true;
    }
    return false;
}

void UpdateSession::setWindowState(int state)
{
    {
        std::lock_guard lock(mutex_);
        windowState_ = state;
    }
    view_.windowStateChanged();
}

void UpdateSession::runCheck(Event& stop)
{
    setWindowState(kUpdateStateChecking);
    HttpClient client(&stop);
    const size_t count = itemCount();
    size_t unreachable = 0;
    for (size_t index = 0; index < count; ++index) {
        // The row is copied out under the lock, so the request itself runs without holding the
        // mutex.
        const UpdateRow row = item(index).row;
        UpdateResult result = updateRequest(client, config_.service.address, config_.service.extraCaFile, row.appKey(),
                                            row.currentVersion, row.isHexadecimal());
        if (stop.isSet()) return;
        // The offline marker and an empty name both mean no usable answer: the item keeps its
        // row's name and installed version with a default result, and counts as unreachable.
        if (result.name == kOfflineMarker) result.name.clear();
        if (result.name.empty()) {
            ++unreachable;
            result = UpdateResult{};
            result.name = row.itemName();
            result.currentVersionText = row.installedVersionText();
        } else {
            // localPath stays empty when the service's name is not usable; downloadItem then fails
            // the item without downloading.
            result.localPath = downloadFilePath(config_.downloadFolder, result.name, result.downloadAddress);
        }
        const std::string today = todayText();
        {
            std::lock_guard lock(mutex_);
            UpdateItem& entry = items_[index];
            // The display name takes the service's name, or the row's own name for an unreachable
            // item.
            entry.row.displayName = result.name;
            entry.status = result.status;
            entry.result = std::move(result);
            lastCheckDate_ = today;
        }
        view_.itemChanged(index);
        // The date is stored after each row, answered or not, outside the lock.
        writeLastCheckDate(config_.lastCheckPath, today);
    }

    bool needed = false;
    {
        std::lock_guard lock(mutex_);
        for (UpdateItem& entry : items_) {
            // After the pass every item whose status is neither up to date nor nothing to offer is
            // selected.
            entry.selected = entry.status != kUpdateStatusUpToDate && entry.status != kUpdateStatusNone;
            needed = needed || entry.selected;
        }
    }
    view_.selectionChanged();
    // Example: with three rows, none offering an update and all three unreachable, the state is no
    // service; with one of them answered up to date, it is up to date and everythingUpToDate is
    // sent.
    if (needed) {
        setWindowState(kUpdateStateAvailable);
    } else if (unreachable == count) {
        setWindowState(kUpdateStateNoService);
    } else {
        setWindowState(kUpdateStateUpToDate);
        view_.everythingUpToDate();
    }
}

void UpdateSession::setSelected(size_t index, bool selected)
{
    {
        std::lock_guard lock(mutex_);
        if (index >= items_.size()) return;
        UpdateItem& entry = items_[index];
        // Only items that offer an update can be selected; deselecting always goes through.
        entry.selected = selected && offersUpdate(entry.status);
    }
    view_.itemChanged(index);
    view_.selectionChanged();
}

void UpdateSession::confirmSelection()
{
    {
        std::lock_guard lock(mutex_);
        for (UpdateItem& entry : items_) {
            if (!entry.selected) continue;
            // Needed items become waiting; failed ones stay failed but selected, and downloadItem
            // retries them; any other selected status loses its selection.
            if (entry.status == kUpdateStatusNeeded || entry.status == kUpdateStatusNeededToo) {
                entry.status = kUpdateStatusWaiting;
            } else if (entry.status != kUpdateStatusFailed) {
                entry.selected = false;
            }
        }
    }
    for (size_t index = 0; index < itemCount(); ++index) view_.itemChanged(index);
    view_.selectionChanged();
    // The event is set after the statuses change, so the download thread sees the waiting items
    // when it wakes.
    downloadsAllowed_.set();
}

void UpdateSession::runDownloads(Event& stop)
{
    HttpClient client(&stop);
    for (;;) {
        // waitAny returns 1 only for downloadsAllowed_; the stop check also covers both events
        // being set at once.
        if (Event::waitAny({&stop, &downloadsAllowed_}, kInfinite) != 1 || stop.isSet()) return;
        // Taken before the pass, so that a confirmation during the pass starts another one.
        downloadsAllowed_.reset();
        for (size_t index = 0; index < itemCount(); ++index) {
            // A failed item ends the pass only while the session is stopping; otherwise the next
            // item is tried.
            if (!downloadItem(index, client) && stop.isSet()) return;
        }
        settleAfterDownloads();
    }
}

bool UpdateSession::downloadItem(size_t index, HttpClient& client)
{
    std::string address;
    std::string path;
    {
        std::lock_guard lock(mutex_);
        UpdateItem& entry = items_[index];
        // Only selected items that are waiting or failed are downloaded, so a failed item is
        // retried here.
        if (!entry.selected || (entry.status != kUpdateStatusWaiting && entry.status != kUpdateStatusFailed)) return true;
        entry.status = kUpdateStatusDownloading;
        entry.progress = 0;
        // The window shows updating from the first download of a pass.
        windowState_ = kUpdateStateUpdating;
        address = entry.result.downloadAddress;
        path = entry.result.localPath;
    }
    view_.itemChanged(index);
    view_.windowStateChanged();

    int shownPercent = 0;
    const auto progress = [&](double total, double received) {
        if (total == 0) return;  // a failure; the result below says so
        const int percent = percentOf(total, received);
        // Only a change of whole percent updates the item and notifies the view, so a download
        // sends at most one notification per percent.
        if (percent == shownPercent) return;
        shownPercent = percent;
        {
            std::lock_guard lock(mutex_);
            items_[index].progress = percent;
        }
        view_.itemChanged(index);
    };
    // A name that could not be a file name gives no path: the item fails without a download.
    bool downloaded = false;
    if (path.empty()) {
        debugLogf("update item %zu: the service's file name is not usable", index);
    } else if (prepareDownloadFolder(config_.downloadFolder)) {
        downloaded = client.download(address, path, progress);
    }
    if (downloaded) markRunnableIfProgram(path);
    {
        std::lock_guard lock(mutex_);
        UpdateItem& entry = items_[index];
        entry.status = downloaded ? kUpdateStatusDownloaded : kUpdateStatusFailed;
        if (downloaded) entry.progress = 100;
    }
    view_.itemChanged(index);
    return downloaded;
}

void UpdateSession::settleAfterDownloads()
{
    {
        std::lock_guard lock(mutex_);
        // The view is told only when the state actually left updating.
        if (!settleWindowStateLocked()) return;
    }
    view_.windowStateChanged();
}

bool UpdateSession::settleWindowStateLocked()
{
    // Updating falls back to available only when no item waits, downloads or installs; any other
    // state is left alone.
    if (windowState_ != kUpdateStateUpdating) return false;
    for (const UpdateItem& entry : items_) {
        if (entry.status == kUpdateStatusWaiting || entry.status == kUpdateStatusDownloading ||
            entry.status == kUpdateStatusInstalling) {
            return false;
        }
    }
    windowState_ = kUpdateStateAvailable;
    return true;
}

bool UpdateSession::requestInstall(size_t index)
{
    {
        std::lock_guard lock(mutex_);
        // Only a finished download can be installed; the request is a flag the install thread
        // picks up in item order.
        if (index >= items_.size() || items_[index].status != kUpdateStatusDownloaded) return false;
        items_[index].installRequested = true;
    }
    installWanted_.set();
    return true;
}

void UpdateSession::runInstalls(Event& stop)
{
    for (;;) {
        // Returns on stop; otherwise installs every requested item before waiting again.
        if (Event::waitAny({&stop, &installWanted_}, kInfinite) != 1) return;
        while (installNext(stop)) {
        }
        if (stop.isSet()) return;
    }
}

bool UpdateSession::installNext(Event& stop)
{
    size_t index = 0;
    {
        std::lock_guard lock(mutex_);
        // Finds the first item with an install requested and a finished download.
        while (index < items_.size() &&
               !(items_[index].installRequested && items_[index].status == kUpdateStatusDownloaded)) {
            ++index;
        }
        if (index == items_.size()) return false;
    }
    debugLog("下载成功");
    // The pause returns false at once when the session stops meanwhile.
    if (stop.wait(kInstallPauseMs)) return false;

    std::string path;
    bool pending = false;
    {
        std::lock_guard lock(mutex_);
        UpdateItem& entry = items_[index];
        entry.installRequested = false;
        // The item is checked again because the lock was released during the pause.
        if (entry.status != kUpdateStatusDownloaded) return true;
        entry.status = kUpdateStatusInstalling;
        entry.progress = 0;
        windowState_ = kUpdateStateUpdating;
        installingIndex_ = static_cast<int>(index);
        // A device on the receiver link is updated by a program this session waits for.
        pending = entry.row.linkState != 1;
        installPending_ = pending;
        // installerRunning_ keeps mayClose false until runInstaller returns.
        installerRunning_ = true;
        path = entry.result.localPath;
    }
    view_.itemChanged(index);
    view_.windowStateChanged();

    // The installer runs outside the lock, so the other threads and updaterReport can change items
    // meanwhile.
    const InstallerOutcome outcome = runInstaller(path, stop, config_.desktopOpener);
    {
        std::lock_guard lock(mutex_);
        installerRunning_ = false;
        // A stopped installer leaves the item as installing and ends the install loop.
        if (outcome == InstallerOutcome::Stopped) return false;
        UpdateItem& entry = items_[index];
        // An external updater may have reported while the installer ran.
        if (entry.status == kUpdateStatusInstalling && installingIndex_ == static_cast<int>(index)) {
            if (outcome == InstallerOutcome::Succeeded) {
                finishInstallLocked(index);
            } else if (outcome != InstallerOutcome::HandedToDesktop) {
                entry.status = kUpdateStatusFailed;
                installPending_ = false;
                settleWindowStateLocked();
            }
        }
    }
    // installerFailedToStart is sent only for an item whose update program this session waits for.
    if (outcome == InstallerOutcome::NotStarted && pending) view_.installerFailedToStart();
    for (size_t other = 0; other < itemCount(); ++other) view_.itemChanged(other);
    view_.selectionChanged();
    view_.windowStateChanged();
    return true;
}

void UpdateSession::finishInstallLocked(size_t index)
{
    UpdateItem& entry = items_[index];
    // The offered version becomes the installed one, so the row hides the arrow and the offered
    // text.
    entry.result.currentVersionText = entry.result.newVersionText;
    entry.result.newVersionText.clear();
    entry.status = kUpdateStatusUpToDate;
    entry.selected = false;
    installPending_ = false;
    installingIndex_ = -1;

    bool busy = false;
    bool remaining = false;
    for (const UpdateItem& other : items_) {
        // Statuses 3 to 6, waiting through installing, count as busy.
        busy = busy || (other.status >= kUpdateStatusWaiting && other.status <= kUpdateStatusInstalling);
        remaining = remaining || other.status != kUpdateStatusUpToDate;
    }
    if (busy) return;
    // Nothing else under way: what still has an update is offered again.
    for (UpdateItem& other : items_) other.selected = offersUpdate(other.status);
    // Example: two items, one just installed and the other failed, give available with the failed
    // one selected; when all are up to date the state is up to date.
    windowState_ = remaining ? kUpdateStateAvailable : kUpdateStateUpToDate;
}

void UpdateSession::updaterReport(intptr_t wParam, intptr_t lParam)
{
    int index;
    {
        std::lock_guard lock(mutex_);
        // Reports apply to the item being installed; with none, the report is dropped.
        index = installingIndex_;
        if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
        UpdateItem& entry = items_[static_cast<size_t>(index)];
        // wParam 1 finishes the install, 2 fails the item only while its installation is still
        // pending, 3 always fails it, 4 sets the progress from lParam clamped to 0..100; any other
        // value changes nothing and notifies nothing.
        switch (wParam) {
        case 1:
            finishInstallLocked(static_cast<size_t>(index));
            break;
        case 2:
            if (installPending_) entry.status = kUpdateStatusFailed;
            installPending_ = false;
            settleWindowStateLocked();
            break;
        case 3:
            entry.status = kUpdateStatusFailed;
            installPending_ = false;
            settleWindowStateLocked();
            break;
        case 4:
            entry.progress = lParam < 0 ? 0 : lParam > 100 ? 100 : static_cast<int>(lParam);
            break;
        default:
            return;
        }
    }
    for (size_t other = 0; other < itemCount(); ++other) view_.itemChanged(other);
    view_.selectionChanged();
    view_.windowStateChanged();
}

bool UpdateSession::mayClose() const
{
    std::lock_guard lock(mutex_);
    // Closing is refused while an installer runs or an item waits or downloads; an item left
    // installing, as after a hand-over to the desktop, does not block once installerRunning_ is
    // false.
    if (installerRunning_) return false;
    for (const UpdateItem& entry : items_) {
        if (entry.status == kUpdateStatusWaiting || entry.status == kUpdateStatusDownloading) return false;
    }
    return true;
}

}  // namespace norvane
