// The keyboard settings page through the main window over the simulated keyboard: what each
// control stores in the profile and what reaches the keyboard; and the buttons that open the
// desktop's own keyboard settings.
#include "connected_keyboard_test.h"

#include "shell/desktop_settings.h"
#include "ui/progress.h"

#include <QFile>

#include <cstdlib>
#include <optional>
#include <fstream>

namespace norvane {
namespace {

// Its helpers read the settings page's option state, the repeat-delay label and single bytes of
// the simulated keyboard's settings memory, so one case can check the page, the stored profile and
// the device together.
class KeyboardSettingsTest : public test::ConnectedKeyboardTest {
protected:
    bool optionSelected(const QString& name) const { return page().find<ui::Option>(name)->isSelected(); }
    QString delayLabel() const { return page().findControl(QStringLiteral("repeat_delay_time_label1"))->text(); }
    uint8_t keyboardSetting(size_t byte)
    {
        // Reads straight from the simulated keyboard's memory, so it shows what a settings write
        // actually reached rather than what the program stores.
        return keyboard().withMemory([byte](const sim::KeyboardMemory& memory) { return memory.settings[byte]; });
    }
};

// Polling rate and the key flags are stored and sent in one settings block; repeat delay and
// rate are only stored.
TEST_F(KeyboardSettingsTest, EachChangeIsStoredAndOnlyWhatTheKeyboardKeepsIsSent)
{
    click("system_Op_tab");
    // The system tab is index 3 of the function switch; the cases below expect that page to be
    // shown.
    EXPECT_EQ(page().find<ui::TabLayout>(QStringLiteral("device_function_switch"))->currentIndex(), 3);

    struct Case {
        const char* control;
        const char* field;
        int stored;
        size_t sent;
        // The offset in the keyboard's settings memory that must equal the stored value after the
        // click.
        int blockByte;  // -1: not in the settings block
    };
    // The last case clicks the Windows-lock option a second time, taking the stored flag from 1
    // back to 0, and that still sends one block; the repeat-delay case stores 2 and sends nothing.
    const Case cases[] = {
        {"winlockflag_option", "WinFlag", 1, 1, 21},
        {"wflag_option", "WFlag", 1, 1, 19},
        {"6flag_option", "Key6Flag", 1, 1, 20},
        {"polling_rate_option_2", "PollingRate", 2, 1, 22},
        {"repeat_delay_check_2", "RepeatDelay", 2, 0, -1},
        {"winlockflag_option", "WinFlag", 0, 1, 21},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.control);
        // Clearing the trace for each case makes requestCount count only the writes this one click
        // caused.
        keyboard().clearTrace();
        click(testCase.control);
        EXPECT_EQ(storedKeyboardSection()["SystemStages"][testCase.field].asInt(), testCase.stored);
        EXPECT_EQ(requestCount(CommandCode::WriteSettingsBlock), testCase.sent);
        if (testCase.blockByte >= 0) {
            EXPECT_EQ(keyboardSetting(static_cast<size_t>(testCase.blockByte)), testCase.stored);
        }
    }
    // Repeat-delay choice 2 shows as 750ms; the next test shows choice 0 as 250ms.
    EXPECT_TRUE(delayLabel().endsWith(QStringLiteral("750ms")));
    EXPECT_TRUE(optionSelected(QStringLiteral("repeat_delay_check_2")));
    EXPECT_FALSE(optionSelected(QStringLiteral("repeat_delay_check_1")));

    keyboard().clearTrace();
    auto* slider = page().find<ui::Slider>(QStringLiteral("repeat_rate_slider"));
    // The notifications are sent by hand after setting the value: movevaluechanged, as while
    // dragging, must not store, and only valuechanged stores 9; neither sends a settings block.
    slider->setValue(9);
    slider->sendNotify(QStringLiteral("movevaluechanged"));
    EXPECT_NE(storedKeyboardSection()["SystemStages"]["Repeat"].asInt(), 9);
    slider->sendNotify(QStringLiteral("valuechanged"));
    EXPECT_EQ(storedKeyboardSection()["SystemStages"]["Repeat"].asInt(), 9);
    EXPECT_EQ(requestCount(CommandCode::WriteSettingsBlock), 0u);

    // The reset button empties the field where the repeat is tried out.
    ui::Control* repeatTest = page().findControl(QStringLiteral("repeat_input_richedit"));
    repeatTest->setText(QStringLiteral("aaaa"));
    click("reset_repeat_btn");
    EXPECT_TRUE(repeatTest->text().isEmpty());
}

// Stored choices outside 0..3 show option 0 and stay stored until the user picks one.
TEST_F(KeyboardSettingsTest, StoredChoicesOutOfRangeShowOptionZero)
{
    ASSERT_TRUE(profiles().addProfile());
    // The added profile is the list's second entry, kept in the device's data folder as its id
    // followed by .Json.
    const std::string added = keyboardDevice()->DataFolder() + profiles().list().entries()[1].id + ".Json";
    Json::Value file = readjsonFile(added);
    file["Device"][0]["SystemStages"]["PollingRate"] = 7;
    file["Device"][0]["SystemStages"]["RepeatDelay"] = 9;
    // Out-of-range values go straight into the file, past the page: polling rate 7 and repeat
    // delay 9.
    writejsonFile(added, file);

    // The switch to the selected profile finishes through the event loop, so the test waits for
    // ProfilePath to name the added file.
    profileCombo().selectItem(1, true);
    ASSERT_TRUE(test::processEventsUntil([&] { return keyboardDevice()->ProfilePath() == added; }));
    EXPECT_TRUE(optionSelected(QStringLiteral("polling_rate_option_0")));
    for (const char* other : {"polling_rate_option_1", "polling_rate_option_2", "polling_rate_option_3"}) {
        EXPECT_FALSE(optionSelected(QLatin1String(other))) << other;
    }
    EXPECT_TRUE(optionSelected(QStringLiteral("repeat_delay_check_0")));
    EXPECT_TRUE(delayLabel().endsWith(QStringLiteral("250ms")));
    // Showing option 0 writes nothing back; the file still holds 7 and 9.
    EXPECT_EQ(readjsonFile(added)["Device"][0]["SystemStages"]["PollingRate"].asInt(), 7);
    EXPECT_EQ(readjsonFile(added)["Device"][0]["SystemStages"]["RepeatDelay"].asInt(), 9);
}

TEST(DesktopSettingsCommand, TheRunningDesktopFirstThenProgramsThatRunAnywhere)
{
    struct Case {
        const char* desktop;
        DesktopSettingsPage page;
        std::vector<std::string> installed;
        std::optional<DesktopSettingsCommand> expected;
    };
    // Each case gives the desktop name, the page wanted and the programs that count as installed;
    // no expected command means nothing usable fits, whether the desktop name is empty or no
    // program is installed.
    const Case cases[] = {
        {"ubuntu:GNOME", DesktopSettingsPage::Keyboard, {"gnome-control-center", "xfce4-keyboard-settings"},
         DesktopSettingsCommand{"gnome-control-center", {"keyboard"}}},
        {"KDE", DesktopSettingsPage::Mouse, {"systemsettings5"}, DesktopSettingsCommand{"systemsettings5", {"kcm_mouse"}}},
        {"xfce", DesktopSettingsPage::Mouse, {"xfce4-mouse-settings"}, DesktopSettingsCommand{"xfce4-mouse-settings", {}}},
        // Another desktop's program that runs anywhere stands in; GNOME's refuses to.
        {"i3", DesktopSettingsPage::Keyboard, {"gnome-control-center", "mate-keyboard-properties"},
         DesktopSettingsCommand{"mate-keyboard-properties", {}}},
        {"", DesktopSettingsPage::Keyboard, {"gnome-control-center"}, std::nullopt},
        {"GNOME", DesktopSettingsPage::Keyboard, {}, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.desktop);
        // Stands in for the program lookup, so the choice is tested without looking at the real
        // system.
        const auto installed = [&](const std::string& program) {
            return std::find(testCase.installed.begin(), testCase.installed.end(), program) != testCase.installed.end();
        };
        EXPECT_EQ(desktopSettingsCommand(testCase.desktop, testCase.page, installed), testCase.expected);
    }
}

// The desktop's keyboard settings start beside the window, which goes on at once; without a
// settings program the user is told so.
TEST_F(KeyboardSettingsTest, DesktopKeyboardSettingsStartOrTheUserIsTold)
{
    // PATH and XDG_CURRENT_DESKTOP belong to the whole process, so both are saved here and put
    // back at the end of the test.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    const std::optional<std::string> savedPath = saved("PATH");
    const std::optional<std::string> savedDesktop = saved("XDG_CURRENT_DESKTOP");
    test::ScratchFolder programs;
    const std::string started = programs.file("started");
    {
        std::ofstream script(programs.file("xfce4-keyboard-settings"));
        script << "#!/bin/sh\necho \"$@\" > '" << started << "'\n";
    }
    QFile::setPermissions(QString::fromStdString(programs.file("xfce4-keyboard-settings")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("PATH", programs.path().c_str(), 1);
    ::setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);

    // With PATH holding only the scratch folder and the desktop set to XFCE, the click finds the
    // script; no message is shown, and the script runs on its own time, so the test waits for its
    // file.
    click("windowdeviceset_0");
    EXPECT_TRUE(answers.texts.empty());
    EXPECT_TRUE(test::processEventsUntil([&] { return std::filesystem::exists(started); }));

    // With the script gone no settings program is found, and the window answers with the
    // missing-program text instead.
    std::filesystem::remove(programs.file("xfce4-keyboard-settings"));
    click("windowdeviceset_0");
    EXPECT_EQ(answers.takeTexts(), std::vector<QString>{"windowdeviceset_missing_text"});

    restore("PATH", savedPath);
    restore("XDG_CURRENT_DESKTOP", savedDesktop);
}

}  // namespace
}  // namespace norvane
