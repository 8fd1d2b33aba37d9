#include "shell/function_page_tabs.h"

#include "models/movantis_usb_device.h"

#include <array>

namespace norvane {
namespace {

// In page-type order: the tab at index i shows page type i + 1.
constexpr std::array<const char16_t*, 8> kFunctionTabs = {
    u"deng_Op_tab", u"key_Op_tab", u"macro_Op_tab", u"system_Op_tab",
    u"cursor_Op_tab", u"6533_voice_Op_tab", u"magic_Op_tab", u"Virtual7.1_Op_tab",
};

}  // namespace

void addFunctionPageTabRoutes(NotificationRouter& router, std::function<CMovantisUSBDevice*()> activeDevice)
{
    for (size_t index = 0; index < kFunctionTabs.size(); ++index) {
        const int pageType = static_cast<int>(index) + 1;
        router.options.addName(QString::fromUtf16(kFunctionTabs[index]),
                               [activeDevice, pageType](const ui::Notification& notification, int) {
                                   // Only a tab that became selected shows its page.
                                   if (notification.wParam == 0) return;
                                   if (CMovantisUSBDevice* device = activeDevice()) device->ShowFunctionPage(pageType);
                               });
    }
}

}  // namespace norvane
