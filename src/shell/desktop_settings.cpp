/*
 * Picks and starts the desktop's own keyboard or mouse settings program. A fixed table lists known
 * settings programs, the desktops they belong to and the command that opens each page.
 * desktopSettingsCommand walks the table twice: first for programs of the current desktop, then
 * for programs of other desktops that also run elsewhere. It returns the first one that
 * isInstalled accepts. openDesktopSettings feeds it XDG_CURRENT_DESKTOP and a search of the
 * executable path, then starts the chosen program detached.
 */
#include "shell/desktop_settings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace norvane {
namespace {

struct PageCommand {
    const char* program;
    const char* argument;  // nullptr: the program opens the page by itself
};

struct SettingsProgram {
    const char* desktops;  // the XDG_CURRENT_DESKTOP names it belongs to, ":"-separated
    PageCommand keyboard;
    PageCommand mouse;
    // False for a program that refuses to run on another desktop.
    bool runsElsewhere;
};

// In the order they are tried.
constexpr SettingsProgram kSettingsPrograms[] = {
    {"GNOME:Unity", {"gnome-control-center", "keyboard"}, {"gnome-control-center", "mouse"}, false},
    {"Budgie", {"budgie-control-center", "keyboard"}, {"budgie-control-center", "mouse"}, false},
    {"KDE", {"systemsettings", "kcm_keyboard"}, {"systemsettings", "kcm_mouse"}, true},
    {"KDE", {"systemsettings5", "kcm_keyboard"}, {"systemsettings5", "kcm_mouse"}, true},
    {"X-Cinnamon", {"cinnamon-settings", "keyboard"}, {"cinnamon-settings", "mouse"}, true},
    {"XFCE", {"xfce4-keyboard-settings", nullptr}, {"xfce4-mouse-settings", nullptr}, true},
    {"MATE", {"mate-keyboard-properties", nullptr}, {"mate-mouse-properties", nullptr}, true},
    {"LXQt", {"lxqt-config-input", nullptr}, {"lxqt-config-input", nullptr}, true},
    {"LXDE", {"lxinput", nullptr}, {"lxinput", nullptr}, true},
};

std::string lowered(std::string_view text)
{
    std::string result(text);
    // Each byte is passed to std::tolower as unsigned char, which keeps negative char values out
    // of it.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// Whether the ":"-separated lists share a name, without regard to case.
bool sharesName(std::string_view first, std::string_view second)
{
    // The first list is wrapped in colons so that a name is found only whole, as ":name:". For
    // example, "GNOME:Unity" becomes ":gnome:unity:", and in "ubuntu:GNOME" the name "gnome"
    // matches while "ubuntu" does not.
    const std::string a = ":" + lowered(first) + ":";
    const std::string b = lowered(second);
    // Runs up to b.size() inclusive, so the last name, which has no colon after it, is checked
    // too. Empty names, from "::" or an empty list, are skipped by end > start.
    for (size_t start = 0; start <= b.size();) {
        const size_t end = std::min(b.find(':', start), b.size());
        if (end > start && a.find(":" + b.substr(start, end - start) + ":") != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

DesktopSettingsCommand commandOf(const SettingsProgram& entry, DesktopSettingsPage page)
{
    const PageCommand& chosen = page == DesktopSettingsPage::Keyboard ? entry.keyboard : entry.mouse;
    DesktopSettingsCommand command{chosen.program, {}};
    if (chosen.argument != nullptr) command.arguments.push_back(chosen.argument);
    return command;
}

}  // namespace

std::optional<DesktopSettingsCommand> desktopSettingsCommand(std::string_view currentDesktop, DesktopSettingsPage page,
                                                             const std::function<bool(const std::string&)>& isInstalled)
{
    // The first pass keeps only entries of the current desktop; the second keeps only entries of
    // other desktops that run elsewhere. So the GNOME and Budgie programs are tried only on their
    // own desktops, and on an unknown desktop the first installed program from KDE onward is
    // chosen.
    for (const bool ownDesktop : {true, false}) {
        for (const SettingsProgram& entry : kSettingsPrograms) {
            const bool belongs = sharesName(entry.desktops, currentDesktop);
            if (ownDesktop ? !belongs : (belongs || !entry.runsElsewhere)) continue;
            DesktopSettingsCommand command = commandOf(entry, page);
            if (isInstalled(command.program)) return command;
        }
    }
    return std::nullopt;
}

bool openDesktopSettings(DesktopSettingsPage page)
{
    // An unset variable becomes an empty list, which belongs to no entry, so only the second pass
    // can pick a program.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::optional<DesktopSettingsCommand> command =
        desktopSettingsCommand(desktop != nullptr ? desktop : "", page, [](const std::string& program) {
            return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
        });
    if (!command) return false;
    QStringList arguments;
    for (const std::string& argument : command->arguments) arguments << QString::fromStdString(argument);
    // Also false when the chosen program could not be started; nothing waits for it to end.
    return QProcess::startDetached(QString::fromStdString(command->program), arguments);
}

}  // namespace norvane
