// The real executable, started as a user would start it.
#include "shell_test_support.h"

#include "platform/endpoint_socket.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("NORVANE_DEBUG"), QStringLiteral("1"));
    return environment;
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

}  // namespace
}  // namespace norvane
