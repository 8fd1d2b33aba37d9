#pragma once

#include "device_window_test.h"

#include "device/macro_image.h"
#include "editors/macro_page/macro_control_ui.h"
#include "editors/macro_store.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/button.h"
#include "ui/list.h"

#include <string>
#include <vector>

namespace norvane::test {

inline MacroEvent keyEvent(int usage, bool down, uint16_t delay)
{
    return MacroEvent{MacroEventType::Key, usage, down, delay};
}

// The real main window with the simulated keyboard on its cable, synchronised and showing its
// macro page.
class MacroPageTest : public DeviceWindowTest {
protected:
    void openMacroPage()
    {
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        ASSERT_TRUE(processEventsUntil([&] {
            return connectedItems() == 1 && synchronisedOver(*keyboardDevice(), requestsOver(keyboard(), sim::Link::Wired));
        }, 5000));
        page()->profileControl()->selectTab(3);
        page()->selectFunctionTab(1);
        ASSERT_NE(editor(), nullptr);
    }

    sim::SimulatedKeyboard& keyboard() { return *simulation->keyboard(); }
    CDevicePageUI* page() const { return window->deviceList().pageOf(keyboardDevice()); }
    CMacroControlUI* editor() const { return window->macroEditors().activeEditor(); }

    // Gives the keyboard these macros (names and events) and shows them on the page.
    void createMacros(const std::vector<std::pair<std::string, std::vector<MacroEvent>>>& macros)
    {
        MacroStore store(keyboardDevice()->DataFolder());
        store.loadList();
        for (const auto& [name, events] : macros) {
            store.addMacro();
            store.renameMacro(store.entries().size() - 1, name);
            store.saveEvents(store.entries().size() - 1, events);
        }
        editor()->openMacroFolder(keyboardDevice()->DataFolder());
        keyboardDevice()->LoadLibraries();
    }

    void selectMacro(int index)
    {
        editor()->find<ui::List>(QStringLiteral("macro_name_list"))->selectItem(index);
        ASSERT_EQ(editor()->selectedMacro(), static_cast<std::size_t>(index));
    }

    // A click on a control of the macro page, as the user makes it: through the window's routing.
    void click(const QString& name)
    {
        auto* button = editor()->find<ui::Button>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->activate();
    }

    std::vector<MacroEvent> savedEvents(std::size_t index) const
    {
        MacroStore store(keyboardDevice()->DataFolder());
        store.loadList();
        return store.loadEvents(index);
    }

    // The keyboard's macro memory starts with the image of these macros.
    ::testing::AssertionResult macroMemoryHolds(const MacroImageList& macros)
    {
        const std::vector<uint8_t> image = buildMacroImage(macros);
        const auto memory = keyboard().withMemory([](sim::KeyboardMemory& memory) { return memory.macros; });
        if (image.empty() || image.size() > memory.size()) return ::testing::AssertionFailure() << "no image to compare";
        if (!std::equal(image.begin(), image.end(), memory.begin())) {
            return ::testing::AssertionFailure() << "the macro memory does not start with the image";
        }
        return ::testing::AssertionSuccess();
    }

    // The code the keyboard performs for key number n.
    KeyCode keyTableCode(std::size_t keyNumber)
    {
        const uint8_t position = keyboardDevice()->KeyMaps().keyIndex[keyNumber];
        const auto table = keyboard().withMemory([](sim::KeyboardMemory& memory) { return memory.keyTable; });
        return KeyCode{table[position * 3u], table[position * 3u + 1], table[position * 3u + 2]};
    }

    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
};

}  // namespace norvane::test
