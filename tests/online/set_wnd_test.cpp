// The settings window on its shipped skin, against a local update service.
#include "online/set_wnd.h"

#include "online/set_wnd_messages.h"
#include "online/update_files.h"
#include "online/update_info_list_item_ui.h"
#include "platform/debug_log.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/edit.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "qt_event_wait.h"
#include "update_service_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace norvane {
namespace {

// Handed to every window through its links. The owner's log is matched against it when the combo
// box asks for a language reload.
constexpr int kLanguageReloadMessage = ui::kUserMessage + 200;
// Set in every window's links as the updater report message; no test here checks for it.
constexpr uint32_t kUpdaterReportMessage = 0xC123;

// The owner: it records the messages the settings window sends it.
class OwnerWindow : public ui::Window {
public:
    // Every message the owner gets, in order of arrival, paired with its wParam. Tests usually
    // look at back() for the latest.
    std::vector<std::pair<int, intptr_t>> received;

protected:
    // Every message is marked handled and answered with 0, so nothing reaches default handling.
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t, bool& handled) override
    {
        received.emplace_back(message, wParam);
        handled = true;
        return 0;
    }
};

// gtest makes a fresh fixture per test, so each test gets its own scratch folder and owner window.
class SetWndTest : public ::testing::Test {
protected:
    // Order matters: skins and language must be loaded and the DPI set before the owner is created
    // from its skin. A failed ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(ui::SkinResources::instance().setFolder(QStringLiteral(NORVANE_SKIN_DIR)).ok());
        ASSERT_TRUE(ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml")).ok());
        ui::Window::setGlobalDpi(96);
        ASSERT_TRUE(owner.create(QStringLiteral("XML_MSG")).ok());
    }

    // A settings window on the service, shown and prepared.
    std::unique_ptr<CSetWnd> openWindow(std::vector<UpdateRow> rows, const std::string& address, SetWndLinks links = {})
    {
        // Both message numbers are overwritten even when the caller passes links, so every window
        // reports with the same numbers.
        links.languageReloadMessage = kLanguageReloadMessage;
        links.updaterReportMessage = kUpdaterReportMessage;
        auto window = std::make_unique<CSetWnd>(std::move(rows), test::sessionConfig(folder, address),
                                                SetWndLanguages{{QStringLiteral("language_english_text"),
                                                                 QStringLiteral("language_chinese_text")},
                                                                0},
                                                links);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(window->create(&owner, 96).ok());
        window->show();
        // Waiting for the first row lets callers use itemRow(0) right away.
        EXPECT_TRUE(test::processEventsUntil([&] { return window->itemRow(0) != nullptr; }));
        return window;
    }

    // A missing control yields "<missing>", so comparisons fail with a readable value instead of
    // dereferencing null.
    static QString text(ui::Control* row, const char* name)
    {
        const ui::Control* control = row->findControl(QString::fromLatin1(name));
        return control != nullptr ? control->text() : QStringLiteral("<missing>");
    }
    static bool shown(ui::Control* row, const char* name)
    {
        const ui::Control* control = row->findControl(QString::fromLatin1(name));
        return control != nullptr && control->isVisible();
    }
    // The cast is to a reference, so a control that is not a Button throws std::bad_cast instead
    // of being clicked silently.
    static void click(ui::Control* control) { dynamic_cast<ui::Button&>(*control).activate(); }
    static void click(CSetWnd& window, const char* name) { click(window.findControl(QString::fromLatin1(name))); }

    test::ScratchFolder folder;
    OwnerWindow owner;
};

TEST_F(SetWndTest, RowsShowTheVersionsAndTheStatusOfTheCheck)
{
    test::UpdateService service;
    // Version 0103 is newer than the keyboard's 0x0102 and a path is given, so the keyboard row is
    // offered an update.
    service.answer(test::keyboardRow(), R"({"name":"KB","version":"0103","path":"x"})");
    // Version 10 equals the software row's version, so that row is up to date and its checkbox is
    // disabled.
    service.answer(test::softwareRow(), R"({"name":"AP","version":"10","version_name":"1.0.0"})");
    auto window = openWindow({test::keyboardRow(), test::softwareRow()}, service.server.address());
    ui::Control* status = window->findControl(QStringLiteral("Update_Status_text"));
    // rawText holds the text key and not the translated text, so the wait does not depend on the
    // language.
    ASSERT_TRUE(test::processEventsUntil([&] { return status->rawText() == u"HaveUpdateInfoText"; }));

    CUpdateInfoListItemUI* keyboard = window->itemRow(0);
    EXPECT_EQ(text(keyboard, "check_name_select"), u"KB");
    EXPECT_TRUE(keyboard->find<ui::CheckBox>(QStringLiteral("check_name_select"))->isSelected());
    EXPECT_EQ(text(keyboard, "OldRev"), u"V0102");
    EXPECT_EQ(text(keyboard, "updateRev"), u"V0103");
    EXPECT_TRUE(shown(keyboard, "updateRev"));
    EXPECT_EQ(text(keyboard, "update_status_text"), u"Update available");

    CUpdateInfoListItemUI* software = window->itemRow(1);
    // The current version is shown as "V10" from currentVersion, not the row's versionText
    // "V0102".
    EXPECT_EQ(text(software, "OldRev"), u"V10");
    EXPECT_FALSE(shown(software, "updateRev"));
    EXPECT_EQ(text(software, "update_status_text"), u"Up to date");
    EXPECT_FALSE(software->findControl(QStringLiteral("check_name_select"))->isEnabled());

    EXPECT_TRUE(window->findControl(QStringLiteral("update_fw_and_ap"))->isEnabled());
    // The ring is only shown while the check runs, so it must be hidden once the answers have
    // arrived.
    EXPECT_FALSE(shown(window->root(), "update_status_ring"));
    EXPECT_TRUE(window->requestClose());
}

// Without a service nothing is known about newer versions: the rows do not claim to be up to date.
TEST_F(SetWndTest, RowsWithoutAServiceAreNotCalledUpToDate)
{
    auto window = openWindow({test::keyboardRow(), test::softwareRow()}, "");
    ui::Control* status = window->findControl(QStringLiteral("Update_Status_text"));
    ASSERT_TRUE(test::processEventsUntil([&] { return status->rawText() == u"NoUpdateInfoText"; }));
    for (int index : {0, 1}) {
        CUpdateInfoListItemUI* row = window->itemRow(index);
        // Each row is waited for separately, and the index is streamed so a failure names the row.
        EXPECT_TRUE(test::processEventsUntil([&] { return text(row, "update_status_text") == u"Not checked"; })) << index;
    }
}

// The desktop's or the owner's close waits for the download; afterwards the window may close.
TEST_F(SetWndTest, ClosingDuringADownloadIsRefused)
{
    test::UpdateService service;
    // With holding on, the service sends 4000 of the 8000 bytes and keeps the rest until
    // release().
    service.serveFile("kb.bin", std::string(8000, 'k'), true);
    service.answer(test::keyboardRow(), R"({"name":"KB","version":"0103","path":")" + service.fileAddress("kb.bin") + "\"}");
    auto window = openWindow({test::keyboardRow()}, service.server.address());
    ASSERT_TRUE(test::processEventsUntil([&] { return window->findControl(QStringLiteral("update_fw_and_ap"))->isEnabled(); }));

    // The first button opens the selection and the second confirms it, which starts the download.
    click(*window, "update_fw_and_ap");
    click(*window, "update_OK_btn");
    CUpdateInfoListItemUI* row = window->itemRow(0);
    ASSERT_TRUE(test::processEventsUntil([&] { return row->status() == kUpdateStatusDownloading && shown(row, "update_status_ing"); }));
    EXPECT_EQ(text(window->root(), "Update_Status_text"), u"Updating…");

    // The close is refused while the download is held half way, and the window stays visible.
    EXPECT_FALSE(window->requestClose());
    EXPECT_TRUE(window->isVisible());

    service.server.release();
    ASSERT_TRUE(test::processEventsUntil([&] { return row->status() == kUpdateStatusDownloaded; }));
    EXPECT_TRUE(shown(row, "update_status_ok"));
    // The saved file takes the row's name "KB" and the ".bin" extension of the address, in the
    // session's download folder.
    EXPECT_EQ(test::readFile(folder.file("UpdateData/KB.bin")), std::string(8000, 'k'));
    EXPECT_TRUE(window->requestClose());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SetWndTest, CloseButtonDuringTheCheckEndsEveryThreadWithinItsLimit)
{
    // true holds every answer to /api/updates until release(), so the check is still running when
    // the window is closed.
    test::UpdateService service(true);
    auto window = openWindow({test::keyboardRow(), test::softwareRow()}, service.server.address());
    // Confirms that a request has arrived and is being held before the close button is clicked.
    ASSERT_TRUE(service.server.waitUntilHeld());
    EXPECT_TRUE(shown(window->root(), "update_status_ring"));

    DebugLogCapture log;
    click(*window, "closebtn");
    EXPECT_FALSE(window->isVisible());
    const std::vector<std::string> lines = log.lines();
    // The first log line must appear three times and the second, the timeout line, never. The
    // close must therefore end its work without running into a limit.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "线程退出：：对象处于激发状态"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "线程退出：：对象处于非激发状态，超时"), 0);
}

TEST_F(SetWndTest, LanguageChoiceGoesToTheOwnerAndTheUpToDateLineFollowsTheLanguage)
{
    test::UpdateService service;
    // Equal versions, so everything is up to date. The status line then carries today's date as
    // the date of the last check.
    service.answer(test::softwareRow(), R"({"name":"AP","version":"10"})");
    auto window = openWindow({test::softwareRow()}, service.server.address());
    ui::Control* status = window->findControl(QStringLiteral("Update_Status_text"));
    const QString date = QString::fromStdString(todayText());
    ASSERT_TRUE(test::processEventsUntil([&] { return status->text().endsWith(date); }));
    EXPECT_TRUE(status->text().startsWith(u"Everything is up to date."));
    ASSERT_TRUE(test::processEventsUntil([&] { return !owner.received.empty(); }));
    // An up-to-date check sends the owner the badge-off message with wParam 0.
    EXPECT_EQ(owner.received.back(), (std::pair<int, intptr_t>{WM_UPDATE_BADGE_OFF_MSG, 0}));

    auto* combo = window->find<ui::Combo>(QStringLiteral("Language_combox_info"));
    EXPECT_EQ(combo->currentIndex(), 0);
    // Choosing an item only tells the owner, with the chosen index as wParam. The window reloads
    // nothing until it gets the reload message.
    combo->selectItem(1);
    EXPECT_EQ(owner.received.back(), (std::pair<int, intptr_t>{kLanguageReloadMessage, 1}));

    ASSERT_TRUE(ui::LanguageManager::instance().load(QStringLiteral("lan_cn.xml")).ok());
    // The reload message is sent to the window directly after the Chinese file is loaded, which
    // rebuilds the status line in that language.
    window->sendMessage(kLanguageReloadMessage, 0);
    EXPECT_EQ(status->text(), QStringLiteral("已是最新版本。上次检查：") + date);
    EXPECT_EQ(window->languageIndex(), 1);
    // LanguageManager is shared by all tests, so English is restored for the ones that follow.
    ASSERT_TRUE(ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml")).ok());
}

// The OpenRGB SDK server's row: the switch and the port go to the program, which answers what to
// show; a port that is no port never leaves the window.
TEST_F(SetWndTest, ServerSwitchAndPortAreAppliedAndAnsweredWithTheirState)
{
    test::UpdateService service;
    service.answer(test::softwareRow(), R"({"name":"AP","version":"10"})");
    std::vector<std::pair<bool, int>> applied;
    SetWndLinks links;
    links.serverState = [] { return SetWndServerState{true, 6743, SetWndServerState::Status::Listening}; };
    // Records each apply and answers: port 6742 is reported as taken; any other port is listening
    // when enabled and off otherwise.
    links.applyServer = [&](bool enabled, int port) {
        applied.emplace_back(enabled, port);
        return SetWndServerState{enabled, port, port == 6742 ? SetWndServerState::Status::PortUnavailable
                                                  : enabled ? SetWndServerState::Status::Listening
                                                            : SetWndServerState::Status::Off};
    };
    auto window = openWindow({test::softwareRow()}, service.server.address(), links);
    auto* check = window->find<ui::CheckBox>(QStringLiteral("openrgb_server_check"));
    auto* port = window->find<ui::Edit>(QStringLiteral("openrgb_port_edit"));
    ui::Control* status = window->findControl(QStringLiteral("openrgb_status_text"));
    ASSERT_TRUE(check != nullptr && port != nullptr && status != nullptr);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(port->text(), u"6743");
    EXPECT_EQ(status->text(), u"On: this computer only");

    // Unchecking applies (false, 6743) and shows "Off".
    check->setSelected(false);
    EXPECT_EQ(status->text(), u"Off");
    // Out-of-range, zero and empty ports are restored to 6743 when the field loses focus and are
    // never applied; the final list has no entry for them.
    for (const char* invalid : {"70000", "0", ""}) {
        port->setText(QString::fromLatin1(invalid));
        port->sendNotify(QStringLiteral("killfocus"));
        EXPECT_EQ(port->text(), u"6743") << invalid;
    }
    check->setSelected(true);
    // Return applies the port as losing focus does; (true, 6742) gets the port-in-use answer.
    port->setText(QStringLiteral("6742"));
    port->sendNotify(QStringLiteral("return"));
    EXPECT_EQ(status->text(), u"Port in use: pick another");
    // Leaving the field unchanged applies nothing again.
    port->sendNotify(QStringLiteral("killfocus"));
    EXPECT_EQ(applied, (std::vector<std::pair<bool, int>>{{false, 6743}, {true, 6743}, {true, 6742}}));
    EXPECT_TRUE(window->requestClose());
}

// Every text key of the window's skins and every key the window shows from code has a text in
// both shipped languages.
TEST_F(SetWndTest, EveryTextOfTheWindowExistsInBothLanguages)
{
    QStringList keys{QStringLiteral("Update failed!"), QStringLiteral("setwnd_openrgb_off_text"),
                     QStringLiteral("setwnd_openrgb_listening_text"), QStringLiteral("setwnd_openrgb_port_busy_text")};
    // Covers every status value from 0 to kUpdateStatusFailed and every window state from 0 to
    // kUpdateStateUpToDate, since the window can show any of them.
    for (int value = 0; value <= kUpdateStatusFailed; ++value) keys << QString::fromLatin1(updateStatusTextKey(value).data());
    for (int state = 0; state <= kUpdateStateUpToDate; ++state) {
        keys << QString::fromLatin1(updateWindowStateTextKey(state).data());
    }
    for (const char* skin : {"setwnd.xml", "XML/CustomControlXML/device_Update_list_item.xml"}) {
        QFile file(QStringLiteral(NORVANE_SKIN_DIR "/") + QString::fromLatin1(skin));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << skin;
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement) continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            // An element with textiskey="false" shows its text as it is, so its text and tooltip
            // are not keys.
            if (attributes.value(QStringLiteral("textiskey")) == QStringLiteral("false")) continue;
            for (const char* name : {"text", "tooltip"}) {
                const QString key = attributes.value(QString::fromLatin1(name)).toString();
                if (!key.isEmpty()) keys << key;
            }
        }
    }
    for (const char* language : {"lan_en.xml", "lan_cn.xml"}) {
        ASSERT_TRUE(ui::LanguageManager::instance().load(QString::fromLatin1(language)).ok());
        // The language and the key are streamed so a failure names both.
        for (const QString& key : keys) EXPECT_TRUE(ui::LanguageManager::instance().hasKey(key)) << language << " " << key.toStdString();
    }
    // English is reloaded because the loop leaves Chinese loaded in the shared manager.
    ASSERT_TRUE(ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml")).ok());
}

}  // namespace
}  // namespace norvane
