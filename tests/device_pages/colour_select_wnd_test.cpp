// The colour picker on its shipped skin: presets and collected slots kept in the palette file,
// typed colours, and what "okbtn" answers.
#include "device_pages_test_support.h"

#include "editors/light_pages/colour_select_wnd.h"
#include "profiles/json_file.h"
#include "ui/button.h"
#include "ui/color_palette.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <vector>

namespace norvane::test {
namespace {

// Each test starts from the shipped skin, English texts loaded after the language table is
// cleared, 96 dpi and a fresh temporary user folder. As a result, every palette file the tests
// read begins as a new user copy of the shipped one.
class ColourSelectWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::SkinResources::instance().setFolder(kShippedSkin).ok());
        ui::LanguageManager::instance().clear();
        ASSERT_TRUE(ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml")).ok());
        ui::Window::setGlobalDpi(96);
        ASSERT_TRUE(userData.isValid());
    }

    // The user path and the program's DefaultData path both end in a slash. The first test expects
    // the user copy of the palette to exist after the first picker opens.
    PaletteFile paletteFile() const { return PaletteFile(userData.path().toStdString() + "/", kProgramFolder + "DefaultData/"); }

    // The picker, built and started (the palette file read).
    std::unique_ptr<CColorSelectWnd> openPicker(int dpi = 96)
    {
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions can only be used
        // in functions returning void.
        auto picker = std::make_unique<CColorSelectWnd>(paletteFile());
        EXPECT_TRUE(picker->create(nullptr, dpi).ok());
        picker->show();
        // Events are processed for about 20 ms in 5 ms slices after show, so layout and painting
        // settle before a test reads controls or grabs pixels.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return picker;
    }

    // activate runs the button's action directly, with no synthesised mouse events.
    static void click(CColorSelectWnd& picker, const QString& name) { picker.find<ui::Button>(name)->activate(); }

    // Reads the user palette file from disk on each call, so assertions see what the picker saved,
    // not its in-memory state.
    Json::Value stored() const { return readjsonFile(paletteFile().userPath())["coloroptioninfo"]; }

    QTemporaryDir userData;
};

TEST_F(ColourSelectWndTest, AChosenPresetGoesIntoTheChosenSlotAndBothAreKept)
{
    std::unique_ptr<CColorSelectWnd> picker = openPicker();
    // Opening made the user's copy from the shipped one; no slot is chosen yet.
    ASSERT_TRUE(std::filesystem::exists(paletteFile().userPath()));
    // -1 is the value for no collected slot chosen.
    EXPECT_EQ(picker->collectedIndex(), -1);

    // The slot is clicked before the preset, so the preset's colour goes into slot 3. The colours
    // are ARGB, so 0xFFFF0000 is opaque red, shown as 255 in the red edit.
    click(*picker, QStringLiteral("collect_color_option_3"));
    click(*picker, QStringLiteral("color_option_0"));  // the shipped red
    EXPECT_EQ(picker->currentColour(), 0xFFFF0000u);
    EXPECT_EQ(picker->find<ui::ColorPalette>(QStringLiteral("Pallet"))->color(), 0xFFFF0000u);
    EXPECT_EQ(picker->findControl(QStringLiteral("color_edit_r"))->text(), QStringLiteral("255"));

    const Json::Value file = stored();
    // The file keeps colours as eight hex digits (alpha first) and each list's chosen index. On a
    // collected slot, UserData "1" marks it as filled.
    EXPECT_EQ(file["palletDialogcoloroption"][0]["color"], "FFFF0000");
    EXPECT_EQ(file["palletDialogcoloroption_selectitem"], 0);
    EXPECT_EQ(file["palletDialogcollectcoloroption"][3]["color"], "FFFF0000");
    EXPECT_EQ(file["palletDialogcollectcoloroption"][3]["UserData"], "1");
    EXPECT_EQ(file["palletDialogcollectcoloroption_selectitem"], 3);

    // The next picker shows the slot filled, and choosing it brings its colour back.
    picker.reset();
    picker = openPicker();
    ui::Control* slot = picker->findControl(QStringLiteral("collect_color_option_3"));
    EXPECT_EQ(slot->bkColor(), 0xFFFF0000u);
    EXPECT_EQ(slot->userData(), QStringLiteral("1"));
    // A different colour is set first, so the red afterwards can only come from clicking the slot.
    picker->setCurrentColour(0xFF00FF00u);
    click(*picker, QStringLiteral("collect_color_option_3"));
    EXPECT_EQ(picker->currentColour(), 0xFFFF0000u);
}

// An empty slot looks empty, not white, while a white put into a slot is white; the file keeps
// white for the empty slots as before.
TEST_F(ColourSelectWndTest, EmptySlotsDoNotPassForWhiteOnes)
{
    std::unique_ptr<CColorSelectWnd> picker = openPicker();
    click(*picker, QStringLiteral("collect_color_option_1"));
    // Setting the colour alone is not expected to store anything. The "colorchanged" notification
    // from the Pallet control is what writes it into the chosen slot 1.
    picker->setCurrentColour(0xFFFFFFFFu);
    picker->dispatchNotify(ui::Notification{QStringLiteral("colorchanged"), picker->findControl(QStringLiteral("Pallet"))});
    picker.reset();

    picker = openPicker();
    ui::Control* white = picker->findControl(QStringLiteral("collect_color_option_1"));
    ui::Control* empty = picker->findControl(QStringLiteral("collect_color_option_2"));
    EXPECT_EQ(white->bkColor(), 0xFFFFFFFFu);
    EXPECT_NE(empty->bkColor(), 0xFFFFFFFFu);
    // A grey level under 0x40 means the empty slot is drawn dark.
    EXPECT_LT(qGray(empty->bkColor()), 0x40);
    // The grabbed image checks the painted pixels and not only bkColor. Each slot's centre is
    // mapped into window coordinates to sample the picture.
    const QImage drawn = picker->widget()->grab().toImage();
    const auto middleOf = [&](ui::Control* slot) {
        return drawn.pixel(slot->widget()->mapTo(picker->widget(), slot->widget()->rect().center()));
    };
    EXPECT_NE(middleOf(empty), middleOf(white));
    EXPECT_LT(qGray(middleOf(empty)), 0x40);

    click(*picker, QStringLiteral("collect_color_option_1"));  // saves the collection again
    const Json::Value collected = stored()["palletDialogcollectcoloroption"];
    EXPECT_EQ(collected[1]["color"], "FFFFFFFF");
    EXPECT_EQ(collected[1]["UserData"], "1");
    // The empty slot 2 is stored as FFFFFFFF like a white one. Only its UserData not being "1"
    // tells it apart.
    EXPECT_EQ(collected[2]["color"], "FFFFFFFF");
    EXPECT_NE(collected[2]["UserData"], "1");
}

TEST_F(ColourSelectWndTest, TypedColourFillsTheSelectedSlot)
{
    std::unique_ptr<CColorSelectWnd> picker = openPicker();
    click(*picker, QStringLiteral("collect_color_option_0"));
    const char* edits[] = {"color_edit_r", "color_edit_g", "color_edit_b"};
    const char* typed[] = {"255", "0", "128"};
    // Typing alone is not expected to apply anything. The killfocus on the blue edit makes the
    // picker read all three edits: 255, 0, 128 gives 0xFFFF0080.
    for (int index = 0; index < 3; ++index) picker->findControl(QString::fromLatin1(edits[index]))->setText(QString::fromLatin1(typed[index]));
    picker->dispatchNotify(ui::Notification{QStringLiteral("killfocus"), picker->findControl(QStringLiteral("color_edit_b"))});
    EXPECT_EQ(picker->currentColour(), 0xFFFF0080u);
    EXPECT_EQ(picker->findControl(QStringLiteral("collect_color_option_0"))->bkColor(), 0xFFFF0080u);
    EXPECT_EQ(stored()["palletDialogcollectcoloroption"][0]["color"], "FFFF0080");

    // Out of range, the edits are corrected and nothing is lost.
    picker->findControl(QStringLiteral("color_edit_g"))->setText(QStringLiteral("300"));
    picker->dispatchNotify(ui::Notification{QStringLiteral("killfocus"), picker->findControl(QStringLiteral("color_edit_g"))});
    EXPECT_EQ(picker->currentColour(), 0xFFFFFF80u);
    EXPECT_EQ(picker->findControl(QStringLiteral("color_edit_g"))->text(), QStringLiteral("255"));
}

// Tab goes through red, green and blue in reading order and, past the window's buttons, comes
// round to red again.
TEST_F(ColourSelectWndTest, TabMovesThroughTheFieldsInReadingOrder)
{
    std::unique_ptr<CColorSelectWnd> picker = openPicker();
    // Keyboard focus only moves in the active window, so the test waits up to 2 s for activation
    // before sending Tab.
    picker->widget()->activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (!picker->widget()->isActiveWindow() && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(picker->widget()->isActiveWindow());
    const auto editorOf = [&](const char* name) {
        return picker->findControl(QString::fromLatin1(name))->widget()->findChild<QLineEdit*>();
    };
    editorOf("color_edit_r")->setFocus(Qt::OtherFocusReason);
    std::vector<QWidget*> fields;
    // The loop stops once red has the focus again, or after 200 presses so a broken cycle cannot
    // hang the test. Only QLineEdit stops are recorded, so the buttons passed over are ignored.
    for (int presses = 0; presses < 200 && (fields.empty() || fields.back() != editorOf("color_edit_r")); ++presses) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &tab);
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) fields.push_back(field);
    }
    EXPECT_EQ(fields, (std::vector<QWidget*>{editorOf("color_edit_g"), editorOf("color_edit_b"), editorOf("color_edit_r")}));
}

TEST_F(ColourSelectWndTest, OkConfirmsTheShownColour)
{
    std::unique_ptr<CColorSelectWnd> picker = openPicker();
    picker->setCurrentColour(0xFF102030u);
    // disableMultiColour is expected to hide the 7color_layout row.
    picker->disableMultiColour();
    EXPECT_FALSE(picker->findControl(QStringLiteral("7color_layout"))->isVisible());
    // The click is queued with a zero-delay timer, so it runs inside runModal's event loop.
    // runModal only returns once a button ends it.
    QTimer::singleShot(0, [&] { click(*picker, QStringLiteral("okbtn")); });
    EXPECT_EQ(picker->runModal(), CColorSelectWnd::kConfirmed);
    EXPECT_EQ(picker->currentColour(), 0xFF102030u);

    QTimer::singleShot(0, [&] { click(*picker, QStringLiteral("laterbtn")); });
    // "laterbtn" closes the modal with 0, not kConfirmed.
    EXPECT_EQ(picker->runModal(), 0);
}

TEST_F(ColourSelectWndTest, WithoutAPaletteOkHasNothingToConfirm)
{
    // A throwaway skin whose picker window has only an okbtn and no Pallet control.
    QTemporaryDir skin;
    std::ofstream(skin.filePath(QStringLiteral("res.xml")).toStdString()) << "<Resources/>";
    std::ofstream(skin.filePath(QStringLiteral("PalletDialog.xml")).toStdString())
        << R"(<Window size="800,572"><VerticalLayout><Button name="okbtn"/></VerticalLayout></Window>)";
    ASSERT_TRUE(ui::SkinResources::instance().setFolder(skin.path()).ok());
    CColorSelectWnd picker(paletteFile());
    // A dpi the windows do not take is replaced by 96.
    ASSERT_TRUE(picker.create(nullptr, 100).ok());
    EXPECT_EQ(picker.dpi(), 96);
    picker.setCurrentColour(0xFF00FF00u);
    QTimer::singleShot(0, [&] { click(picker, QStringLiteral("okbtn")); });
    EXPECT_EQ(picker.runModal(), CColorSelectWnd::kNothingToConfirm);
}

}  // namespace
}  // namespace norvane::test
