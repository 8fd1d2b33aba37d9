/*
 * Pushes a LightInfo to the device in a fixed order: unpause, store, save profile, write, apply.
 */
#include "models/light_settings_write.h"

#include "models/movantis_usb_device.h"

namespace norvane {

int storeAndWriteLightSettings(CMovantisUSBDevice& device, const LightInfo& light)
{
    device.commandChannel().setLightingPaused(false);
    device.SetLightSettings(light);
    device.SaveProfile();
    // The result is taken before ApplyLightSettings, so it reports only the write.
    const int result = device.WriteSettings(0, 0);
    device.ApplyLightSettings();
    return result;
}

}  // namespace norvane
