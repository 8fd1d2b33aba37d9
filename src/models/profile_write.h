#pragma once

#include <string>

namespace norvane {

class CMovantisUSBDevice;

// What writing a profile's macros and keys to the device came to.
struct ProfileWriteOutcome {
    enum class Macros {
        Written,     // written, or none used
        Failed,      // the macro image could not be made or sent; the keys were written all the same
        DoNotFit,    // the image is larger than the device holds: nothing was sent, the keys neither
    };
    Macros macros = Macros::Written;
    // With DoNotFit: the number of macro events to remove.
    int eventsToRemove = 0;
    // The key table write's result (1 written); 0 when the keys were not written.
    int keyResult = 0;

    bool keysWritten() const { return macros != Macros::DoNotFit; }
};

// Writes the macros the profile's keys use to the device, then its key table: the routine shared
// by the profile switch, the device reset and saving a profile after key edits. A macro image too
// large for the device stops before the key table; a failed macro write does not.
ProfileWriteOutcome writeProfileToDevice(CMovantisUSBDevice& device);

// The device's part of a profile switch, once the profile list has selected the profile: the
// device loads the profile with this id, gives up macro assignments that name no macro, shows
// it, takes its settings to the device and writes it (writeProfileToDevice).
ProfileWriteOutcome switchDeviceProfile(CMovantisUSBDevice& device, const std::string& profileId);

}  // namespace norvane
