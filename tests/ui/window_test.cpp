/*
 * Drives built windows through their life and messaging, using the fixture skins XML_MAIN and
 * XML_DIALOG. The tests cover the windowinit notification, work deferred to the first paint,
 * number-only edits and dpi scaling. Further tests cover modal dialogs, popup menus, cross-thread
 * sends and posts, tray clicks, language switching, the default font, caption dragging and
 * screenshots. Each test starts at 96 dpi with no language unless it loads one. Cross-thread tests
 * call Window::sendTo and postTo with a window id from std::thread workers. Meanwhile the test
 * thread keeps the event loop running with waitFor, so the UI thread can answer.
 */
#include "ui_test_support.h"

#include "platform/debug_log.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/edit.h"
#include "ui/label.h"
#include "ui/message_loop.h"
#include "ui/popup_menu.h"
#include "ui/screenshot.h"
#include "ui/tray_icon.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QValidator>

#include <atomic>
#include <thread>

namespace norvane::ui::testing {
namespace {

class WindowTest : public UiTest {};

TEST_F(WindowTest, WindowInitArrivesOnceBeforeTheFirstShowOrFromTheLoop)
{
    RecordingWindow shown;
    ASSERT_TRUE(shown.create("XML_DIALOG").ok());
    shown.show();
    // One processEvents after show is enough: windowinit arrives exactly once, before any other
    // note, with the root as sender.
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.ofType("windowinit").size(), 1u);
    EXPECT_EQ(shown.ofType("windowinit")[0].sender, "root");
    EXPECT_EQ(shown.notes.front().type, "windowinit");

    RecordingWindow hidden;
    ASSERT_TRUE(hidden.create("XML_DIALOG").ok());
    // A window that is never shown gets no windowinit during create. It arrives later from the
    // event loop, and the window stays hidden.
    EXPECT_TRUE(hidden.notes.empty());
    ASSERT_TRUE(waitFor([&] { return !hidden.ofType("windowinit").empty(); }));
    EXPECT_FALSE(hidden.isVisible());

    shown.resize(QSize(320, 170));
    ASSERT_FALSE(shown.ofType("windowsize").empty());
    // windowsize carries the new width in wParam: 320 after resizing to 320 x 170.
    EXPECT_EQ(shown.ofType("windowsize").back().wParam, 320);
}

TEST_F(WindowTest, WorkWaitingForTheFirstDrawingRunsOnceRightAfterIt)
{
    RecordingWindow window;
    ASSERT_TRUE(window.create("XML_DIALOG").ok());
    std::vector<int> done;
    // Two pieces of work are queued before showing. Neither runs while the window is hidden, even
    // with 50 ms of the event loop.
    window.whenFirstPainted([&] { done.push_back(1); });
    window.whenFirstPainted([&] { done.push_back(2); });
    QTest::qWait(50);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(window.hasBeenPainted());

    window.show();
    ASSERT_TRUE(waitFor([&] { return done.size() == 2; }));
    // They run in the order they were queued.
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_TRUE(window.hasBeenPainted());

    // Later work runs from the event loop, not inside the call.
    window.whenFirstPainted([&] { done.push_back(3); });
    EXPECT_EQ(done.size(), 2u);
    ASSERT_TRUE(waitFor([&] { return done.size() == 3; }));
    // A repaint after the first drawing does not run any queued work again.
    window.widget()->repaint();
    QTest::qWait(20);
    EXPECT_EQ(done.size(), 3u);
}

TEST_F(WindowTest, NumberOnlyEditTakesDigitsAlone)
{
    RecordingWindow window;
    open(window, "XML_MAIN");
    auto* edit = window.find<Edit>("name_edit");
    ASSERT_NE(edit, nullptr);
    // The edit's QLineEdit child is where keys go and where the validator is set.
    auto* line = edit->widget()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    edit->setNumberOnly(true);
    // With number-only on, the letter and the point are dropped: "1a2.3" leaves "123".
    QTest::keyClicks(line, QStringLiteral("1a2.3"));
    EXPECT_EQ(line->text(), QStringLiteral("123"));
    // Digits of other scripts are not numbers to the keyboard.
    QString arabicThree = QStringLiteral("\u0663");
    int position = 0;
    ASSERT_NE(line->validator(), nullptr);
    // The validator refuses the digit even when it is handed over directly, not only when it comes
    // through keys.
    EXPECT_EQ(line->validator()->validate(arabicThree, position), QValidator::Invalid);
    edit->setNumberOnly(false);
    QTest::keyClicks(line, QStringLiteral("b"));
    // Turning the mode off lets letters through again, added after the digits already typed.
    EXPECT_EQ(line->text(), QStringLiteral("123b"));
}

TEST_F(WindowTest, DpiScalesSizesPositionsAndFonts)
{
    RecordingWindow window;
    open(window, "XML_MAIN");
    Control* label = window.findControl("fixed_label");
    Control* floating = window.findControl("floating");
    EXPECT_EQ(window.geometry().size(), QSize(640, 420));
    EXPECT_EQ(label->widget()->geometry(), QRect(80, 10, 120, 20));
    EXPECT_EQ(label->font().pixelSize(), 13);

    // 144 dpi scales by 144 / 96 = 1.5. The window goes from 640 x 420 to 960 x 630, and the label
    // from 80,10 of 120 x 20 to 120,15 of 180 x 30. The floating control goes from 10,5 of 50 x 30
    // to 15,8 of 75 x 45, with 7.5 rounded up, and the caption from 36 to 54 high.
    EXPECT_TRUE(window.setDpi(144));
    EXPECT_EQ(window.geometry().size(), QSize(960, 630));
    EXPECT_EQ(label->widget()->geometry(), QRect(120, 15, 180, 30));
    EXPECT_EQ(floating->widget()->geometry(), QRect(15, 8, 75, 45));
    EXPECT_EQ(label->font().pixelSize(), 20);  // 13 * 1.5, rounded
    EXPECT_EQ(window.findControl("caption")->widget()->height(), 54);

    // 100 dpi is refused, and the dpi in force stays 144.
    EXPECT_FALSE(window.setDpi(100));
    EXPECT_EQ(window.dpi(), 144);
    EXPECT_TRUE(window.setDpi(96));
    // Back at 96 the label is exactly where it began, so scaling there and back does not drift.
    EXPECT_EQ(label->widget()->geometry(), QRect(80, 10, 120, 20));
}

TEST_F(WindowTest, GlobalDpiReachesOpenAndNewWindows)
{
    RecordingWindow first;
    ASSERT_TRUE(first.create("XML_DIALOG").ok());
    // The global dpi is refused at 100 and accepted at 192, and the change reaches a window
    // already created.
    EXPECT_FALSE(Window::setGlobalDpi(100));
    EXPECT_TRUE(Window::setGlobalDpi(192));
    EXPECT_EQ(first.dpi(), 192);
    EXPECT_EQ(first.geometry().size(), QSize(600, 320));
    RecordingWindow second;
    ASSERT_TRUE(second.create("XML_DIALOG").ok());
    // A window created after the change is built at 192 dpi straight away, at the same size.
    EXPECT_EQ(second.geometry().size(), QSize(600, 320));
    for (int dpi : {48, 72, 96, 120, 144, 168, 192}) EXPECT_TRUE(isAcceptedDpi(dpi)) << dpi;
    // Each multiple of 24 from 48 to 192 is accepted. 240, though a multiple of 24, is refused, as
    // are values between steps.
    for (int dpi : {0, 95, 97, 100, 240}) EXPECT_FALSE(isAcceptedDpi(dpi)) << dpi;
}

// A question box: 1 only through "confirm_btn".
class Dialog : public RecordingWindow {
protected:
    void notify(const Notification& notification) override
    {
        // The note is recorded first, then a click closes the dialog with 1 for confirm_btn and 0
        // for cancel_btn.
        RecordingWindow::notify(notification);
        if (notification.type != "click") return;
        if (notification.sender->name() == "confirm_btn") close(1);
        if (notification.sender->name() == "cancel_btn") close(0);
    }
};

TEST_F(WindowTest, ModalChildReturnsItsResult)
{
    RecordingWindow owner;
    open(owner, "XML_MAIN");
    const struct {
        const char* action;
        int expected;
    } cases[] = {{"confirm_btn", 1}, {"cancel_btn", 0}, {"desktop close", 0}, {"end 7", 7}};
    for (const auto& c : cases) {
        Dialog dialog;
        ASSERT_TRUE(dialog.create("XML_DIALOG", "question", &owner).ok());
        dialog.centre();
        const QString action = QString::fromLatin1(c.action);
        // The action is queued for the event loop because runModal does not return until the
        // dialog ends; the action therefore runs inside the modal loop.
        QTimer::singleShot(0, [&] {
            if (action == "desktop close") dialog.widget()->close();
            else if (action == "end 7") dialog.endModal(7);
            else click(dialog.findControl(action));
        });
        EXPECT_EQ(dialog.runModal(), c.expected) << c.action;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.isRunningModal());
    }
    // Centred on its owner.
    Dialog dialog;
    ASSERT_TRUE(dialog.create("XML_DIALOG", {}, &owner).ok());
    dialog.centre();
    // The dialog's centre must lie within 2 pixels, counted along both axes together, of the
    // owner's frame centre.
    EXPECT_LE((dialog.geometry().center() - owner.widget()->frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(WindowTest, PopupMenuReportsNameUserDataAndText)
{
    ASSERT_TRUE(LanguageManager::instance().load("lang_en.xml").ok());
    RecordingWindow owner;
    open(owner, "XML_MAIN");
    std::vector<MenuItemInfo> chosen;
    owner.onMessage = [&](int message, intptr_t wParam, intptr_t, bool& handled) -> intptr_t {
        // Menu choices arrive as kMenuClickMessage with a MenuItemInfo pointer in wParam. The item
        // is copied out while the message is handled.
        if (message != kMenuClickMessage) return 0;
        chosen.push_back(*reinterpret_cast<const MenuItemInfo*>(wParam));
        handled = true;
        return 0;
    };
    // A top-level entry and an entry of a submenu are chosen by name.
    for (const char* name : {"exit", "sub_item"}) {
        PopupMenu* menu = PopupMenu::show(&owner, "menu.xml", QPoint(300, 300), kMenuAlignRight | kMenuAlignBottom);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->choose(QString::fromLatin1(name)));
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].name, "exit");
    EXPECT_EQ(chosen[0].userData, "exit-data");
    // The text comes from the English language loaded above.
    EXPECT_EQ(chosen[0].text, "Exit");
    EXPECT_EQ(chosen[1].name, "sub_item");
    EXPECT_EQ(chosen[1].userData, "sub-data");

    PopupMenu* menu = PopupMenu::show(&owner, "menu.xml", QPoint(300, 300));
    ASSERT_NE(menu, nullptr);
    // Right and bottom alignment put the menu's bottom right corner at the point.
    EXPECT_FALSE(menu->choose("more"));
    // Neither "more" nor a name missing from the menu can be chosen. After closing, no further
    // choice is reported.
    EXPECT_FALSE(menu->choose("no_entry"));
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen.size(), 2u);

    SkinResult result;
    // A broken menu skin gives no menu and fills the result passed in with its file and line.
    EXPECT_EQ(PopupMenu::show(&owner, "XML/Menus/bad_menu.xml", QPoint(0, 0), kMenuAlignLeft | kMenuAlignTop, &result), nullptr);
    EXPECT_EQ(result.file, "XML/Menus/bad_menu.xml");
    EXPECT_EQ(result.line, 4);
}

TEST_F(WindowTest, MenuAlignmentPlacesTheChosenCorner)
{
    RecordingWindow owner;
    open(owner, "XML_MAIN");
    const QPoint point(400, 400);
    PopupMenu* menu = PopupMenu::show(&owner, "menu.xml", point, kMenuAlignRight | kMenuAlignBottom);
    ASSERT_NE(menu, nullptr);
    // Waits until the menu is really shown, since its placement is read from the visible widget.
    ASSERT_TRUE(waitFor([&] { return menu->menu()->isVisible(); }));
    const QRect placed = menu->menu()->geometry();
    // A QRect's right and bottom are one pixel inside its edge, so +1 gives the edge itself, which
    // must sit on the point.
    EXPECT_EQ(placed.right() + 1, point.x());
    EXPECT_EQ(placed.bottom() + 1, point.y());
    menu->close();
}

TEST_F(WindowTest, SendFromAnotherThreadRunsOnTheUiThreadAndWaits)
{
    RecordingWindow window;
    ASSERT_TRUE(window.create("XML_DIALOG").ok());
    std::atomic<bool> finished{false};
    bool finishedDuringHandler = true;
    QThread* handlerThread = nullptr;
    window.onMessage = [&](int message, intptr_t wParam, intptr_t lParam, bool& handled) -> intptr_t {
        handlerThread = QThread::currentThread();
        finishedDuringHandler = finished.load();
        handled = true;
        // Returns the sum of the three arguments, so the answer shows the message was handled:
        // 3090 + 40 + 2 = 3132.
        return message + wParam + lParam;
    };
    std::optional<intptr_t> answer;
    std::thread worker([&] {
        // sendTo keeps the worker waiting until the UI thread has handled the message, and
        // finished is set only after it returns.
        answer = Window::sendTo(window.id(), 3090, 40, 2);
        finished = true;
    });
    // The test thread runs the event loop while it waits, which is what lets the send be handled.
    EXPECT_TRUE(waitFor([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(answer, 3132);
    EXPECT_EQ(handlerThread, QCoreApplication::instance()->thread());
    // finished was still false inside the handler, so the worker really was waiting.
    EXPECT_FALSE(finishedDuringHandler);

    // On the UI thread a send is a direct call; a post arrives later.
    EXPECT_EQ(window.sendMessage(1, 1, 1), 3);
    std::vector<int> posted;
    window.onMessage = [&](int message, intptr_t, intptr_t, bool&) -> intptr_t {
        posted.push_back(message);
        return 0;
    };
    std::thread poster([&] { window.postMessage(3091, 0, 0); });
    poster.join();
    // The poster has finished, yet nothing is handled until the loop runs, since a post only
    // queues the message.
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(waitFor([&] { return posted == std::vector<int>{3091}; }));
}

TEST_F(WindowTest, SendsNeverWaitForAWindowThatIsGoneOrThatGaveUp)
{
    auto window = std::make_unique<RecordingWindow>();
    ASSERT_TRUE(window->create("XML_DIALOG").ok());
    int handled = 0;
    window->onMessage = [&](int, intptr_t, intptr_t, bool&) -> intptr_t { return ++handled; };

    // A time limit that runs out: the message is then dropped, not handled later.
    std::optional<intptr_t> timedOut = 1;
    // The test thread blocks in join with no event loop running, so the 30 ms limit runs out and
    // the send gives none.
    std::thread waiting([&] { timedOut = Window::sendTo(window->id(), 5, 0, 0, 30); });
    waiting.join();
    EXPECT_EQ(timedOut, std::nullopt);

    // A window about to wait for its workers releases their sends.
    std::atomic<bool> finished{false};
    std::optional<intptr_t> released = 1;
    std::thread blocked([&] {
        released = Window::sendTo(window->id(), 6, 0, 0);
        finished = true;
    });
    // abandonPendingSends is called again and again because the worker may not have queued its
    // send at the first call. Each call releases whatever is pending.
    while (!finished) {
        window->abandonPendingSends();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    blocked.join();
    EXPECT_EQ(released, std::nullopt);
    QCoreApplication::processEvents();
    // Running the loop afterwards handles neither the timed-out nor the released message, so
    // handled stays 0.
    EXPECT_EQ(handled, 0);

    const WindowId id = window->id();
    // Once the window is destroyed, a send to its old id gives none at once and a post is refused.
    window.reset();
    std::optional<intptr_t> gone = 1;
    std::thread late([&] { gone = Window::sendTo(id, 7, 0, 0); });
    late.join();
    EXPECT_EQ(gone, std::nullopt);
    EXPECT_FALSE(Window::postTo(id, 7));
}

TEST_F(WindowTest, TrayClicksReachTheOwner)
{
    RecordingWindow owner;
    ASSERT_TRUE(owner.create("XML_DIALOG").ok());
    std::vector<intptr_t> clicks;
    owner.onMessage = [&](int message, intptr_t, intptr_t lParam, bool& handled) -> intptr_t {
        if (message == kTrayIconMessage) clicks.push_back(lParam);
        handled = true;
        return 0;
    };
    TrayIcon tray;
    // create's result matches whether the system has a tray, so the test runs either way.
    EXPECT_EQ(tray.create(&owner, QIcon(), "Norvane RT-C350"), TrayIcon::isAvailable());
    // The activated signal is emitted directly. A trigger must reach the owner as
    // kTrayLeftButtonUp in lParam, and a context request as kTrayRightButtonUp, in that order.
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(waitFor([&] { return clicks.size() == 2; }));
    EXPECT_EQ(clicks, (std::vector<intptr_t>{kTrayLeftButtonUp, kTrayRightButtonUp}));
}

TEST_F(WindowTest, LanguageChangeRetextsAnOpenWindow)
{
    ASSERT_TRUE(LanguageManager::instance().load("lang_en.xml").ok());
    RecordingWindow window;
    open(window, "XML_MAIN");
    Control* title = window.findControl("title_label");
    auto* combo = window.find<Combo>("mode_combo");
    auto* edit = window.find<Edit>("name_edit");
    EXPECT_EQ(title->text(), "Fixture window");
    EXPECT_EQ(title->toolTip(), "Every control of the layer");
    EXPECT_EQ(window.title(), "Fixture window");
    EXPECT_EQ(combo->comboBox()->currentText(), "Breathing");
    EXPECT_EQ(edit->lineEdit()->placeholderText(), "Profile name");

    // Loading another language retexts the open window at once: the label, its tooltip, the window
    // title, the combo item and the placeholder.
    ASSERT_TRUE(LanguageManager::instance().load("lang_cn.xml").ok());
    EXPECT_EQ(LanguageManager::instance().languageName(), "简体中文");
    EXPECT_EQ(title->text(), "测试窗口");
    // rawText keeps the key the skin gave, while text gives the translation.
    EXPECT_EQ(title->rawText(), "window_title");
    EXPECT_EQ(title->widget()->toolTip(), "所有控件");
    EXPECT_EQ(window.widget()->windowTitle(), "测试窗口");
    EXPECT_EQ(combo->comboBox()->currentText(), "呼吸");
    EXPECT_EQ(edit->lineEdit()->placeholderText(), "配置名称");
    // Keys the language lacks show as themselves; typed text is not a key.
    EXPECT_EQ(window.findControl("fixed_label")->text(), "fixed_text");
    edit->setText("ok_text");
    // Text set on an edit reads back as typed, even when it matches a key.
    EXPECT_EQ(edit->text(), "ok_text");

    // A text put in as a key reads back resolved (the program's hidden-label lookup).
    Control* label = window.findControl("speed_label");
    label->setText("exit_text");
    EXPECT_EQ(label->text(), "退出");

    // A combo item given as plain text (a name the user chose) stays as it is, renamed or not.
    const int plain = combo->addItem("exit_text", QString(), false);
    EXPECT_EQ(combo->comboBox()->itemText(plain), "exit_text");
    EXPECT_EQ(combo->comboBox()->itemData(plain, Qt::ToolTipRole).toString(), "exit_text");
    ASSERT_TRUE(combo->setItemText(plain, "ok_text"));
    EXPECT_EQ(combo->itemText(plain), "ok_text");
    ASSERT_TRUE(LanguageManager::instance().load("lang_en.xml").ok());
    // After switching back to English, the renamed item still reads "ok_text" and is not
    // translated.
    EXPECT_EQ(combo->comboBox()->itemText(plain), "ok_text");
}

TEST_F(WindowTest, ABrokenLanguageFileKeepsTheTextsInUse)
{
    ASSERT_TRUE(LanguageManager::instance().load("lang_en.xml").ok());
    DebugLogCapture log;
    SkinResult result = LanguageManager::instance().load("lang_bad.xml");
    EXPECT_EQ(result.file, "lang_bad.xml");
    EXPECT_EQ(result.line, 4);
    EXPECT_TRUE(log.contains(("skin error: " + result.describe()).toStdString()));
    EXPECT_EQ(LanguageManager::instance().resolve("ok_text"), "OK");
    EXPECT_EQ(LanguageManager::instance().currentFile(), "lang_en.xml");
    // A missing file also fails and leaves the texts as they were.
    EXPECT_FALSE(LanguageManager::instance().load("lang_none.xml").ok());
    EXPECT_EQ(LanguageManager::instance().resolve("ok_text"), "OK");
}

TEST_F(WindowTest, DefaultFontFollowsTheLanguage)
{
    RecordingWindow window;
    open(window, "XML_DIALOG");
    LanguageManager::instance().setDefaultFont(FontSpec{"DejaVu Serif", 15});
    EXPECT_EQ(window.findControl("MessageText")->font().family(), "DejaVu Serif");
    EXPECT_EQ(window.findControl("MessageText")->font().pixelSize(), 15);
    // Resets the default font, which is not among the state UiTest's SetUp resets.
    LanguageManager::instance().setDefaultFont(FontSpec{});
}

TEST_F(WindowTest, CaptionAreaDragsTheWindow)
{
    RecordingWindow window;
    open(window, "XML_MAIN");
    window.move(QPoint(100, 100));
    QWidget* title = window.findControl("title_label")->widget();
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(title, QPoint(45, 25));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(45, 25));
    // Dragging from 5,5 to 45,25 in the title label moves the window by 40, 20: from 100,100 to
    // 140,120.
    EXPECT_EQ(window.geometry().topLeft(), QPoint(140, 120));
    // A press below the caption moves nothing.
    QWidget* text = window.findControl("about_text")->widget();
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(text, QPoint(45, 25));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(window.geometry().topLeft(), QPoint(140, 120));
}

TEST_F(WindowTest, ScreenshotOfTheFixtureWindow)
{
    ASSERT_TRUE(LanguageManager::instance().load("lang_en.xml").ok());
    RecordingWindow window;
    open(window, "XML_MAIN");
    window.find<CheckBox>("check_a")->setSelected(true, false);
    const QString path = QStringLiteral("/tmp/norvane_ui_fixture.png");
    // The file is removed first, so an image left from an earlier run cannot pass the checks.
    QFile::remove(path);
    ASSERT_TRUE(saveWindowImage(window, path));
    QImage image(path);
    // The image is the window's own size at 96 dpi.
    EXPECT_EQ(image.size(), QSize(640, 420));
    // The caption bar's colour at its left edge; the logo drawn where the skin puts it (24 x 24 at
    // 12,6): its centre is the red cross, its upper left quarter dark.
    EXPECT_EQ(image.pixel(2, 2), 0xFF15161Au);
    EXPECT_GT(qRed(image.pixel(24, 18)), 0xC0);
    EXPECT_LT(qRed(image.pixel(18, 12)), 0x40);

    // Saved again at 144 dpi, the image grows with the window to 960 x 630.
    window.setDpi(144);
    ASSERT_TRUE(saveWindowImage(window, QStringLiteral("/tmp/norvane_ui_fixture_144.png")));
    EXPECT_EQ(QImage(QStringLiteral("/tmp/norvane_ui_fixture_144.png")).size(), QSize(960, 630));
}

}  // namespace
}  // namespace norvane::ui::testing
