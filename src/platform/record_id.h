#pragma once

#include <string>

namespace norvane {

// A new id for a profile or macro record: the local time as
// year_month_day_hour_minute_second_millisecond ("2019_03_05_14_22_07_123"). The id names the
// record's file, so ids made by this process are strictly increasing in time: a call within the
// same millisecond as the previous one (or after the clock went back) takes the millisecond after
// the previous id. Safe to call from any thread.
std::string newRecordId();

}  // namespace norvane
