#pragma once

#include "device_window_test.h"

#include "controls/device_key_button_ui.h"
#include "editors/pages/key_set_control_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/button.h"
#include "ui/combo.h"

#include <array>

namespace norvane::test {

// The main window with the simulated keyboard plugged in by cable and synchronised, its page and
// the page's key editor.
class KeyEditorWindowTest : public DeviceWindowTest {
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        keyboard().plug(sim::Link::Wired);
        ASSERT_TRUE(processEventsUntil([&] {
            return keyboardDevice() != nullptr && window->activeDevice() == keyboardDevice() &&
                   synchronisedOver(*keyboardDevice(), requestsOver(keyboard(), sim::Link::Wired));
        }));
        page = window->deviceList().pageOf(keyboardDevice());
        ASSERT_NE(page, nullptr);
        editor = page->keyEditor();
        ASSERT_NE(editor, nullptr);
    }

    sim::SimulatedKeyboard& keyboard() { return *simulation->keyboard(); }

    // Opens a key in the editor as the user does: the key page's tab, then the key on the picture.
    void openKey(size_t key)
    {
        page->find<ui::Button>(QStringLiteral("key_Op_tab"))->activate();
        page->keyButton(key)->activate();
    }
    // Chooses the function of a category in the editor's function list, as the user does.
    void chooseFunction(int category)
    {
        auto* functions = editor->find<ui::Combo>(QStringLiteral("keyset_function_combo"));
        for (int item = 0; item < functions->count(); ++item) {
            if (functions->itemUserData(item).toInt() == category) functions->selectItem(item);
        }
    }
    // What the keyboard's key table holds at the key's position.
    std::array<uint8_t, 3> keyboardCodeOf(size_t key)
    {
        const size_t position = keyboardDevice()->KeyMaps().keyIndex[key];
        return keyboard().withMemory([position](sim::KeyboardMemory& memory) {
            return std::array<uint8_t, 3>{memory.keyTable[3 * position], memory.keyTable[3 * position + 1],
                                          memory.keyTable[3 * position + 2]};
        });
    }

    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{false, false});
    CDevicePageUI* page = nullptr;
    CKeySetControlUI* editor = nullptr;
};

}  // namespace norvane::test
