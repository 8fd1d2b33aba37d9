#pragma once

#include "models/device_type_tables.h"
#include "models/movantis_usb_device.h"
#include "shell/device_pages/device_model_pages.h"
#include "shell/device_pages/device_page_ui.h"
#include "sim/simulated_keyboard.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <stdexcept>

namespace norvane::test {

inline const QString kShippedSkin = QStringLiteral(NORVANE_SOURCE_DIR "/skin");
// The program folder of the build, which holds the generated DefaultData/keyboard.Json.
inline const std::string kProgramFolder = NORVANE_RUNTIME_DIR "/";

struct PostedMessage {
    int message;
    intptr_t wParam;
    intptr_t lParam;
};

// The main window's skin without the main window's logic: it only keeps the messages it gets.
class HostWindow : public ui::Window {
public:
    std::vector<PostedMessage> messages;

protected:
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override
    {
        messages.push_back({message, wParam, lParam});
        handled = true;
        return 0;
    }
};

// The shipped skins, 96 dpi, English texts, the main window's skin in a window, and a fresh user
// data folder. createPages builds a device model's pages as the main window does.
class DevicePagesTest : public ::testing::Test {
protected:
    static constexpr size_t kMouseRow = 0;
    static constexpr size_t kKeyboardRow = 1;
    static constexpr size_t kMousePadRow = 2;
    static constexpr size_t kHeadsetRow = 3;

    void SetUp() override
    {
        ASSERT_TRUE(ui::SkinResources::instance().setFolder(kShippedSkin).ok());
        ui::LanguageManager::instance().clear();
        ASSERT_TRUE(ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml")).ok());
        ui::Window::setGlobalDpi(96);
        registerDevicePageClasses();
        ASSERT_TRUE(window.create(QStringLiteral("XML_MAIN")).ok());
        window.resize(QSize(1000, 640));
        ASSERT_TRUE(userData.isValid());
    }

    void TearDown() override
    {
        for (DeviceModelPages& pages : created) removeModelPages(window, pages);
        QCoreApplication::processEvents();
    }

    DeviceFolders folders() const { return DeviceFolders{userData.path().toStdString() + "/", kProgramFolder}; }

    // The pages of a model, for an arrival on the slot of its own row.
    DeviceModelPages& createPages(size_t row)
    {
        InterfaceSlot slot;
        slot.vendorId = kDeviceTypeTable[row].vendorId;
        slot.productId = kDeviceTypeTable[row].productId;
        slot.kind = kDeviceTypeTable[row].kind;
        ui::SkinResult result;
        std::optional<DeviceModelPages> pages = createModelPages(window, row, slot, keyboard, folders(), &result);
        EXPECT_TRUE(result.ok()) << result.describe().toStdString();
        if (!pages) throw std::runtime_error("the pages were not made");
        created.push_back(std::move(*pages));
        return created.back();
    }

    static void pump(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    QTemporaryDir userData;
    sim::SimulatedKeyboard keyboard;
    HostWindow window;
    std::list<DeviceModelPages> created;
};

}  // namespace norvane::test
