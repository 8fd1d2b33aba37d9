#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/hid_report_descriptor.h"

namespace norvane {

// Status codes of the report decoding, with the numeric values of the HIDP_STATUS_ codes that
// HID parsers commonly report, so that logs and callers compare the same numbers.
inline constexpr uint32_t HIDP_STATUS_SUCCESS = 0x00110000;
inline constexpr uint32_t HIDP_STATUS_NULL = 0x80110001;
inline constexpr uint32_t HIDP_STATUS_INVALID_REPORT_LENGTH = 0xC0110003;
inline constexpr uint32_t HIDP_STATUS_USAGE_NOT_FOUND = 0xC0110004;
inline constexpr uint32_t HIDP_STATUS_VALUE_OUT_OF_RANGE = 0xC0110005;
inline constexpr uint32_t HIDP_STATUS_BAD_LOG_PHY_VALUES = 0xC0110006;
inline constexpr uint32_t HIDP_STATUS_BUFFER_TOO_SMALL = 0xC0110007;
inline constexpr uint32_t HIDP_STATUS_INCOMPATIBLE_REPORT_ID = 0xC011000A;

// One decoded element of an input report: a run of buttons or one value.
struct HidReportItem {
    bool isButton = false;
    uint8_t reportId = 0;
    uint16_t usagePage = 0;
    uint32_t status = HIDP_STATUS_SUCCESS;
    bool isSet = false;

    // Button item: the usages that are on, within lowestUsage..highestUsage, 0 after the last.
    uint16_t lowestUsage = 0;
    uint16_t highestUsage = 0;
    uint32_t maxUsageListLength = 0;
    std::vector<uint16_t> usages;

    // Value item.
    uint16_t usage = 0;
    uint32_t value = 0;
    int32_t scaledValue = 0;
};

// The input items of a collection: one button item per button capability, then one value item
// per usage of every value capability.
std::vector<HidReportItem> buildInputItems(const HidCollection& collection);

// How many usages of the page (0: any page) one input report of the collection can hold.
uint32_t maxInputUsageListLength(const HidCollection& collection, uint16_t usagePage);

// The buttons of the page that are on in the report (report id in byte 0). usages is filled up
// to its size; usageCount receives how many were found.
uint32_t getInputUsages(const HidCollection& collection, uint16_t usagePage, std::vector<uint16_t>& usages,
                        uint32_t& usageCount, const uint8_t* report, size_t length);

// The raw field of the value usage (its low 32 bits).
uint32_t getInputUsageValue(const HidCollection& collection, uint16_t usagePage, uint16_t usage, uint32_t& value,
                            const uint8_t* report, size_t length);

// The value usage read as signed when its logical minimum is negative and mapped from the
// logical onto the physical range (the logical range itself when no physical range is given).
uint32_t getInputScaledUsageValue(const HidCollection& collection, uint16_t usagePage, uint16_t usage, int32_t& value,
                                  const uint8_t* report, size_t length);

// Fills the items whose report id is the report's first byte. Stops at the first value that
// cannot be read and returns its status; HIDP_STATUS_SUCCESS otherwise.
uint32_t unpackInputReport(const HidCollection& collection, std::vector<HidReportItem>& items, const uint8_t* report,
                           size_t length);

}  // namespace norvane
