#pragma once

#include <string>
#include <string_view>

namespace norvane {

// A new id for a profile or macro record: the local time as
// year_month_day_hour_minute_second_millisecond ("2019_03_05_14_22_07_123"). The id names the
// record's file, so ids made by this process are strictly increasing in time: a call within the
// same millisecond as the previous one (or after the clock went back) takes the millisecond after
// the previous id. Safe to call from any thread.
std::string newRecordId();

// True for an id read from a file that may name a file directly in its folder (id + extension):
// not empty, no "/", no NUL, no "..", and not starting with "." (which would hide it or lead out
// of the folder). Profile ids, macro ids and light effect ids are all checked with it.
bool isUsableRecordId(std::string_view id);

}  // namespace norvane
