#include "device/supported_interface_table.h"

namespace norvane {

const SupportedInterfaceTable& supportedInterfaceTable()
{
    using K = DeviceKind;
    using R = InterfaceRole;
    // Every device of vendor 0x320F speaks commands on collection 4 of interface 1 and sends
    // events on collection 3; the headset takes commands on the consumer collection of interface 3.
    static const SupportedInterfaceTable table = {{
        // vid     pid    mi col kind                 role        conn   page    usage  partner row
        {0x320F, 0x5055, 1, 4, K::Keyboard,         R::Command, false, 0xFF1C, 0x92, true,  2, {}},
        {0x320F, 0x5055, 1, 3, K::Keyboard,         R::Event,   false, 0x000C, 0x01, true,  3, {}},
        {0x320F, 0x50EC, 1, 4, K::KeyboardReceiver, R::Command, false, 0xFF1C, 0x92, true,  0, {}},
        {0x320F, 0x50EC, 1, 3, K::KeyboardReceiver, R::Event,   false, 0x000C, 0x01, true,  1, {}},
        {0x320F, 0x50EF, 1, 4, K::Mouse,            R::Command, false, 0xFF1C, 0x92, true,  6, {}},
        {0x320F, 0x50EF, 1, 3, K::Mouse,            R::Event,   false, 0x000C, 0x01, true,  7, {}},
        {0x320F, 0x221D, 1, 4, K::MouseReceiver,    R::Command, false, 0xFF1C, 0x92, true,  4, {}},
        {0x320F, 0x221D, 1, 3, K::MouseReceiver,    R::Event,   false, 0x000C, 0x01, true,  5, {}},
        {0x320F, 0x1004, 1, 4, K::MousePad,         R::Command, false, 0xFF1C, 0x92, false, 0, {}},
        {0x320F, 0x1004, 1, 3, K::MousePad,         R::Event,   false, 0x000C, 0x01, false, 0, {}},
        {0x0C76, 0x1630, 3, 0, K::Headset,          R::Command, false, 0x000C, 0x01, false, 0, {}},
    }};
    return table;
}

}  // namespace norvane
