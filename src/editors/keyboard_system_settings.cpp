/*
 * Maps stored system-setting values to the options shown and writes one changed control into a
 * copy of SystemStages.
 */
#include "editors/keyboard_system_settings.h"

namespace norvane {

int shownSystemOption(int storedValue)
{
    // Stored -1 or 7 both show option 0.
    return storedValue >= 0 && storedValue < kSystemOptionCount ? storedValue : 0;
}

int repeatDelayMs(int storedValue)
{
    // Stored 2 gives (2 + 1) × 250 = 750 ms; an out-of-range value gives 250 ms.
    return (shownSystemOption(storedValue) + 1) * kRepeatDelayStepMs;
}

SystemStages withSystemSetting(SystemStages stages, SystemSetting setting, std::uint16_t value)
{
    // A flag value of 5 stores 1.
    const std::uint16_t flag = value != 0 ? 1 : 0;
    switch (setting) {
    case SystemSetting::PollingRate:
        stages.pollingRate = value;
        break;
    case SystemSetting::RepeatDelay:
        stages.repeatDelay = value;
        break;
    case SystemSetting::RepeatRate:
        stages.repeat = value;
        break;
    case SystemSetting::Key6Flag:
        stages.key6Flag = flag;
        break;
    case SystemSetting::WFlag:
        stages.wFlag = flag;
        break;
    case SystemSetting::WinFlag:
        stages.winFlag = flag;
        break;
    }
    return stages;
}

}  // namespace norvane
