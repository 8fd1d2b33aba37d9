// The update check, downloads and installs of the settings window, without a window: a recording
// view stands for it and a local service answers.
#include "online/update_session.h"

#include "online/update_files.h"
#include "platform/debug_log.h"
#include "update_service_fixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <sys/stat.h>

namespace norvane {
namespace {

// Counts what the session reports and lets the test wait for a state of the session.
class RecordingView : public UpdateSessionView {
public:
    // Every callback ends in changed(), so each report from the session wakes any waitFor call to
    // check its condition again.
    void itemChanged(size_t) override { changed(); }
    void selectionChanged() override { changed(); }
    void windowStateChanged() override { changed(); }
    void everythingUpToDate() override
    {
        // The count is raised before changed() notifies, so a waiter woken by this report already
        // sees the new value.
        ++upToDateReports;
        changed();
    }
    void installerFailedToStart() override { changed(); }

    // wait_for with a predicate checks the condition once before sleeping and again after each
    // notification, under mutex_. It returns false if the condition is still false after limitMs,
    // which is 10 seconds by default. Because changed() takes the same mutex before notifying, a
    // report cannot slip in between a failed check and the sleep.
    bool waitFor(const std::function<bool()>& condition, int limitMs = 10000)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(limitMs), condition);
    }

    // Atomic because the session calls everythingUpToDate from its own threads while the test
    // thread reads the count.
    std::atomic<int> upToDateReports{0};

private:
    // Taking the lock only around notify_all is enough, because a waiter holds the lock while it
    // evaluates its condition.
    void changed()
    {
        std::lock_guard lock(mutex_);
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

class UpdateSessionTest : public ::testing::Test {
protected:
    // The session gets the scratch folder and the given service address through
    // test::sessionConfig, and it keeps a reference to the fixture's view. The returned pointer
    // lives in the test body, so it is destroyed before folder and view.
    std::unique_ptr<UpdateSession> startSession(std::vector<UpdateRow> rows, const std::string& address)
    {
        auto session = std::make_unique<UpdateSession>(std::move(rows), test::sessionConfig(folder, address), view);
        session->start();
        return session;
    }
    // The lambda reads windowState again on each report, so any callback can end the wait once the
    // session reaches the state.
    bool waitForState(const UpdateSession& session, int state)
    {
        return view.waitFor([&] { return session.windowState() == state; });
    }
    bool waitForStatus(const UpdateSession& session, size_t index, int status)
    {
        return view.waitFor([&] { return session.item(index).status == status; });
    }

    // The session's data folder. The tests expect updatetime.config and the UpdateData downloads
    // to land here.
    test::ScratchFolder folder;
    RecordingView view;
};

TEST_F(UpdateSessionTest, CheckAsksForEveryRowAndComparesTheOfferedVersion)
{
    // The service answers each row with the JSON text given to answer(); rows it has no answer for
    // get nothing usable.
    test::UpdateService service;
    service.answer(test::keyboardRow(), R"({"name":"KB","version":"0103","version_name":"1.3","path":"x","device_id":7})");
    service.answer(test::softwareRow(), R"({"name":"AP","version":"10","version_name":"1.0.0","path":"y"})");
    auto session = startSession({test::keyboardRow(), test::softwareRow()}, service.server.address());
    // Available means the check has finished for every row and at least one offers something
    // newer.
    ASSERT_TRUE(waitForState(*session, kUpdateStateAvailable));

    // The form body goes with its terminating zero.
    const std::string zero(1, '\0');
    // One request per row, in row order. The keyboard row sends its installed version 102, which
    // is shown as V0102, and the software row sends 10.
    EXPECT_EQ(service.bodies(), (std::vector<std::string>{"app_key=ZELMO_1_RP72Q30B_KB_1&version=102" + zero,
                                                          "app_key=ZELMO_0_ALL_Norvane RT-C350_1&version=10" + zero}));
    // The offered 0103 is above the installed 0102, so the item is needed and preselected.
    // device_id is carried into the result, and the local path is named after the offered name
    // under UpdateData.
    const UpdateItem keyboard = session->item(0);
    EXPECT_EQ(keyboard.status, kUpdateStatusNeeded);
    EXPECT_TRUE(keyboard.selected);
    EXPECT_EQ(keyboard.result.currentVersionText, "V0102");
    EXPECT_EQ(keyboard.result.newVersionText, "V0103");
    EXPECT_EQ(keyboard.result.deviceId, 7);
    EXPECT_EQ(keyboard.result.localPath, folder.file("UpdateData/KB"));
    // A version equal to the installed one is up to date; decimal rows show the version name.
    const UpdateItem software = session->item(1);
    EXPECT_EQ(software.status, kUpdateStatusUpToDate);
    EXPECT_FALSE(software.selected);
    EXPECT_EQ(software.result.currentVersionText, "V10");
    EXPECT_EQ(software.result.newVersionText, "1.0.0");
    // With an update available, the view is never told that everything is up to date.
    EXPECT_EQ(view.upToDateReports, 0);
}

TEST_F(UpdateSessionTest, NothingNewEndsUpToDateWithTheDateOfTheCheck)
{
    test::UpdateService service;
    // The offered 9 is below the installed 10, so nothing is needed. An older date is stored first
    // so the test can see the check replace it.
    service.answer(test::softwareRow(), R"({"name":"AP","version":"9","version_name":"0.9"})");
    writeLastCheckDate(folder.file("updatetime.config"), "2020-1-2");
    auto session = startSession({test::softwareRow()}, service.server.address());
    ASSERT_TRUE(waitForState(*session, kUpdateStateUpToDate));
    // The report may come after the state change, so it gets its own wait, and it must come
    // exactly once.
    EXPECT_TRUE(view.waitFor([&] { return view.upToDateReports == 1; }));
    // The check's date replaces the stored one both in the session and in the file.
    EXPECT_EQ(session->lastCheckDate(), todayText());
    EXPECT_EQ(readLastCheckDate(folder.file("updatetime.config")), todayText());
}

// No service configured (a fresh install) or one that answers nothing usable: every item shows its
// installed version as up to date, and the window says the service cannot be reached.
TEST_F(UpdateSessionTest, UnreachableServiceLeavesTheInstalledVersions)
{
    test::UpdateService service;
    service.answer(test::keyboardRow(), "not json");
    // Two passes on the same fixture folder and view: an empty address, then a service whose only
    // answer is not JSON and which has no answer at all for the software row. The software row
    // then shows V0102, not the V10 it shows when it is answered.
    for (const std::string& address : {std::string(), service.server.address()}) {
        SCOPED_TRACE(address);
        auto session = startSession({test::keyboardRow(), test::softwareRow()}, address);
        ASSERT_TRUE(waitForState(*session, kUpdateStateNoService));
        EXPECT_EQ(session->item(0).status, kUpdateStatusUpToDate);
        EXPECT_EQ(session->item(0).result.name, "KB");
        EXPECT_EQ(session->item(0).result.currentVersionText, "V0102");
        EXPECT_EQ(session->item(1).result.name, "AP");
        EXPECT_EQ(session->item(1).result.currentVersionText, "V0102");
        // No item is needed, so there is no selection to confirm.
        EXPECT_FALSE(session->hasChoiceToConfirm());
    }
}

TEST_F(UpdateSessionTest, NamesThatAreNotPlainFileNamesFailWithoutWritingAnything)
{
    test::UpdateService service;
    // The file is served so that a download would succeed if one were tried. fileRequests()
    // staying 0 shows that both names are refused before any request is made.
    service.serveFile("evil", "#!/bin/sh\n");
    // This row differs from the keyboard row only in chip model, which lets the service answer the
    // two rows with different names.
    UpdateRow other = test::keyboardRow();
    other.chipModel = "RP72Q31B";
    service.answer(test::keyboardRow(), R"({"name":"../evil","version":"0103","path":")" + service.fileAddress("evil") + "\"}");
    service.answer(other, R"({"name":"a/b","version":"0103","path":")" + service.fileAddress("evil") + "\"}");
    auto session = startSession({test::keyboardRow(), other}, service.server.address());
    ASSERT_TRUE(waitForState(*session, kUpdateStateAvailable));

    session->confirmSelection();
    ASSERT_TRUE(waitForStatus(*session, 0, kUpdateStatusFailed));
    ASSERT_TRUE(waitForStatus(*session, 1, kUpdateStatusFailed));
    EXPECT_EQ(service.fileRequests(), 0);
    // Only the date file exists, so no UpdateData folder or partial file was created.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"updatetime.config"}));
    // Failed items leave nothing running, so the window may close.
    EXPECT_TRUE(session->mayClose());
}

// A downloaded installer waits for the user, and the window no longer says it is updating; asked
// for, the installer runs, and its exit status decides.
TEST_F(UpdateSessionTest, DownloadedInstallerRunsOnlyWhenTheUserAsks)
{
    // The installer's exit status, followed by the item status, installed version text and window
    // state that status must lead to.
    struct Case {
        const char* exitStatus;
        int finalStatus;
        const char* installedVersion;
        int finalState;
    };
    const Case cases[] = {{"0", kUpdateStatusUpToDate, "V0103", kUpdateStateUpToDate},
                          {"3", kUpdateStatusFailed, "V0102", kUpdateStateAvailable}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.exitStatus);
        // The marker lives outside the session's folder, so the script's touch cannot change what
        // the session writes.
        test::ScratchFolder marks;
        const std::string marker = marks.file("installed");
        test::UpdateService service;
        // The script shows that it ran by creating the marker, then exits with the case's status.
        service.serveFile("kb_0103.run", "#!/bin/sh\ntouch '" + marker + "'\nexit " + testCase.exitStatus + "\n");
        service.answer(test::keyboardRow(),
                       R"({"name":"KB","version":"0103","path":")" + service.fileAddress("kb_0103.run") + "\"}");
        auto session = startSession({test::keyboardRow()}, service.server.address());
        ASSERT_TRUE(waitForState(*session, kUpdateStateAvailable));

        session->confirmSelection();
        // Once the download is done, the window goes back to Available rather than staying in an
        // updating state.
        ASSERT_TRUE(waitForStatus(*session, 0, kUpdateStatusDownloaded));
        EXPECT_TRUE(waitForState(*session, kUpdateStateAvailable));
        // The local file takes the item's name and the extension of the served file.
        const std::string installer = folder.file("UpdateData/KB.run");
        EXPECT_EQ(session->item(0).result.localPath, installer);
        struct stat status{};
        ASSERT_EQ(::stat(installer.c_str(), &status), 0);
        // Saved as an owner-only executable, and not yet run, since the marker is still missing.
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_TRUE(session->mayClose());

        // requestInstall returns true only when the item can start installing. The same call after
        // the item has settled returns false.
        ASSERT_TRUE(session->requestInstall(0));
        ASSERT_TRUE(waitForStatus(*session, 0, testCase.finalStatus));
        EXPECT_TRUE(std::filesystem::exists(marker));
        // Exit 0 takes on the offered version; any other status keeps the installed V0102 and
        // offers the update again.
        EXPECT_EQ(session->item(0).result.currentVersionText, testCase.installedVersion);
        EXPECT_TRUE(waitForState(*session, testCase.finalState));
        EXPECT_FALSE(session->requestInstall(0));
    }
}

// A file that is not a program goes to the desktop's opener; the item then waits for an external
// updater's report. A failure offers the update again.
TEST_F(UpdateSessionTest, UpdaterReportsSettleTheItemBeingInstalled)
{
    struct Case {
        intptr_t report;
        int status;
        int state;
    };
    // Report 1 settles the item as up to date and 3 as failed. Report 4 is used below to carry
    // progress.
    const Case cases[] = {{1, kUpdateStatusUpToDate, kUpdateStateUpToDate}, {3, kUpdateStatusFailed, kUpdateStateAvailable}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.report);
        test::UpdateService service;
        service.serveFile("kb.deb", "a package");
        service.answer(test::keyboardRow(), R"({"name":"KB","version":"0103","path":")" + service.fileAddress("kb.deb") + "\"}");
        UpdateSessionConfig config = test::sessionConfig(folder, service.server.address());
        // The shell utility true exits at once with success, so handing the file to the opener
        // works without a desktop.
        config.desktopOpener = "true";
        UpdateSession session({test::keyboardRow()}, config, view);
        session.start();
        ASSERT_TRUE(waitForState(session, kUpdateStateAvailable));
        session.confirmSelection();
        ASSERT_TRUE(waitForStatus(session, 0, kUpdateStatusDownloaded));
        ASSERT_TRUE(session.requestInstall(0));
        ASSERT_TRUE(waitForStatus(session, 0, kUpdateStatusInstalling));
        // While an external updater has the file, nothing in the session blocks closing.
        ASSERT_TRUE(view.waitFor([&] { return session.mayClose(); }));

        // updaterReport applies at once on the calling thread, so progress and the final status
        // are read without waiting.
        session.updaterReport(4, 40);
        EXPECT_EQ(session.item(0).progress, 40);
        session.updaterReport(testCase.report, 0);
        EXPECT_EQ(session.item(0).status, testCase.status);
        EXPECT_EQ(session.windowState(), testCase.state);
    }
}

// Closing while the service has not answered: every thread ends within its limit.
TEST_F(UpdateSessionTest, StopEndsAPendingRequestWithinTheLimit)
{
    // Constructed with true, the service holds requests without answering. waitUntilHeld returns
    // once the session's check request is being held, so stop() runs while that request is still
    // pending.
    test::UpdateService service(true);
    auto session = startSession({test::keyboardRow()}, service.server.address());
    ASSERT_TRUE(service.server.waitUntilHeld());
    // The capture starts just before stop(), so only the messages stop() causes are counted.
    DebugLogCapture log;
    session->stop();
    const std::vector<std::string> lines = log.lines();
    // The first message must appear exactly three times and the second not at all.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "线程退出：：对象处于激发状态"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "线程退出：：对象处于非激发状态，超时"), 0);
    // The check never finished, so the state stays Checking.
    EXPECT_EQ(session->windowState(), kUpdateStateChecking);
}

}  // namespace
}  // namespace norvane
