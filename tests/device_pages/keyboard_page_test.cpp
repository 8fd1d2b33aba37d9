#include "device_pages_test_support.h"

#include "controls/device_key_button_ui.h"
#include "controls/device_window_messages.h"
#include "controls/select_panel_ui.h"
#include "models/colour_frame.h"
#include "models/key_marks.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/page/device_profile_ui.h"
#include "profiles/profile_list.h"
#include "ui/button.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace norvane::test {
namespace {

class KeyboardPageTest : public DevicePagesTest {
protected:
    void SetUp() override
    {
        DevicePagesTest::SetUp();
        DeviceModelPages& pages = createPages(kKeyboardRow);
        page = pages.devicePage;
        device = static_cast<CMovantisKeyboardDevice*>(pages.device.get());
        window.show();
        // The page is shown as the main window shows a connected device's page.
        window.find<ui::Container>(QStringLiteral("No_device_Link"))->setVisible(false);
        pump(20);
    }

    size_t control(size_t keyNumber) { return *device->KeyButtonControl(keyNumber); }
    CDeviceKeyButtonUI& button(size_t keyNumber) { return *page->keyButton(keyNumber); }
    int functionTab() { return page->find<ui::TabLayout>(QStringLiteral("device_function_switch"))->currentIndex(); }
    int keyFunctionTab() { return page->find<ui::TabLayout>(QStringLiteral("device_key_function_switch"))->currentIndex(); }

    // A key list with every key at its default, except those given, which get another code.
    static std::vector<KeyEntry> keyList(std::initializer_list<size_t> changed)
    {
        std::vector<KeyEntry> keys(126);
        for (size_t key : changed) keys[key].assignment.code2 = 0x04;
        return keys;
    }

    CDevicePageUI* page = nullptr;
    CMovantisKeyboardDevice* device = nullptr;
};

TEST_F(KeyboardPageTest, MarksAreSetAndReadThroughThePage)
{
    const KeyButtonMarks marks[] = {kMarkedKey, kUnmarkedKey, KeyButtonMarks{false, false}, KeyButtonMarks{true, true}};
    for (const KeyButtonMarks& mark : marks) {
        page->setKeyButtonMarks(control(64), mark);
        EXPECT_EQ(page->keyButtonMarks(control(64)), mark);
        EXPECT_EQ(button(64).unsetImageHidden(), mark.unsetImageHidden ? 1 : 0);
        EXPECT_EQ(button(64).keyFlag(), mark.keyFlag ? 1 : 0);
    }
    EXPECT_EQ(page->keyButtonMarks(10000), kUnmarkedKey);
}

TEST_F(KeyboardPageTest, RebuiltKeyPageMarksTheChangedKeysOfEachLayer)
{
    page->setKeyButtonMarks(control(0), kMarkedKey);
    page->rebuildKeyPage(keyList({64, 65}), keyList({65, 120}));
    EXPECT_EQ(page->keyButtonMarks(control(0)), kUnmarkedKey);
    EXPECT_EQ(page->keyButtonMarks(control(64)), kMarkedKey);
    EXPECT_EQ(page->keyButtonMarks(control(65)), kMarkedKey);
    EXPECT_EQ(button(64).setImageHidden(), 1);
    EXPECT_EQ(button(65).setImageHidden(), 0);
    EXPECT_EQ(button(120).setImageHidden(), 0);
    EXPECT_EQ(page->keyButtonMarks(control(120)), kUnmarkedKey);
    // Key numbers beyond the key lists are never marked.
    EXPECT_EQ(page->keyButtonMarks(control(130)), kUnmarkedKey);
}

TEST_F(KeyboardPageTest, SelectingAKeyMarksItAndOpensTheKeyEditor)
{
    device->SetKeyList(keyList({65}));
    device->SelectKey(64);
    EXPECT_EQ(page->keyButtonMarks(control(64)), kMarkedKey);
    EXPECT_FALSE(page->findControl(QStringLiteral("key_select_hint"))->isVisible());
    EXPECT_TRUE(page->findControl(QStringLiteral("KeySetControlItem"))->isVisible());

    // Selecting another key takes the mark off the unchanged one.
    device->SelectKey(66);
    EXPECT_EQ(page->keyButtonMarks(control(64)), kUnmarkedKey);
    EXPECT_EQ(page->keyButtonMarks(control(66)), kMarkedKey);
}

TEST_F(KeyboardPageTest, FunctionPagesSelectTheirTabsAndTheFnKey)
{
    struct Case {
        int pageType;
        int functionTab;
        int keyTab;
        bool fnEnabled;
    };
    const Case cases[] = {
        {2, 0, 1, false}, {1, 0, 0, true}, {3, 1, 0, true}, {4, 3, 0, true}, {5, 2, 0, true}, {6, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page type " << c.pageType);
        device->ShowFunctionPage(c.pageType);
        EXPECT_EQ(functionTab(), c.functionTab);
        EXPECT_EQ(keyFunctionTab(), c.keyTab);
        EXPECT_EQ(button(CMovantisKeyboardDevice::kFnKeyNumber).isEnabled(), c.fnEnabled);
    }
}

// The page's buttons and tabs are reached with Tab in the order of the skin; the keyboard
// picture's hundred keys are not, so that Tab does not have to cross them.
TEST_F(KeyboardPageTest, TabReachesThePageButtonsButNotTheKeys)
{
    window.widget()->activateWindow();
    window.widget()->setFocus(Qt::OtherFocusReason);
    pump(20);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    std::vector<ui::Control*> walked;
    for (int presses = 0; presses < 60; ++presses) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        window.root()->forEach([&walked](ui::Control& control) {
            if (control.widget() != nullptr && control.widget() == QApplication::focusWidget()) walked.push_back(&control);
        });
    }
    ASSERT_FALSE(walked.empty());
    size_t buttons = 0;
    for (ui::Control* control : walked) {
        EXPECT_EQ(dynamic_cast<CDeviceKeyButtonUI*>(control), nullptr) << control->name().toStdString();
        if (dynamic_cast<ui::Button*>(control) != nullptr) ++buttons;
    }
    EXPECT_GT(buttons, 5u);
    // One round, up to where Tab comes back to the first stop, follows the order of the skin.
    std::vector<ui::Control*> skinOrder;
    window.root()->forEach([&skinOrder](ui::Control& control) { skinOrder.push_back(&control); });
    const auto place = [&skinOrder](ui::Control* control) { return std::find(skinOrder.begin(), skinOrder.end(), control); };
    const auto roundEnd = std::find(walked.begin() + 1, walked.end(), walked.front());
    for (auto stop = walked.begin() + 1; stop != roundEnd; ++stop) {
        EXPECT_LT(place(*(stop - 1)), place(*stop)) << (*stop)->name().toStdString();
    }
}

TEST_F(KeyboardPageTest, FrameShowsOnTheVisibleKeysOfTheKeyPage)
{
    device->SetKeyColour(64, packFrameColour({0x10, 0x20, 0x30, 0x80}));
    device->SetKeyColour(102, packFrameColour({0xFF, 0, 0, 0xFF}));
    device->RenderFrame();
    EXPECT_TRUE(page->isLightControlVisible(control(64)));
    // The shipped picture is drawn by its panel, all keys together.
    pump(50);
    EXPECT_TRUE(page->find<CSelectPanelUI>(QStringLiteral("device_key_light"))->drawsKeysTogether());
    EXPECT_EQ(button(64).lightColour(), 0x102030u);
    EXPECT_EQ(button(64).lightAlpha(), 0x80);
    // A key this keyboard has no cap for stays dark.
    EXPECT_FALSE(page->isLightControlVisible(control(102)));
    EXPECT_EQ(button(102).lightAlpha(), 0);

    // On the macro page the picture is not shown, so it is not lit.
    device->ShowFunctionPage(3);
    device->RenderFrame();
    EXPECT_FALSE(page->isLightControlVisible(control(64)));
    EXPECT_EQ(button(64).lightAlpha(), 0);
}

TEST_F(KeyboardPageTest, ShowingOrHidingTheKeysTellsTheDevice)
{
    int changes = 0;
    page->setLightVisibilityHandler([&changes] { ++changes; });
    const auto changed = [&](const std::function<void()>& step) {
        changes = 0;
        step();
        pump(20);
        return changes > 0;
    };
    EXPECT_TRUE(changed([this] { page->selectFunctionTab(1); }));
    EXPECT_TRUE(changed([this] { page->selectFunctionTab(0); }));
    EXPECT_TRUE(changed([this] { page->setVisible(false); }));
    EXPECT_TRUE(changed([this] { page->setVisible(true); }));
    EXPECT_TRUE(changed([this] { window.hide(); }));
    EXPECT_TRUE(changed([this] { window.show(); }));
    // What leaves the keys as they are says nothing.
    EXPECT_FALSE(changed([this] { page->selectKeyFunctionTab(1); }));
    page->setLightVisibilityHandler({});
    EXPECT_FALSE(changed([this] { page->selectFunctionTab(1); }));
}

TEST_F(KeyboardPageTest, ReloadFollowsTheSelectionInTheListFile)
{
    CDeviceProfileUI& control = *page->profileControl();
    const ProfileList& shown = control.list();
    const std::string first = shown.currentProfileId();
    ASSERT_TRUE(control.addProfile());
    // Another copy of the list (as after the keyboard switched profiles) selects the new one.
    ProfileList other;
    other.setDeviceKind(DeviceKind::Keyboard);
    other.setPaths(shown.dataFolder(), shown.defaultProfilePath());
    other.initList();
    ASSERT_TRUE(other.selectProfile(1));

    const std::string reloaded = page->reloadCurrentProfile();
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded, other.currentProfileId());
}

TEST_F(KeyboardPageTest, PageValueGoesToTheWindow)
{
    page->sendPageValue(7);
    pump(20);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.back().message, WM_DEVICE_PAGE_VALUE_MSG);
    EXPECT_EQ(window.messages.back().wParam, 7);
}

}  // namespace
}  // namespace norvane::test
