#pragma once

#include <QString>

namespace norvane {

// What a device selector item shows for a device kind: its picture in the normal and the selected
// state, the same pair while the device follows the shared lighting effect, and the language key
// of its name.
struct DeviceOptionPictures {
    QString normal;
    QString selected;
    QString synchroNormal;
    QString synchroSelected;
    QString nameKey;
};

// Kinds 1 keyboard, 2 mouse, 3 mouse pad (sub-kind 0 hard, 1 soft), 4 and 7 headset, 5 hub; any
// other kind or mouse-pad sub-kind shows the unknown device.
DeviceOptionPictures deviceOptionPictures(int kind, int subKind);

}  // namespace norvane
