#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norvane {

enum class HidReportKind { Input, Output, Feature };

// A run of buttons: bits of a variable item (one usage per bit) or the slots of an array item
// (each slot holds the index of a usage that is on). Bit positions count from the start of the
// report as it is read, byte 0 being the report id (0 when the device numbers no reports).
struct HidButtonCaps {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
    bool isRange = false;
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    bool isArray = false;
    uint32_t bitOffset = 0;
    uint32_t bitSize = 0;
    uint32_t reportCount = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
};

// A variable item whose fields are wider than one bit: one field per usage, the last usage
// repeated for any fields beyond the usages given.
struct HidValueCaps {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
    bool isRange = false;
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    bool hasNull = false;
    uint32_t bitOffset = 0;
    uint32_t bitSize = 0;
    uint32_t reportCount = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
    int32_t physicalMin = 0;
    int32_t physicalMax = 0;
};

struct HidCaps {
    uint16_t usage = 0;
    uint16_t usagePage = 0;
    // Longest report of the collection per kind, report id byte included; 0 when it has none.
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
    uint16_t numberInputButtonCaps = 0;
    uint16_t numberInputValueCaps = 0;
    uint16_t numberOutputButtonCaps = 0;
    uint16_t numberOutputValueCaps = 0;
    uint16_t numberFeatureButtonCaps = 0;
    uint16_t numberFeatureValueCaps = 0;
};

// One top-level collection with what the reports of its kinds carry.
struct HidCollection {
    HidCaps caps;
    std::vector<uint8_t> inputReportIds;
    std::vector<HidButtonCaps> inputButtonCaps;
    std::vector<HidValueCaps> inputValueCaps;
    std::vector<HidButtonCaps> outputButtonCaps;
    std::vector<HidValueCaps> outputValueCaps;
    std::vector<HidButtonCaps> featureButtonCaps;
    std::vector<HidValueCaps> featureValueCaps;

    bool hasInputReportId(uint8_t reportId) const;
};

struct HidReportDescriptor {
    // In descriptor order; collection number n of a path is element n - 1.
    std::vector<HidCollection> collections;
    bool usesReportIds = false;
};

// Parses a report descriptor as a device sends it. A descriptor that is malformed anywhere
// (cut short, unbalanced collections, report id 0, reports beyond the largest hidraw report,
// reserved item types) yields no collections at all rather than a partial reading.
HidReportDescriptor parseReportDescriptor(const uint8_t* data, size_t size);
inline HidReportDescriptor parseReportDescriptor(const std::vector<uint8_t>& descriptor)
{
    return parseReportDescriptor(descriptor.data(), descriptor.size());
}

}  // namespace norvane
