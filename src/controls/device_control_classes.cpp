/*
 * Ties skin class names to control types. Each registration stores a factory function that makes a
 * new default-constructed instance of the type whenever a skin names that class. The device
 * controls and the skin-only controls are registered by separate entry points, so each group can
 * be registered on its own.
 */
#include "controls/device_control_classes.h"

#include "controls/audio_record_ui.h"
#include "controls/circle_progress_ui.h"
#include "controls/combo_edit_container_element_ui.h"
#include "controls/device_key_button_ui.h"
#include "controls/device_option_ui.h"
#include "controls/hand_img_button_ui.h"
#include "controls/hand_img_select_button_ui.h"
#include "controls/mp_device_power_ui.h"
#include "controls/redio_macro_button_ui.h"
#include "controls/select_panel_ui.h"
#include "ui/control_factory.h"

#include <memory>

namespace norvane {
namespace {

template <class ControlClass>
void registerClass(const QString& className)
{
    // The lambda captures nothing; the class is fixed by the template argument, so each call of
    // the factory yields a fresh object of that type.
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

void registerSkinControlClasses()
{
    registerClass<CCircleProgressUI>(QStringLiteral("CircleProgress"));
    registerClass<CAudioRecordUI>(QStringLiteral("AudioRecord"));
    registerClass<CHandImgButtonUI>(QStringLiteral("HandImgButton"));
    registerClass<CHandImgSelectButtonUI>(QStringLiteral("HandImgSelectButton"));
    registerClass<CRedioMacroButtonUI>(QStringLiteral("RedioMacroButton"));
    registerClass<CComboEditContainerElementUI>(QStringLiteral("ComboEditContainerElement"));
}

}  // namespace norvane
