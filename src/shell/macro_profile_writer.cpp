/*
 * Writes the macros that the device's keys use, then its current keys, and shows a notice through
 * the main window when the macros do not fit or their write fails.
 */
#include "shell/macro_profile_writer.h"

#include "models/movantis_usb_device.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "ui/language_manager.h"

namespace norvane {

bool writeMacroProfileToDevice(CMovantisUSBDevice& device, CMainWnd& window)
{
    const int result = device.WriteMacros(device.CollectMacroList());
    if (result > 0) {
        // The count is put in place of "%d" in the resolved text, so a result of 12 shows 12.
        const QString text =
            ui::LanguageManager::instance().resolve(QStringLiteral("message_text_16")).replace(QStringLiteral("%d"), QString::number(result));
        CMsgWnd::showMessage(&window, QString(), text, window.displayDpi(), false, CMsgWnd::kNotice);
        return false;
    }
    if (result == -1) {
        CMsgWnd::showMessage(&window, QString(), QStringLiteral("message_text_7"), window.displayDpi(), true, CMsgWnd::kNotice);
    }
    device.WriteCurrentKeys(0);
    return true;
}

}  // namespace norvane
