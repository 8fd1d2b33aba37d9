#pragma once

#include "platform/settings_file.h"
#include "shell/audio_capture_link.h"
#include "shell/language_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace norvane::test {

// Folders of the test fixtures and of the shipped files, given by the build.
inline std::string fixtureFolder()
{
    return NORVANE_SHELL_FIXTURES;
}
inline std::string sourceFolder()
{
    return NORVANE_SOURCE_DIR;
}

// A fresh folder under the temporary directory, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "norvane-shell-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points the runtime, settings and data folders of this process (and of programs it starts) at
// private folders, so that no test touches the user's own files or meets another run's endpoints.
class PrivateUserFolders {
public:
    static void installForProcess()
    {
        static PrivateUserFolders folders;
        ::setenv("XDG_RUNTIME_DIR", folders.root_.file("runtime").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folders.root_.file("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", folders.root_.file("data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", folders.root_.file("cache").c_str(), 1);
    }

private:
    PrivateUserFolders()
    {
        std::filesystem::create_directory(root_.file("runtime"));
        std::filesystem::permissions(root_.file("runtime"), std::filesystem::perms::owner_all);
    }
    ScratchFolder root_;
};

// Runs the event loop until the condition holds or the time is up; the condition's last answer.
// The default bound is generous: under the sanitizers on a busy machine a window can take seconds
// to come up, and a wait that is met returns at once.
inline bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the application's message loop, doing `action` once it runs, until something ends the loop
// (quitMessageLoop) or the time is up. The loop's exit code: what the program gave, -1 on time-out.
// Only a loop run this way may be ended: an ended loop keeps every later modal run from starting
// until the application's loop runs again.
inline int runMessageLoopAround(const std::function<void()>& action, int timeoutMs = 5000)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, action);
    start.start(0);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(timeoutMs);
    return QCoreApplication::exec();
}

// Does `action` once the event loop runs next (inside a modal run, for example). The timer lives
// as long as the returned object, so an action that never ran cannot run in a later test.
inline std::unique_ptr<QTimer> soon(const std::function<void()>& action)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, action);
    timer->start(0);
    return timer;
}

// How the tests' main windows start the music light's capture program: they start nothing, and the
// test process stands in for it (copy data it sends counts as the capture program's).
inline AudioCaptureLink::ProgramStarter captureProgramStandIn()
{
    return [](const std::string&) { return std::optional<int64_t>(::getpid()); };
}

// The fixture language list with a settings file of its own.
inline LanguageSettings fixtureLanguages(const ScratchFolder& settingsFolder)
{
    return LanguageSettings(fixtureFolder() + "/Language.config", SettingsFile(settingsFolder.file("settings.json")));
}

}  // namespace norvane::test
