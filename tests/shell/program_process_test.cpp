// The real executable, started as a user would start it.
#include "shell_test_support.h"

#include "platform/endpoint_socket.h"
#include "platform/atomic_file.h"
#include "platform/registered_messages.h"
#include "platform/stored_json.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <unistd.h>
#include <vector>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace norvane {
namespace {

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("NORVANE_DEBUG"), QStringLiteral("1"));
    return environment;
}

// The program's environment with settings and data folders of its own (the runtime folder, where
// this test finds the program's window, stays this process's).
QProcessEnvironment privateEnvironment(const test::ScratchFolder& folder)
{
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.file("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.file("data")));
    return environment;
}

// Ends a running program with SIGTERM; true when it ended on its own with status 0 in time.
bool endsOnTerminate(QProcess& process, QByteArray& output)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(10000);
    output += process.readAllStandardError();
    if (!ended) process.kill();
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Reads the process's standard error until a line holds the text; everything read so far.
bool waitForOutput(QProcess& process, QByteArray& output, const QByteArray& text, int timeoutMs = 10000)
{
    return test::processEventsUntil(
        [&] {
            process.waitForReadyRead(20);
            output += process.readAllStandardError();
            return output.contains(text);
        },
        timeoutMs);
}

// A copy of the program with its skins and default data, and no Font folder.
std::string installWithoutFonts(const test::ScratchFolder& folder)
{
    const std::filesystem::path built = std::filesystem::path(NORVANE_PROGRAM).parent_path();
    const auto recursive = std::filesystem::copy_options::recursive;
    std::filesystem::copy(built / "skin", folder.file("skin"), recursive);
    std::filesystem::copy(built / "DefaultData", folder.file("DefaultData"), recursive);
    std::filesystem::copy_file(NORVANE_PROGRAM, folder.file("norvane-rt-c350"));
    return folder.file("norvane-rt-c350");
}

// A folder made first by someone else where the program would put its runtime folder (with
// XDG_RUNTIME_DIR unset): the program moves to a folder of its own in the user's cache.
QProcessEnvironment environmentWithSquattedRuntimeFolder(const test::ScratchFolder& folder)
{
    const std::string squatted = folder.file("tmp/norvane-rt-c350-" + std::to_string(::geteuid()));
    std::filesystem::create_directories(squatted);
    // Root can give it to another user; anyone else leaves it open to others.
    if (::chown(squatted.c_str(), 65534, 65534) != 0) ::chmod(squatted.c_str(), 0777);
    QProcessEnvironment environment = programEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(folder.file("tmp")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(folder.file("cache")));
    return environment;
}

TEST(ProgramProcessTest, SecondStartEndsWithZeroAndBringsTheFirstToTheFront)
{
    test::ScratchFolder folder;
    const QString program = QString::fromStdString(installWithoutFonts(folder));
    const std::pair<const char*, QProcessEnvironment> environments[] = {
        {"the runtime folder", programEnvironment()},
        {"a runtime folder taken by another user", environmentWithSquattedRuntimeFolder(folder)},
    };
    for (const auto& [what, environment] : environments) {
        SCOPED_TRACE(what);
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(program, {});
        QByteArray firstOutput;
        ASSERT_TRUE(waitForOutput(first, firstOutput, "main window restored")) << firstOutput.toStdString();
        firstOutput.clear();

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, {});
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);

        // MSG_INSTANCE with wParam 0 and lParam 1, then the restore routine.
        EXPECT_TRUE(waitForOutput(first, firstOutput, "，0d1d")) << firstOutput.toStdString();
        EXPECT_TRUE(waitForOutput(first, firstOutput, "main window restored")) << firstOutput.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(5000)) first.kill();
    }
}

// Connections that another program opens and never uses do not keep the program from answering.
TEST(ProgramProcessTest, IdleConnectionsDoNotKeepNorvaneCtlFromBeingAnswered)
{
    test::ScratchFolder folder;
    QProcess running;
    running.setProcessEnvironment(programEnvironment());
    running.start(QString::fromStdString(installWithoutFonts(folder)), {QStringLiteral("--simulate")});
    QByteArray output;
    ASSERT_TRUE(waitForOutput(running, output, "main window restored")) << output.toStdString();

    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    ASSERT_TRUE(window.valid());
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        ConnectStatus status;
        idle.push_back(connectEndpoint(window.path, 1000, status));
        EXPECT_EQ(status, ConnectStatus::Connected);
    }

    QProcess ctl;
    ctl.setProcessEnvironment(programEnvironment());
    ctl.start(QStringLiteral(NORVANE_CTL), {QStringLiteral("sim"), QStringLiteral("unplug"), QStringLiteral("wired")});
    ASSERT_TRUE(ctl.waitForFinished(10000));
    EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
    EXPECT_EQ(ctl.readAllStandardOutput().toStdString(), "simulated keyboard: cable unplugged\n");

    for (int fd : idle) ::close(fd);
    running.terminate();
    if (!running.waitForFinished(5000)) running.kill();
}

// While the program runs, norvane-ctl's commands on the keyboard go through it: the change made
// through the program is what the next command reads from the program.
TEST(ProgramProcessTest, NorvaneCtlGoesThroughTheRunningProgram)
{
    test::ScratchFolder folder;
    QProcess running;
    running.setProcessEnvironment(programEnvironment());
    running.start(QString::fromStdString(installWithoutFonts(folder)), {QStringLiteral("--simulate=wired")});
    QByteArray output;
    ASSERT_TRUE(waitForOutput(running, output, "main window restored")) << output.toStdString();

    const auto ctl = [](const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(programEnvironment());
        tool.start(QStringLiteral(NORVANE_CTL), arguments);
        EXPECT_TRUE(tool.waitForFinished(20000));
        return std::make_pair(tool.exitCode(), tool.readAllStandardOutput().toStdString() + tool.readAllStandardError().toStdString());
    };
    // The keyboard connects half a second after the window shows.
    std::pair<int, std::string> set;
    ASSERT_TRUE(test::processEventsUntil(
        [&] {
            set = ctl({QStringLiteral("keys"), QStringLiteral("set"), QStringLiteral("CapsLock"), QStringLiteral("A")});
            return set.second.find("still connecting") == std::string::npos && set.second.find("no Norvane") == std::string::npos;
        },
        10000));
    EXPECT_EQ(set, std::make_pair(0, std::string("CapsLock: A\n")));
    const std::pair<int, std::string> keys = ctl({QStringLiteral("keys")});
    EXPECT_EQ(keys.first, 0);
    EXPECT_NE(keys.second.find("\nCapsLock      A  (factory: "), std::string::npos) << keys.second;

    running.terminate();
    if (!running.waitForFinished(5000)) running.kill();
}

// The session ending sends SIGTERM, Ctrl+C SIGINT: the program ends as through its "exit" command,
// its threads stopped, with status 0.
TEST(ProgramProcessTest, TerminationSignalsEndTheProgramTheWayExitDoes)
{
    test::ScratchFolder folder;
    const QString program = QString::fromStdString(installWithoutFonts(folder));
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess running;
        running.setProcessEnvironment(programEnvironment());
        running.start(program, {QStringLiteral("--simulate")});
        QByteArray output;
        ASSERT_TRUE(waitForOutput(running, output, "main window restored")) << output.toStdString();

        ::kill(static_cast<pid_t>(running.processId()), signal);
        EXPECT_TRUE(waitForOutput(running, output, "退出测试")) << output.toStdString();
        ASSERT_TRUE(running.state() == QProcess::NotRunning || running.waitForFinished(10000));
        output += running.readAllStandardError();
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(running.exitCode(), 0);
        EXPECT_TRUE(output.contains("线程退出：：对象处于激发状态")) << "the scan thread was stopped";
    }
}

TEST(ProgramProcessTest, MalformedMainSkinEndsWithAnErrorNamingFileAndLine)
{
    test::ScratchFolder folder;
    const std::string program = folder.file("norvane-rt-c350");
    std::filesystem::copy_file(NORVANE_PROGRAM, program);
    std::filesystem::create_directory(folder.file("skin"));
    std::filesystem::copy_file(test::fixtureFolder() + "/skin/res.xml", folder.file("skin/res.xml"));
    std::filesystem::copy_file(test::fixtureFolder() + "/skin/broken_main.xml", folder.file("skin/main.xml"));

    QProcess process;
    QProcessEnvironment environment = programEnvironment();
    environment.remove(QStringLiteral("NORVANE_DEBUG"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program), {});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray errors = process.readAllStandardError();
    EXPECT_TRUE(errors.contains("skin error: main.xml:4: unknown control class 'NoSuchControl'")) << errors.toStdString();
}

// Whatever the user's settings file or the program's language list holds, the program starts
// (within a generous bound that only proves it does not hang or grow without end), leaves a file
// it cannot read as it is, and ends on SIGTERM.
TEST(ProgramProcessTest, StartsAndEndsWhateverTheStoredSettingsAre)
{
    const struct {
        const char* what;
        std::function<void(const std::string& settings, const std::string& languages)> prepare;
        std::function<void(const std::string& settings)> check;
        const char* logged;
    } cases[] = {
        {"settings of 2000 nested arrays",
         [](const std::string& settings, const std::string&) {
             std::ofstream(settings) << std::string(2000, '[') << std::string(2000, ']');
         },
         [](const std::string& settings) {
             EXPECT_EQ(readStoredJson(settings).state, StoredFileState::Read) << "rebuilt";
             bool kept = false;
             for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(settings).parent_path())) {
                 kept = kept || entry.path().filename().string().starts_with("settings.json.damaged-");
             }
             EXPECT_TRUE(kept);
         },
         "is damaged (nested too deeply)"},
        {"settings a link to /dev/zero",
         [](const std::string& settings, const std::string&) { std::filesystem::create_symlink("/dev/zero", settings); },
         [](const std::string& settings) { EXPECT_TRUE(std::filesystem::is_symlink(settings)); },
         "cannot be read (not a regular file)"},
        {"settings a FIFO",
         [](const std::string& settings, const std::string&) { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); },
         [](const std::string& settings) { EXPECT_TRUE(std::filesystem::is_fifo(settings)); },
         "cannot be read (not a regular file)"},
        {"a language id beyond any stored value",
         [](const std::string&, const std::string& languages) {
             std::ofstream(languages) << R"({ "Language" : [ { "Language_ID" : 18446744073709551615,
                 "Language_file" : "lan_en.xml", "Language_name" : "English", "Language_text" : "language_english_text" } ] })";
         },
         [](const std::string&) {},
         "main window restored"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        test::ScratchFolder folder;
        const std::string program = installWithoutFonts(folder);
        const std::string settings = folder.file("config/Norvane RT-C350/settings.json");
        std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
        item.prepare(settings, folder.file("DefaultData/Language.config"));

        QProcess running;
        running.setProcessEnvironment(privateEnvironment(folder));
        running.start(QString::fromStdString(program), {});
        QByteArray output;
        EXPECT_TRUE(waitForOutput(running, output, "main window restored")) << output.toStdString();
        EXPECT_TRUE(endsOnTerminate(running, output)) << output.toStdString();
        EXPECT_TRUE(output.contains(item.logged)) << output.toStdString();
        item.check(settings);
    }
}

// Every data file of the program, beside the temporary files of its writes.
std::vector<std::filesystem::path> dataFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) files.push_back(it->path());
    }
    return files;
}

// Temporary files whose writer is not the running program.
std::vector<std::string> staleTemporaries(const std::string& folder, qint64 runningPid)
{
    std::vector<std::string> stale;
    const std::string own = ".tmp-" + std::to_string(runningPid) + "-";
    for (const std::filesystem::path& file : dataFiles(folder)) {
        const std::string name = file.filename().string();
        if (isAtomicWriteTemporary(name) && name.find(own) == std::string::npos) stale.push_back(file.string());
    }
    return stale;
}

// Presses the simulated keyboard's profile key back and forth and asks the program to synchronise
// each time; every synchronisation finds other settings and saves the profile.
class ProfileSaveDriver {
public:
    ProfileSaveDriver()
        : thread_([this] {
              const uint32_t message = registerWindowMessage(kSimulatedPlugMessageName);
              for (uint64_t profile = 1; !stop_.load(); profile ^= 1) {
                  const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
                  sendMessage(window, WindowMessage{message, kSimulatedOnboardProfile, static_cast<int64_t>(profile), {}}, 1000);
                  sendMessage(window, WindowMessage{message, kSimulatedEvent, 0x0401, {}}, 1000);
                  // The program synchronises 50 ms after the last request.
                  std::this_thread::sleep_for(std::chrono::milliseconds(60));
              }
          })
    {
    }
    ~ProfileSaveDriver()
    {
        stop_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The program is killed at random moments while it saves profiles over and over. After each kill
// every data file is whole; the temporary files a killed save leaves are removed at the next start.
TEST(ProgramProcessTest, KillsDuringProfileSavesLeaveWholeFilesAndNoTemporaries)
{
    test::ScratchFolder folder;
    const std::string data = folder.file("data");
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killDelayMs(0, 900);
    int temporariesLeft = 0;
    for (int kill = 0; kill <= 50; ++kill) {
        SCOPED_TRACE(kill);
        QProcess running;
        running.setProcessEnvironment(privateEnvironment(folder));
        running.start(QString::fromLatin1(NORVANE_PROGRAM), {QStringLiteral("--simulate")});
        QByteArray output;
        ASSERT_TRUE(waitForOutput(running, output, "main window restored")) << output.toStdString();
        EXPECT_EQ(staleTemporaries(data, running.processId()), std::vector<std::string>{}) << "removed at start";
        if (kill == 50) {
            EXPECT_TRUE(endsOnTerminate(running, output)) << output.toStdString();
            break;
        }
        {
            const ProfileSaveDriver driver;
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + killDelayMs(random)));
            ::kill(static_cast<pid_t>(running.processId()), SIGKILL);
            running.waitForFinished(10000);
        }
        for (const std::filesystem::path& file : dataFiles(data)) {
            if (isAtomicWriteTemporary(file.filename().string())) {
                ++temporariesLeft;
                continue;
            }
            const StoredJson stored = readStoredJson(file.string());
            EXPECT_EQ(stored.state, StoredFileState::Read) << file << ": " << describeStoredFileFault(stored.fault);
        }
    }
    for (const std::filesystem::path& file : dataFiles(data)) {
        EXPECT_FALSE(isAtomicWriteTemporary(file.filename().string())) << file;
        EXPECT_EQ(file.filename().string().find(".damaged-"), std::string::npos) << file;
    }
    EXPECT_GE(dataFiles(data).size(), 2u) << "the list and a profile";
    std::cout << "temporary files left by the 50 kills: " << temporariesLeft << "\n";
}

}  // namespace
}  // namespace norvane
