/*
 * Tests parseReportDescriptor. It reports the top-level collections in descriptor order, each with
 * its usage page, usage, input report ids and report byte lengths, which count the id byte. Each
 * collection also carries its button and value caps with their bit offsets, plus a flag telling
 * whether the descriptor uses report ids. Every malformed descriptor listed, and every prefix that
 * ends inside an item or an open collection, must give an empty collection list rather than a
 * partial one. The remaining test checks how push/pop and 4-byte usages shape the caps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "device/hid_report_descriptor.h"
#include "sim/rt_c350_descriptors.h"

namespace norvane {
namespace {

// One row of expected top-level values per collection of the vendor interface.
struct CollectionCase {
    uint16_t usagePage, usage;
    uint8_t reportId;
    uint16_t inputLength, outputLength;
    uint16_t inputButtonCaps;
};

TEST(HidReportDescriptorTest, KeyboardInterfaceOneHasFourCollectionsInDescriptorOrder)
{
    const HidReportDescriptor parsed = parseReportDescriptor(sim::vendorInterfaceDescriptor());
    EXPECT_TRUE(parsed.usesReportIds);
    const CollectionCase expected[] = {
        {0x0001, 0x80, sim::kSystemControlReportId, 2, 0, 1},
        {0x0001, 0x06, sim::kKeyBitmapReportId, 17, 0, 2},
        {0x000C, 0x01, sim::kConsumerReportId, 3, 0, 1},
        {0xFF1C, 0x92, sim::kCommandReportId, 64, 64, 1},
    };
    ASSERT_EQ(parsed.collections.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Traces i+1 so that a failure names the collection by its 1-based number, as the
        // interface paths do.
        SCOPED_TRACE(i + 1);
        const HidCollection& collection = parsed.collections[i];
        EXPECT_EQ(collection.caps.usagePage, expected[i].usagePage);
        EXPECT_EQ(collection.caps.usage, expected[i].usage);
        EXPECT_EQ(collection.inputReportIds, std::vector<uint8_t>{expected[i].reportId});
        EXPECT_EQ(collection.caps.inputReportByteLength, expected[i].inputLength);
        EXPECT_EQ(collection.caps.outputReportByteLength, expected[i].outputLength);
        // No feature reports and no value caps: every input field of this interface is described
        // by button caps.
        EXPECT_EQ(collection.caps.featureReportByteLength, 0);
        EXPECT_EQ(collection.caps.numberInputButtonCaps, expected[i].inputButtonCaps);
        EXPECT_EQ(collection.caps.numberInputValueCaps, 0);
    }

    const HidButtonCaps& events = parsed.collections[2].inputButtonCaps[0];
    EXPECT_TRUE(events.isArray);
    EXPECT_TRUE(events.isRange);
    EXPECT_EQ(events.usageMin, 0x0000);
    EXPECT_EQ(events.usageMax, 0x1FFF);
    EXPECT_EQ(events.logicalMax, 0x1FFF);
    // Bit 8 is just past the id byte.
    EXPECT_EQ(events.bitOffset, 8u);
    EXPECT_EQ(events.bitSize, 16u);

    const HidButtonCaps& keys = parsed.collections[1].inputButtonCaps[1];
    EXPECT_FALSE(keys.isArray);
    EXPECT_EQ(keys.usageMax, 0x77);
    // The 17-byte input is 8 id bits, the first cap's 8 bits and these 120 one-bit fields starting
    // at bit 16: 8 + 8 + 120 = 136 bits.
    EXPECT_EQ(keys.bitOffset, 16u);
    EXPECT_EQ(keys.reportCount, 120u);
}

TEST(HidReportDescriptorTest, BootKeyboardIsOneCollectionWithoutReportIds)
{
    const HidReportDescriptor parsed = parseReportDescriptor(sim::bootKeyboardDescriptor());
    EXPECT_FALSE(parsed.usesReportIds);
    ASSERT_EQ(parsed.collections.size(), 1u);
    const HidCollection& keyboard = parsed.collections[0];
    EXPECT_EQ(keyboard.caps.usagePage, 0x01);
    EXPECT_EQ(keyboard.caps.usage, 0x06);
    // Nine bytes even without ids, because the length includes the id byte that reads 0 here. The
    // 2-byte output is that id byte plus one data byte.
    EXPECT_EQ(keyboard.caps.inputReportByteLength, 9);
    EXPECT_EQ(keyboard.caps.outputReportByteLength, 2);
    ASSERT_EQ(keyboard.inputButtonCaps.size(), 2u);
    EXPECT_EQ(keyboard.inputButtonCaps[1].bitOffset, 24u);  // after the id byte, modifiers and reserved byte
    // The key slots' logical maximum reads as 255.
    EXPECT_EQ(keyboard.inputButtonCaps[1].logicalMax, 255);
    ASSERT_EQ(keyboard.outputButtonCaps.size(), 1u);
    EXPECT_EQ(keyboard.outputButtonCaps[0].usagePage, 0x08);
}

TEST(HidReportDescriptorTest, MalformedDescriptorsYieldNoCollections)
{
    // A descriptor one byte shorter than the real one must be rejected as a whole.
    std::vector<uint8_t> truncated = sim::vendorInterfaceDescriptor();
    truncated.pop_back();
    // Each case must be rejected completely; producing even one collection from any of them counts
    // as a failure.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        truncated,
        {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'p', 'o', 'r', 't'},
        {0xC0},                                                              // end without a collection
        {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01},                                // collection never closed
        {0xA1, 0x01, 0x85, 0x00, 0xC0},                                      // report id 0
        {0x75, 0x08, 0x95, 0x01, 0x81, 0x02},                                // input outside any collection
        {0xA1, 0x01, 0xB4, 0xC0},                                            // pop without push
        {0xA1, 0x01, 0x75, 0xFF, 0x96, 0x00, 0x80, 0x81, 0x02, 0xC0},        // report beyond what hidraw carries
        {0xA1, 0x01, 0x97, 0xFF, 0xFF, 0xFF, 0x7F, 0xC0},                    // absurd report count
        {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0},  // numbered and unnumbered
        {0xA1, 0x01, 0xFE, 0x05, 0x00, 0x01, 0xC0},                          // long item cut short
        {0xA1, 0x01, 0x19, 0x05, 0x29, 0x01, 0x81, 0x00, 0xC0},              // usage range upside down
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(parseReportDescriptor(cases[i]).collections.empty());
    }
    // A null pointer with a nonzero length must read as nothing, not be dereferenced.
    EXPECT_TRUE(parseReportDescriptor(nullptr, 4).collections.empty());
}

TEST(HidReportDescriptorTest, EveryPrefixOfARealDescriptorIsReadSafely)
{
    // A prefix reads as the collections it closes completely, or as nothing when it ends inside
    // an item or a collection (0xC0 and 0xA1 occur in this descriptor only as collection items).
    const std::vector<uint8_t>& full = sim::vendorInterfaceDescriptor();
    // The loop stops one short of the full length, so every prefix tried is cut somewhere.
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        const HidReportDescriptor parsed = parseReportDescriptor(prefix);
        if (parsed.collections.empty()) continue;
        // Each 0xC0 closes one top-level collection, so a non-empty result has exactly as many
        // collections as end items in the prefix.
        EXPECT_EQ(parsed.collections.size(), static_cast<size_t>(std::count(prefix.begin(), prefix.end(), 0xC0)));
        const auto lastEnd = std::find(prefix.rbegin(), prefix.rend(), 0xC0);
        // There is no 0xA1 after the last end: a prefix that stops inside an open collection must
        // give nothing.
        EXPECT_EQ(std::find(prefix.rbegin(), lastEnd, 0xA1), lastEnd);
    }
}

TEST(HidReportDescriptorTest, ExtendedUsagesAndPushPopShapeTheCaps)
{
    const std::vector<uint8_t> descriptor = {
        0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,        // Generic Desktop / Mouse
        0x85, 0x07,                                // Report ID 7
        0xA4,                                      //   Push
        0x15, 0x00, 0x25, 0xFF,                    //   Logical 0..255 written as a negative byte
        0x75, 0x08, 0x95, 0x02,                    //   two 8-bit fields
        0x0B, 0x30, 0x00, 0x0D, 0x00,              //   Usage 0x30 of page 0x0D (4-byte usage)
        0x09, 0x31,                                //   Usage Y
        0x81, 0x02,                                //   Input (Variable)
        0xB4,                                      //   Pop: report size and count are gone again
        0x75, 0x01, 0x95, 0x01, 0x05, 0x09, 0x09, 0x01, 0x81, 0x02,
        0x95, 0x07, 0x81, 0x01,                    //   padding
        0xC0,
    };
    const HidReportDescriptor parsed = parseReportDescriptor(descriptor);
    ASSERT_EQ(parsed.collections.size(), 1u);
    const HidCollection& mouse = parsed.collections[0];
    ASSERT_EQ(mouse.inputValueCaps.size(), 2u);
    // The 4-byte usage carries its own page 0x0D.
    EXPECT_EQ(mouse.inputValueCaps[0].usagePage, 0x0D);
    EXPECT_EQ(mouse.inputValueCaps[0].usageMin, 0x30);
    // The next 1-byte usage falls back to the global page 0x01, so the 4-byte usage did not change
    // it.
    EXPECT_EQ(mouse.inputValueCaps[1].usagePage, 0x01);
    EXPECT_EQ(mouse.inputValueCaps[1].usageMin, 0x31);
    // Y starts at bit 16: 8 id bits plus X's 8.
    EXPECT_EQ(mouse.inputValueCaps[1].bitOffset, 16u);
    // Expected 255, not -1, for the byte 0xFF written after a logical minimum of 0.
    EXPECT_EQ(mouse.inputValueCaps[0].logicalMax, 255);
    ASSERT_EQ(mouse.inputButtonCaps.size(), 1u);
    // Because of the pop, the button's size 1 and count 1 are set afresh. It starts at bit 24,
    // after the id byte and the two 8-bit fields.
    EXPECT_EQ(mouse.inputButtonCaps[0].bitOffset, 24u);
    // 8 + 16 + 1 + 7 padding bits = 32 bits = 4 bytes.
    EXPECT_EQ(mouse.caps.inputReportByteLength, 4);
}

}  // namespace
}  // namespace norvane
