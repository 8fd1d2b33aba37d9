// Feeds arbitrary bytes to the report-descriptor parser and to the input-report decoding built on
// it. The input is a 16-bit little-endian descriptor length, the descriptor, and then report
// bytes that every input report of every collection is read from.

#include "device/hid_input_report.h"
#include "device/hid_report_descriptor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    if (size < 2) return 0;
    const size_t descriptorSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    const uint8_t* descriptor = data + 2;
    const std::vector<uint8_t> tail(descriptor + descriptorSize, data + size);

    const HidReportDescriptor parsed = parseReportDescriptor(descriptor, descriptorSize);
    for (const HidCollection& collection : parsed.collections) {
        std::vector<HidReportItem> items = buildInputItems(collection);
        std::vector<uint8_t> reportIds = collection.inputReportIds;
        if (reportIds.empty()) reportIds.push_back(0);
        for (uint8_t reportId : reportIds) {
            // A report as long as the collection's longest, and one cut short by the tail's size.
            for (size_t length : {size_t{collection.caps.inputReportByteLength}, tail.size() + 1}) {
                std::vector<uint8_t> report(length);
                std::copy_n(tail.begin(), std::min(tail.size(), report.size()), report.begin());
                if (!report.empty() && parsed.usesReportIds) report[0] = reportId;
                unpackInputReport(collection, items, report.data(), report.size());

                for (const HidButtonCaps& cap : collection.inputButtonCaps) {
                    std::vector<uint16_t> usages(maxInputUsageListLength(collection, cap.usagePage));
                    uint32_t count = 0;
                    getInputUsages(collection, cap.usagePage, usages, count, report.data(), report.size());
                }
                for (const HidValueCaps& cap : collection.inputValueCaps) {
                    uint32_t value = 0;
                    int32_t scaled = 0;
                    getInputUsageValue(collection, cap.usagePage, cap.usageMin, value, report.data(), report.size());
                    getInputScaledUsageValue(collection, cap.usagePage, cap.usageMax, scaled, report.data(), report.size());
                }
            }
        }
    }
    return 0;
}
