/*
 * Decodes input reports of one parsed collection into lists of pressed buttons and raw and scaled
 * values, returning HIDP_STATUS_ codes. buildInputItems turns the collection's caps into items
 * once. unpackInputReport then fills those items from each report: button items through
 * getInputUsages, and value items through getInputUsageValue followed by getInputScaledUsageValue.
 * Every getter first checks the report against the collection's input report length and picks caps
 * by the report id in byte 0. All field reads go through readBits, which reads bits past the
 * report's end as 0.
 */
#include "device/hid_input_report.h"

#include <algorithm>
#include <set>
#include <utility>

namespace norvane {
namespace {

// The low 32 bits of a little-endian bit field; bits beyond the report read as 0.
uint32_t readBits(const uint8_t* report, size_t length, uint32_t bitOffset, uint32_t bitSize)
{
    uint32_t value = 0;
    // A field wider than 32 bits keeps only its first 32 bits, because value has no room for more.
    const uint32_t bits = std::min(bitSize, 32u);
    // Bit i of the field is bit (bitOffset+i)%8 of byte (bitOffset+i)/8. For example, offset 12
    // and size 4 read the high nibble of byte 1. The 64-bit position keeps offset plus index from
    // wrapping.
    for (uint32_t i = 0; i < bits; ++i) {
        const uint64_t bit = uint64_t(bitOffset) + i;
        const uint64_t byte = bit / 8;
        // Stopping here leaves the remaining high bits 0 instead of reading past the buffer.
        if (byte >= length) break;
        if ((report[byte] >> (bit % 8)) & 1) value |= 1u << i;
    }
    return value;
}

int64_t signExtend(uint32_t raw, uint32_t bitSize)
{
    // A field of 32 bits or more already holds the full int32 pattern.
    if (bitSize >= 32) return static_cast<int32_t>(raw);
    if (bitSize == 0) return 0;
    // Example: bitSize 4 and raw 0xE. Sign bit 0x8 is set, so the result is 14 - 16 = -2.
    const uint32_t signBit = 1u << (bitSize - 1);
    return (raw & signBit) ? int64_t(raw) - (int64_t(1) << bitSize) : int64_t(raw);
}

uint32_t checkReport(const HidCollection& collection, const uint8_t* report, size_t length)
{
    // The collection's input length is the largest over all its report ids, so a shorter report is
    // refused even when its own id needs fewer bytes.
    if (report == nullptr || length == 0 || length < collection.caps.inputReportByteLength)
        return HIDP_STATUS_INVALID_REPORT_LENGTH;
    return HIDP_STATUS_SUCCESS;
}

// Matches page and usage range first. A usage that exists only under other report ids gives
// INCOMPATIBLE_REPORT_ID rather than USAGE_NOT_FOUND. The first cap with the matching id wins.
const HidValueCaps* findValueCap(const HidCollection& collection, uint16_t usagePage, uint16_t usage, uint8_t reportId,
                                 uint32_t& status)
{
    bool usageFound = false;
    for (const HidValueCaps& cap : collection.inputValueCaps) {
        if (cap.usagePage != usagePage || usage < cap.usageMin || usage > cap.usageMax) continue;
        usageFound = true;
        if (cap.reportId == reportId) return &cap;
    }
    status = usageFound ? HIDP_STATUS_INCOMPATIBLE_REPORT_ID : HIDP_STATUS_USAGE_NOT_FOUND;
    return nullptr;
}

// A value usage of a range sits in its own field; a single usage reads the first field.
uint32_t valueField(const HidValueCaps& cap, uint16_t usage, const uint8_t* report, size_t length)
{
    // Example: a range 0x30..0x35 with bitSize 8 at bitOffset 8. Usage 0x32 reads the 8 bits
    // starting at 8 + 2*8 = 24.
    const uint32_t index = cap.isRange ? uint32_t(usage - cap.usageMin) : 0;
    return readBits(report, length, cap.bitOffset + index * cap.bitSize, cap.bitSize);
}

}  // namespace

std::vector<HidReportItem> buildInputItems(const HidCollection& collection)
{
    std::vector<HidReportItem> items;
    for (const HidButtonCaps& cap : collection.inputButtonCaps) {
        HidReportItem item;
        item.isButton = true;
        item.reportId = cap.reportId;
        item.usagePage = cap.usagePage;
        item.lowestUsage = cap.usageMin;
        item.highestUsage = cap.usageMax;
        // The list is sized for every button usage of the page in the whole collection, because
        // getInputUsages gathers the whole page and unpackInputReport filters to this item's range
        // afterwards.
        item.maxUsageListLength = maxInputUsageListLength(collection, cap.usagePage);
        item.usages.assign(item.maxUsageListLength, 0);
        items.push_back(std::move(item));
    }
    for (const HidValueCaps& cap : collection.inputValueCaps) {
        // The uint32_t counter lets a range that ends at 0xFFFF terminate instead of wrapping.
        for (uint32_t usage = cap.usageMin; usage <= cap.usageMax; ++usage) {
            HidReportItem item;
            item.reportId = cap.reportId;
            item.usagePage = cap.usagePage;
            item.usage = static_cast<uint16_t>(usage);
            items.push_back(std::move(item));
        }
    }
    return items;
}

uint32_t maxInputUsageListLength(const HidCollection& collection, uint16_t usagePage)
{
    uint32_t length = 0;
    // The caps of one array share its slots; count them once.
    std::set<std::pair<uint8_t, uint32_t>> arrays;
    for (const HidButtonCaps& cap : collection.inputButtonCaps) {
        if (usagePage != 0 && cap.usagePage != usagePage) continue;
        // The array caps of one main item share reportId and bitOffset, so the set counts that
        // array's reportCount slots once. Each variable cap adds its own fields.
        if (cap.isArray && !arrays.insert({cap.reportId, cap.bitOffset}).second) continue;
        length += cap.reportCount;
    }
    return length;
}

uint32_t getInputUsages(const HidCollection& collection, uint16_t usagePage, std::vector<uint16_t>& usages,
                        uint32_t& usageCount, const uint8_t* report, size_t length)
{
    usageCount = 0;
    const uint32_t status = checkReport(collection, report, length);
    if (status != HIDP_STATUS_SUCCESS) return status;

    // These flags separate the two failures: no cap of the page at all, versus caps of the page
    // only under other report ids.
    bool pageFound = false;
    bool reportFound = false;
    for (const HidButtonCaps& cap : collection.inputButtonCaps) {
        if (cap.usagePage != usagePage) continue;
        pageFound = true;
        if (cap.reportId != report[0]) continue;
        reportFound = true;
        for (uint32_t field = 0; field < cap.reportCount; ++field) {
            const uint32_t raw = readBits(report, length, cap.bitOffset + field * cap.bitSize, cap.bitSize);
            uint32_t usage;
            if (cap.isArray) {
                // An array slot holds an index, with logicalMin naming the cap's first usage.
                // Example: usageMin 4, logicalMin 1, raw 7 gives usage 10. A slot outside the
                // cap's logical range or past its usage count lists nothing, so each cap sharing
                // the slots picks only its own values, and 0 under logicalMin 1 means none.
                const int64_t slot = cap.logicalMin < 0 ? signExtend(raw, cap.bitSize) : int64_t(raw);
                if (slot < cap.logicalMin || slot > cap.logicalMax || slot - cap.logicalMin > cap.usageMax - cap.usageMin)
                    continue;
                usage = cap.usageMin + static_cast<uint32_t>(slot - cap.logicalMin);
            } else {
                if (raw == 0) continue;
                // A set one-bit field names usageMin plus its field index for a range, or the
                // single usage otherwise.
                usage = cap.isRange ? cap.usageMin + field : cap.usageMin;
            }
            // Usage 0 names no control, and 0 ends a usage list.
            if (usage == 0) continue;
            // Counting goes on past the vector's size so that usageCount tells how many the report
            // holds. Only the first usages.size() are stored, and the result is BUFFER_TOO_SMALL.
            if (usageCount < usages.size()) usages[usageCount] = static_cast<uint16_t>(usage);
            ++usageCount;
        }
    }
    if (!pageFound) return HIDP_STATUS_USAGE_NOT_FOUND;
    if (!reportFound) return HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
    return usageCount > usages.size() ? HIDP_STATUS_BUFFER_TOO_SMALL : HIDP_STATUS_SUCCESS;
}

uint32_t getInputUsageValue(const HidCollection& collection, uint16_t usagePage, uint16_t usage, uint32_t& value,
                            const uint8_t* report, size_t length)
{
    uint32_t status = checkReport(collection, report, length);
    if (status != HIDP_STATUS_SUCCESS) return status;
    const HidValueCaps* cap = findValueCap(collection, usagePage, usage, report[0], status);
    if (cap == nullptr) return status;
    value = valueField(*cap, usage, report, length);
    return HIDP_STATUS_SUCCESS;
}

uint32_t getInputScaledUsageValue(const HidCollection& collection, uint16_t usagePage, uint16_t usage, int32_t& value,
                                  const uint8_t* report, size_t length)
{
    uint32_t status = checkReport(collection, report, length);
    if (status != HIDP_STATUS_SUCCESS) return status;
    const HidValueCaps* cap = findValueCap(collection, usagePage, usage, report[0], status);
    if (cap == nullptr) return status;

    const int64_t logicalMin = cap->logicalMin;
    const int64_t logicalMax = cap->logicalMax;
    int64_t physicalMin = cap->physicalMin;
    int64_t physicalMax = cap->physicalMax;
    // A physical range of 0..0 means none was declared, so the scaled value equals the logical
    // one.
    if (physicalMin == 0 && physicalMax == 0) {
        physicalMin = logicalMin;
        physicalMax = logicalMax;
    }
    if (logicalMin >= logicalMax || physicalMin >= physicalMax) return HIDP_STATUS_BAD_LOG_PHY_VALUES;

    const uint32_t raw = valueField(*cap, usage, report, length);
    const int64_t logical = logicalMin < 0 ? signExtend(raw, cap->bitSize) : int64_t(raw);
    // A field with a null state reports HIDP_STATUS_NULL for an out-of-range value. Any other
    // field reports VALUE_OUT_OF_RANGE.
    if (logical < logicalMin || logical > logicalMax) return cap->hasNull ? HIDP_STATUS_NULL : HIDP_STATUS_VALUE_OUT_OF_RANGE;

    // Example: logical 0..255, physical -100..100, raw 128. 128*200/255 truncates to 100, so the
    // result is -100 + 100 = 0. __int128 holds a product of two ranges near 2^32 each, which
    // int64_t could overflow.
    const __int128 scaled = __int128(logical - logicalMin) * (physicalMax - physicalMin) / (logicalMax - logicalMin);
    value = static_cast<int32_t>(physicalMin + static_cast<int64_t>(scaled));
    return HIDP_STATUS_SUCCESS;
}

uint32_t unpackInputReport(const HidCollection& collection, std::vector<HidReportItem>& items, const uint8_t* report,
                           size_t length)
{
    // Byte 0 is read as the report id, so an empty report is refused before any item is looked at.
    if (report == nullptr || length == 0) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    for (HidReportItem& item : items) {
        if (item.reportId != report[0]) continue;
        if (item.isButton) {
            uint32_t found = 0;
            item.status = getInputUsages(collection, item.usagePage, item.usages, found, report, length);
            // found can exceed the vector after BUFFER_TOO_SMALL, so only the stored entries are
            // filtered. Usages in lowestUsage..highestUsage are moved to the front in order, and
            // the tail is zeroed so that the list ends in 0.
            const size_t listed = std::min<size_t>(found, item.usages.size());
            size_t kept = 0;
            for (size_t i = 0; i < listed; ++i)
                if (item.usages[i] >= item.lowestUsage && item.usages[i] <= item.highestUsage) item.usages[kept++] = item.usages[i];
            std::fill(item.usages.begin() + static_cast<std::ptrdiff_t>(kept), item.usages.end(), 0);
        } else {
            const uint32_t status = getInputUsageValue(collection, item.usagePage, item.usage, item.value, report, length);
            // A value that cannot be read ends the whole unpack. Later items keep their earlier
            // contents and isSet.
            if (status != HIDP_STATUS_SUCCESS) {
                item.status = status;
                return status;
            }
            // A failed scaling is recorded on the item but does not stop the unpack; the raw value
            // is still set.
            item.status = getInputScaledUsageValue(collection, item.usagePage, item.usage, item.scaledValue, report, length);
        }
        // Set for button items even when getInputUsages failed, so callers read status to tell.
        item.isSet = true;
    }
    return HIDP_STATUS_SUCCESS;
}

}  // namespace norvane
