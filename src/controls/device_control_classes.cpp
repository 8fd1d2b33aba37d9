#include "controls/device_control_classes.h"

#include "controls/device_key_button_ui.h"
#include "controls/device_option_ui.h"
#include "controls/mp_device_power_ui.h"
#include "controls/select_panel_ui.h"
#include "ui/control_factory.h"

#include <memory>

namespace norvane {
namespace {

template <class ControlClass>
void registerClass(const QString& className)
{
    ui::ControlFactory::instance().registerClass(className, [] { return std::make_unique<ControlClass>(); });
}

}  // namespace

void registerDeviceControlClasses()
{
    registerClass<CDeviceKeyButtonUI>(QStringLiteral("DeviceKeyButton"));
    registerClass<CSelectPanelUI>(QStringLiteral("SelectPanel"));
    registerClass<CDeviceOptionUI>(QStringLiteral("DeviceOption"));
    registerClass<CDeviceSynchroCheckUI>(QStringLiteral("DeviceSynchroCheck"));
    registerClass<CMpDevicePowerUI>(QStringLiteral("MpDevicePower"));
}

}  // namespace norvane
