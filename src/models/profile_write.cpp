/*
 * Orders the device calls that put a profile onto the keyboard. The macro write's result decides
 * whether the key table is written. A profile switch first points the device at the profile, loads
 * it and prepares it, then runs the same write.
 */
#include "models/profile_write.h"

#include "models/movantis_keyboard_device.h"

namespace norvane {

ProfileWriteOutcome writeProfileToDevice(CMovantisUSBDevice& device)
{
    ProfileWriteOutcome outcome;
    const int result = device.WriteMacros(device.CollectMacroList());
    // A positive result is the number of macro events over the limit; the key table is left
    // untouched and keyResult stays 0.
    if (result > 0) {
        outcome.macros = ProfileWriteOutcome::Macros::DoNotFit;
        outcome.eventsToRemove = result;
        return outcome;
    }
    if (result < 0) outcome.macros = ProfileWriteOutcome::Macros::Failed;
    outcome.keyResult = device.WriteCurrentKeys(0);
    return outcome;
}

ProfileWriteOutcome switchDeviceProfile(CMovantisUSBDevice& device, const std::string& profileId)
{
    // Only keyboard devices take a profile path; other devices load without one.
    if (auto* keyboard = dynamic_cast<CMovantisKeyboardDevice*>(&device)) keyboard->SetProfilePath(profileId);
    device.LoadProfile();
    device.RepairMacroAssignments();
    device.RefreshPage();
    device.WriteSettings(0, 0);
    return writeProfileToDevice(device);
}

}  // namespace norvane
