#pragma once

namespace norvane {

class CMainWnd;
class CMovantisUSBDevice;

// Writes the device's current profile to the device: first the macros its keys use, into the
// device's macro memory, then its key table. Macros that do not fit stop it before the keys, and
// the user is told how many events to remove ("message_text_16"); a failed macro write is told
// ("message_text_7") and the keys are still written. False when it stopped before the keys.
//
// This is what the main window's writeProfileToDevice does; the macro editor uses it after a
// macro that keys used was deleted. Once the main window has writeProfileToDevice, this is to
// call it instead.
bool writeMacroProfileToDevice(CMovantisUSBDevice& device, CMainWnd& window);

}  // namespace norvane
