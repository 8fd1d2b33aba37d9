/*
 * Tests input-report decoding against collections parsed from real descriptors. buildInputItems
 * turns a collection's caps into items, and unpackInputReport fills each item's isSet, status,
 * usages, value and scaledValue from one report. Items can be reused across reports, so each
 * unpack overwrites the previous results. getInputUsageValue and getInputUsages, which look up
 * single usages, are checked for the status they return when a usage, a report id or the buffer
 * size does not fit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/hid_input_report.h"
#include "device/hid_report_descriptor.h"
#include "sim/rt_c350_descriptors.h"

namespace norvane {
namespace {

// Collection numbers are 1-based, so 3 picks collections[2]. at() throws for a number past the
// end, and 0 wraps around to a huge index that also throws.
HidCollection collectionOf(const std::vector<uint8_t>& descriptor, size_t number)
{
    HidReportDescriptor parsed = parseReportDescriptor(descriptor);
    return parsed.collections.at(number - 1);
}

// Copies the usage list up to its first 0, the end marker unpackInputReport leaves after the last
// usage; a list with no 0 in it is returned whole.
std::vector<uint16_t> listed(const HidReportItem& item)
{
    std::vector<uint16_t> usages;
    for (uint16_t usage : item.usages) {
        if (usage == 0) break;
        usages.push_back(usage);
    }
    return usages;
}

TEST(HidInputReportTest, EventReportDecodesToItsCodeAsFirstUsage)
{
    // Collection 3 is the consumer collection: report id kConsumerReportId, a 3-byte input and one
    // array cap of 16-bit usages at bit 8, as the descriptor test checks.
    const HidCollection events = collectionOf(sim::vendorInterfaceDescriptor(), 3);
    std::vector<HidReportItem> items = buildInputItems(events);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isButton);
    // An array cap with a single slot yields one usage per report, so the list has room for
    // exactly one entry.
    EXPECT_EQ(items[0].maxUsageListLength, 1u);

    // The slot follows the id byte little-endian: 0x01, 0x04 reads as 0x0401. With usageMin 0 that
    // index is the usage itself.
    const uint8_t report[] = {sim::kConsumerReportId, 0x01, 0x04};
    EXPECT_EQ(unpackInputReport(events, items, report, sizeof report), HIDP_STATUS_SUCCESS);
    EXPECT_TRUE(items[0].isSet);
    EXPECT_EQ(items[0].status, HIDP_STATUS_SUCCESS);
    EXPECT_EQ(items[0].usages[0], 0x0401);

    // The release report carries slot value 0: no usage, and the list reads empty.
    const uint8_t released[] = {sim::kConsumerReportId, 0x00, 0x00};
    EXPECT_EQ(unpackInputReport(events, items, released, sizeof released), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(items[0].usages[0], 0);
}

TEST(HidInputReportTest, ReportOfAnotherIdOrWithoutBytesLeavesItemsUnset)
{
    const HidCollection events = collectionOf(sim::vendorInterfaceDescriptor(), 3);
    std::vector<HidReportItem> items = buildInputItems(events);
    // The command report id belongs to another collection. That is not an error: unpack returns
    // success and the item stays unset.
    const uint8_t report[] = {sim::kCommandReportId, 0x01, 0x04};
    EXPECT_EQ(unpackInputReport(events, items, report, sizeof report), HIDP_STATUS_SUCCESS);
    EXPECT_FALSE(items[0].isSet);
    // Zero length and a null buffer are both refused with the length status, and no item is
    // touched.
    EXPECT_EQ(unpackInputReport(events, items, report, 0), HIDP_STATUS_INVALID_REPORT_LENGTH);
    EXPECT_EQ(unpackInputReport(events, items, nullptr, 3), HIDP_STATUS_INVALID_REPORT_LENGTH);
    EXPECT_FALSE(items[0].isSet);
}

TEST(HidInputReportTest, BootKeyboardButtonsAreCompactedToEachItemsRange)
{
    const HidCollection keyboard = collectionOf(sim::bootKeyboardDescriptor(), 1);
    // Without report ids the boot keyboard still yields two items, the modifier bits and the key
    // slots.
    std::vector<HidReportItem> items = buildInputItems(keyboard);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].maxUsageListLength, 14u);  // 8 modifier bits and 6 key slots of the page

    // Left Shift and Right GUI held, keys A and B down; the id byte is 0 for a device without ids.
    const uint8_t report[] = {0x00, 0x82, 0x00, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00};
    // 0x82 has bits 1 and 7 set, which come out as usages 0xE1 and 0xE7.
    EXPECT_EQ(unpackInputReport(keyboard, items, report, sizeof report), HIDP_STATUS_SUCCESS);
    // The modifier item keeps only the usages inside its own range, so the keys A and B do not
    // appear here.
    EXPECT_EQ(listed(items[0]), (std::vector<uint16_t>{0xE1, 0xE7}));
    // The key slots' range 0..255 also covers the modifier usages the page returned.
    EXPECT_EQ(listed(items[1]), (std::vector<uint16_t>{0xE1, 0xE7, 0x04, 0x05}));
    // The entry after the four listed usages is the 0 terminator.
    EXPECT_EQ(items[1].usages[4], 0);
}

// Report 1: X and Y (-127..127 onto -1000..1000), a hat with a null state (0..7 onto 0..315),
// a 12-bit throttle without physical range, buttons 1-4 and a vendor value whose logical range
// is empty. Report 2: one 8-bit Z.
const std::vector<uint8_t>& gamepadDescriptor()
{
    // Static storage keeps the returned reference valid for every caller across the whole test
    // run.
    static const std::vector<uint8_t> descriptor = {
        0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x85, 0x01,
        0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x36, 0x18, 0xFC, 0x46, 0xE8, 0x03,
        0x75, 0x08, 0x95, 0x02, 0x81, 0x02,
        0x09, 0x39, 0x15, 0x00, 0x25, 0x07, 0x35, 0x00, 0x46, 0x3B, 0x01, 0x75, 0x04, 0x95, 0x01, 0x81, 0x42,
        0x81, 0x01,
        0x05, 0x02, 0x09, 0xBB, 0x15, 0x00, 0x26, 0xFF, 0x0F, 0x35, 0x00, 0x45, 0x00, 0x75, 0x0C, 0x81, 0x02,
        0x75, 0x04, 0x81, 0x01,
        0x05, 0x09, 0x19, 0x01, 0x29, 0x04, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x04, 0x81, 0x02,
        0x81, 0x01,
        0x06, 0x00, 0xFF, 0x09, 0x01, 0x15, 0x05, 0x25, 0x05, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02,
        0x85, 0x02, 0x05, 0x01, 0x09, 0x32, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x81, 0x02,
        0xC0,
    };
    return descriptor;
}

TEST(HidInputReportTest, ValuesAreReadRawAndScaled)
{
    const HidCollection gamepad = collectionOf(gamepadDescriptor(), 1);
    // Eight bytes because the input length counts the id byte as well as report 1's fields.
    ASSERT_EQ(gamepad.caps.inputReportByteLength, 8);
    std::vector<HidReportItem> items = buildInputItems(gamepad);
    // The button item first, then one value item per usage.
    ASSERT_EQ(items.size(), 7u);
    // Items[0] is the single button item for buttons 1-4.
    EXPECT_TRUE(items[0].isButton);

    // Each case names the value item by page and usage, then gives its expected raw value, its
    // per-item status and its scaled value.
    struct Case {
        const char* name;
        std::vector<uint8_t> report;
        uint16_t usagePage, usage;
        uint32_t raw;
        uint32_t status;
        int32_t scaled;
    };
    // Traced through the ranges: X raw 0x81 is -127 as a signed byte and maps to -1000. The hat's
    // 2 gives 2*315/7 = 90. The throttle has no physical range, so its scaled value is its raw
    // 0x800. 0x0F is outside 0..7 and hits the null state. 0x80 is -128, just below -127. The
    // vendor value's logical range 5..5 is empty.
    const Case cases[] = {
        {"X at its minimum", {1, 0x81, 0x7F, 0x02, 0x00, 0x08, 0x05, 0x05}, 0x01, 0x30, 0x81, HIDP_STATUS_SUCCESS, -1000},
        {"Y at its maximum", {1, 0x81, 0x7F, 0x02, 0x00, 0x08, 0x05, 0x05}, 0x01, 0x31, 0x7F, HIDP_STATUS_SUCCESS, 1000},
        {"Y centred", {1, 0x81, 0x00, 0x02, 0x00, 0x08, 0x05, 0x05}, 0x01, 0x31, 0x00, HIDP_STATUS_SUCCESS, 0},
        {"hat east", {1, 0x81, 0x7F, 0x02, 0x00, 0x08, 0x05, 0x05}, 0x01, 0x39, 2, HIDP_STATUS_SUCCESS, 90},
        {"throttle, logical range only", {1, 0x81, 0x7F, 0x02, 0x00, 0x08, 0x05, 0x05}, 0x02, 0xBB, 0x800, HIDP_STATUS_SUCCESS, 0x800},
        {"hat released", {1, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x05}, 0x01, 0x39, 0x0F, HIDP_STATUS_NULL, 0},
        {"X below its range", {1, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}, 0x01, 0x30, 0x80, HIDP_STATUS_VALUE_OUT_OF_RANGE, 0},
        {"empty logical range", {1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}, 0xFF00, 0x01, 5, HIDP_STATUS_BAD_LOG_PHY_VALUES, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh items so that no isSet, status or value left by an earlier case can
        // pass for this one.
        std::vector<HidReportItem> fresh = buildInputItems(gamepad);
        ASSERT_EQ(unpackInputReport(gamepad, fresh, c.report.data(), c.report.size()), HIDP_STATUS_SUCCESS);
        // The match skips the button item so that only a value item with the exact page and usage
        // is picked.
        const auto item = std::find_if(fresh.begin(), fresh.end(), [&](const HidReportItem& candidate) {
            return !candidate.isButton && candidate.usagePage == c.usagePage && candidate.usage == c.usage;
        });
        ASSERT_NE(item, fresh.end());
        EXPECT_TRUE(item->isSet);
        EXPECT_EQ(item->value, c.raw);
        EXPECT_EQ(item->status, c.status);
        EXPECT_EQ(item->scaledValue, c.scaled);
    }

    // Byte 6 is 0x05, with bits 0 and 2 set, which reads as buttons 1 and 3.
    const uint8_t buttons[] = {1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x05};
    ASSERT_EQ(unpackInputReport(gamepad, items, buttons, sizeof buttons), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(listed(items[0]), (std::vector<uint16_t>{1, 3}));
}

TEST(HidInputReportTest, ValueThatCannotBeReadStopsDecoding)
{
    const HidCollection gamepad = collectionOf(gamepadDescriptor(), 1);
    std::vector<HidReportItem> items = buildInputItems(gamepad);
    // This report is shorter than the collection's 8-byte input length. The first value item
    // records the failure and decoding stops there, so no value item is set, not even X and Y
    // whose bytes are present.
    const uint8_t shortReport[] = {1, 0x81, 0x7F};
    EXPECT_EQ(unpackInputReport(gamepad, items, shortReport, sizeof shortReport), HIDP_STATUS_INVALID_REPORT_LENGTH);
    EXPECT_EQ(items[1].status, HIDP_STATUS_INVALID_REPORT_LENGTH);
    for (const HidReportItem& item : items) EXPECT_FALSE(!item.isButton && item.isSet);
}

TEST(HidInputReportTest, ParserCallsReportWhatTheyCouldNotFind)
{
    const HidCollection gamepad = collectionOf(gamepadDescriptor(), 1);
    // Byte 6 is 0x0F, so all four buttons are down.
    const uint8_t report1[] = {1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00};
    // Report 2 holds only Z and is padded to the full input length.
    const uint8_t report2[] = {2, 0x2A, 0, 0, 0, 0, 0, 0};
    uint32_t value = 0;
    uint32_t count = 0;
    std::vector<uint16_t> usages(2);

    // Z lives only in report 2, so asking for it with report 1 gives the report-id status instead
    // of usage-not-found.
    EXPECT_EQ(getInputUsageValue(gamepad, 0x01, 0x32, value, report2, sizeof report2), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(value, 0x2Au);
    EXPECT_EQ(getInputUsageValue(gamepad, 0x01, 0x32, value, report1, sizeof report1), HIDP_STATUS_INCOMPATIBLE_REPORT_ID);
    // Usage 0x35 appears in no report of the collection.
    EXPECT_EQ(getInputUsageValue(gamepad, 0x01, 0x35, value, report1, sizeof report1), HIDP_STATUS_USAGE_NOT_FOUND);
    EXPECT_EQ(getInputUsages(gamepad, 0x09, usages, count, report2, sizeof report2), HIDP_STATUS_INCOMPATIBLE_REPORT_ID);
    EXPECT_EQ(getInputUsages(gamepad, 0x07, usages, count, report1, sizeof report1), HIDP_STATUS_USAGE_NOT_FOUND);
    // Four buttons are down but the list holds two. The call fails with BUFFER_TOO_SMALL, sets
    // count to the 4 entries needed and still fills in the first two.
    EXPECT_EQ(getInputUsages(gamepad, 0x09, usages, count, report1, sizeof report1), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(usages, (std::vector<uint16_t>{1, 2}));
}

}  // namespace
}  // namespace norvane
