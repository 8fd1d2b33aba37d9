#pragma once

#include "device_window_test.h"
#include "prompt_answers.h"
#include "profiles/json_file.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/button.h"
#include "ui/combo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace norvane::test {

// The main window on the shipped skins with the simulated keyboard connected by cable and
// synchronised, its trace cleared; the user's answers to message boxes and file dialogs come from
// `answers`.
class ConnectedKeyboardTest : public DeviceWindowTest {
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        ASSERT_NE(keyboardDevice(), nullptr);
        ASSERT_TRUE(processEventsUntil([&] {
            return connectedItems() == 1 && synchronisedOver(*keyboardDevice(), requestsOver(keyboard(), sim::Link::Wired));
        }));
        keyboard().clearTrace();
    }

    sim::SimulatedKeyboard& keyboard() { return *simulation->keyboard(); }
    CDevicePageUI& page() const { return *window->deviceList().pageOf(keyboardDevice()); }
    CDeviceProfileUI& profiles() const { return *page().profileControl(); }
    ui::Combo& profileCombo() const { return *page().find<ui::Combo>(QStringLiteral("device_profile_combo")); }

    // A click on a button or option of the keyboard page, as the user makes it.
    void click(const char* name) const
    {
        auto* button = page().find<ui::Button>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->activate();
    }

    // The profile names the drop-down shows, in order.
    std::vector<std::string> shownNames() const
    {
        std::vector<std::string> names;
        for (int index = 0; index < profileCombo().count(); ++index) names.push_back(profileCombo().itemText(index).toStdString());
        return names;
    }

    // How many requests of the command went to the keyboard since the trace was cleared.
    size_t requestCount(CommandCode code)
    {
        const std::vector<uint8_t> codes = requestsOver(keyboard(), sim::Link::Wired);
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), static_cast<uint8_t>(code)));
    }

    // The keyboard section of the current profile file.
    Json::Value storedKeyboardSection() const { return readjsonFile(keyboardDevice()->ProfilePath())["Device"][0]; }

    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
    PromptAnswers answers;
};

}  // namespace norvane::test
