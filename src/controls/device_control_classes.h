#pragma once

namespace norvane {

// Registers the device controls with the control factory under their skin class names:
// "DeviceKeyButton", "SelectPanel", "DeviceOption", "DeviceSynchroCheck" and "MpDevicePower".
// Registering again changes nothing.
void registerDeviceControlClasses();

// Registers the controls that only skins place: "CircleProgress", "AudioRecord", "HandImgButton",
// "HandImgSelectButton", "RedioMacroButton" and "ComboEditContainerElement". Registering again
// changes nothing.
void registerSkinControlClasses();

}  // namespace norvane
