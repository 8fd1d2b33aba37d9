/*
 * Parses a HID report descriptor into top-level collections with button and value capabilities and
 * report byte lengths. DescriptorParser reads the short items in order. Global items update
 * GlobalState, with a push/pop stack. Local items gather usage segments that the next main item
 * consumes and then clears. Main items open or close collections, or turn the current state into
 * caps of the last top-level collection. Bit offsets are counted per report kind and report id
 * across the whole descriptor, and finishReportLengths turns those counts into byte lengths at the
 * end. Any malformed or over-limit item makes the result empty.
 */
#include "device/hid_report_descriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace norvane {
namespace {

// hidraw passes reports of at most this many bytes; a descriptor promising more is not usable.
constexpr uint32_t kMaxReportBits = 16384 * 8;
// A Report Size above this many bits per field ends the parse.
constexpr uint32_t kMaxReportSize = 256;
// These bounds keep the Push stack and collection nesting limited whatever the descriptor
// contains.
constexpr size_t kMaxPushDepth = 16;
constexpr size_t kMaxCollectionDepth = 32;

// The item type is bits 2-3 of the prefix byte and the tag is bits 4-7. The values are the HID
// specification's item tag numbers.
enum : uint8_t { kTypeMain = 0, kTypeGlobal = 1, kTypeLocal = 2 };
enum : uint8_t { kMainInput = 8, kMainOutput = 9, kMainCollection = 10, kMainFeature = 11, kMainEndCollection = 12 };
enum : uint8_t {
    kGlobalUsagePage = 0,
    kGlobalLogicalMin = 1,
    kGlobalLogicalMax = 2,
    kGlobalPhysicalMin = 3,
    kGlobalPhysicalMax = 4,
    kGlobalUnitExponent = 5,
    kGlobalUnit = 6,
    kGlobalReportSize = 7,
    kGlobalReportId = 8,
    kGlobalReportCount = 9,
    kGlobalPush = 10,
    kGlobalPop = 11,
};
enum : uint8_t { kLocalUsage = 0, kLocalUsageMin = 1, kLocalUsageMax = 2 };
// Main item data bits: 0x01 Constant (padding), 0x02 Variable (clear means array), 0x40 Null
// State.
enum : uint32_t { kFlagConstant = 0x01, kFlagVariable = 0x02, kFlagNullState = 0x40 };

// An item's data as written, so that a logical or physical maximum can be read unsigned when
// its minimum is not negative (devices write 0x25 0xFF for 255 where the bytes say -1).
struct ItemValue {
    uint32_t raw = 0;
    uint8_t size = 0;

    // Sign-extends the data from its written width; a zero-size item gives 0.
    int64_t asSigned() const
    {
        switch (size) {
        case 1: return static_cast<int8_t>(raw);
        case 2: return static_cast<int16_t>(raw);
        case 4: return static_cast<int32_t>(raw);
        default: return 0;
        }
    }
};

// The global items in force. Push copies it whole and Pop restores it.
struct GlobalState {
    uint16_t usagePage = 0;
    ItemValue logicalMin, logicalMax, physicalMin, physicalMax;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// One usage or one usage range as the local items gave it, the page resolved when a 4-byte usage
// carried its own.
struct UsageSegment {
    uint16_t page = 0;
    bool hasPage = false;
    uint16_t min = 0;
    uint16_t max = 0;
    bool isRange = false;

    // Example: the range 1..8 gives 8, and a single usage gives 1.
    uint32_t length() const { return isRange ? uint32_t(max) - min + 1 : 1; }
};

// Usage Minimum and Usage Maximum come as separate items. They wait in pendingMin and pendingMax
// until both have arrived, then form one range segment.
struct LocalState {
    std::vector<UsageSegment> segments;
    bool hasMin = false, hasMax = false;
    UsageSegment pendingMin, pendingMax;

    void clear() { *this = LocalState{}; }
};

UsageSegment usageFromItem(uint32_t raw, uint8_t size)
{
    UsageSegment segment;
    segment.min = static_cast<uint16_t>(raw);
    // A 4-byte usage carries its page in the high 16 bits, so 0x00090001 is usage 1 of page 9.
    // Shorter usages take the global page later, in reportItem.
    if (size == 4) {
        segment.page = static_cast<uint16_t>(raw >> 16);
        segment.hasPage = true;
    }
    return segment;
}

HidReportKind kindOf(uint8_t mainTag)
{
    // Only the Input, Output and Feature tags reach here, so any other tag is Feature.
    return mainTag == kMainInput ? HidReportKind::Input : mainTag == kMainOutput ? HidReportKind::Output : HidReportKind::Feature;
}

std::vector<HidButtonCaps>& buttonCapsOf(HidCollection& collection, HidReportKind kind)
{
    switch (kind) {
    case HidReportKind::Input: return collection.inputButtonCaps;
    case HidReportKind::Output: return collection.outputButtonCaps;
    case HidReportKind::Feature: break;
    }
    return collection.featureButtonCaps;
}

std::vector<HidValueCaps>& valueCapsOf(HidCollection& collection, HidReportKind kind)
{
    switch (kind) {
    case HidReportKind::Input: return collection.inputValueCaps;
    case HidReportKind::Output: return collection.outputValueCaps;
    case HidReportKind::Feature: break;
    }
    return collection.featureValueCaps;
}

int32_t maximumFor(const ItemValue& minimum, const ItemValue& maximum)
{
    // Example: Logical Minimum 0 and Logical Maximum written as the single byte 0xFF. asSigned
    // gives -1, so the raw 255 is used instead.
    if (minimum.asSigned() >= 0 && maximum.asSigned() < 0) return static_cast<int32_t>(maximum.raw);
    return static_cast<int32_t>(maximum.asSigned());
}

class DescriptorParser {
public:
    explicit DescriptorParser(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    HidReportDescriptor parse()
    {
        // A rejected item, unbalanced collections or no collection at all give an empty
        // descriptor.
        if (!parseItems() || depth_ != 0 || collections_.empty()) return {};
        // Once any report id is declared, every report must carry one. A main item parsed while
        // the id was still 0 makes the descriptor unusable.
        if (usesReportIds_ && usedUnnumberedReport_) return {};
        finishReportLengths();
        HidReportDescriptor result;
        result.usesReportIds = usesReportIds_;
        for (auto& pending : collections_) result.collections.push_back(std::move(pending.collection));
        return result;
    }

private:
    struct PendingCollection {
        HidCollection collection;
        // The report ids used in this collection for each kind, indexed by the HidReportKind
        // value, in order of first use.
        std::array<std::vector<uint8_t>, 3> reportIds;
    };

    bool parseItems()
    {
        size_t position = 0;
        while (position < size_) {
            const uint8_t prefix = data_[position];
            // 0xFE opens a long item: a data length byte and a tag byte follow, then the data.
            if (prefix == 0xFE) {
                // Long items carry vendor data no report depends on.
                if (size_ - position < 3) return false;
                const size_t length = data_[position + 1];
                if (size_ - position - 3 < length) return false;
                position += 3 + length;
                continue;
            }
            // Size code 3 means four data bytes; codes 0-2 are literal. Example: prefix 0x26 is
            // type 1 (global), tag 2 (Logical Maximum), with two data bytes.
            const uint8_t size = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
            // Written as a subtraction so it cannot overflow; position is below size_ at this
            // point.
            if (size_ - position - 1 < size) return false;
            uint32_t raw = 0;
            // Data bytes are little-endian.
            for (uint8_t i = 0; i < size; ++i) raw |= uint32_t(data_[position + 1 + i]) << (8 * i);
            position += 1 + size;

            const uint8_t type = (prefix >> 2) & 0x03;
            const uint8_t tag = prefix >> 4;
            const ItemValue value{raw, size};
            bool ok = false;
            // Type 3 is reserved: ok stays false and the parse stops.
            if (type == kTypeMain) ok = mainItem(tag, raw);
            else if (type == kTypeGlobal) ok = globalItem(tag, value);
            else if (type == kTypeLocal) ok = localItem(tag, value);
            if (!ok) return false;
        }
        return true;
    }

    bool globalItem(uint8_t tag, const ItemValue& value)
    {
        switch (tag) {
        // Only the low 16 bits are kept as the page.
        case kGlobalUsagePage: global_.usagePage = static_cast<uint16_t>(value.raw); return true;
        case kGlobalLogicalMin: global_.logicalMin = value; return true;
        case kGlobalLogicalMax: global_.logicalMax = value; return true;
        case kGlobalPhysicalMin: global_.physicalMin = value; return true;
        case kGlobalPhysicalMax: global_.physicalMax = value; return true;
        // Units do not change the report layout, so they are accepted and ignored.
        case kGlobalUnitExponent:
        case kGlobalUnit: return true;
        case kGlobalReportSize:
            global_.reportSize = value.raw;
            // The size is stored before the check, but a refused size ends the parse anyway.
            return value.raw <= kMaxReportSize;
        case kGlobalReportId:
            // Id 0 stands for unnumbered reports, and an id must fit the single byte that prefixes
            // each report.
            if (value.raw == 0 || value.raw > 0xFF) return false;
            global_.reportId = static_cast<uint8_t>(value.raw);
            usesReportIds_ = true;
            return true;
        case kGlobalReportCount:
            global_.reportCount = value.raw;
            return value.raw <= kMaxReportBits;
        case kGlobalPush:
            if (stack_.size() >= kMaxPushDepth) return false;
            stack_.push_back(global_);
            return true;
        case kGlobalPop:
            if (stack_.empty()) return false;
            global_ = stack_.back();
            stack_.pop_back();
            return true;
        // Reserved global tags end the parse.
        default: return false;
        }
    }

    bool localItem(uint8_t tag, const ItemValue& value)
    {
        switch (tag) {
        case kLocalUsage: local_.segments.push_back(usageFromItem(value.raw, value.size)); break;
        case kLocalUsageMin:
            local_.pendingMin = usageFromItem(value.raw, value.size);
            local_.hasMin = true;
            break;
        case kLocalUsageMax:
            local_.pendingMax = usageFromItem(value.raw, value.size);
            local_.hasMax = true;
            break;
        default: return true;  // designators, strings and delimiters do not shape reports
        }
        // Minimum and Maximum may come in either order, and the page comes from the Minimum's
        // item. Example: Usage Minimum 1 and Usage Maximum 8 add the segment 1..8.
        if (local_.hasMin && local_.hasMax) {
            UsageSegment range = local_.pendingMin;
            range.max = local_.pendingMax.min;
            range.isRange = true;
            if (range.max < range.min) return false;
            local_.segments.push_back(range);
            local_.hasMin = local_.hasMax = false;
        }
        return true;
    }

    bool mainItem(uint8_t tag, uint32_t flags)
    {
        switch (tag) {
        case kMainCollection:
            if (depth_ >= kMaxCollectionDepth) return false;
            // Only top-level collections become entries. Nested ones only count depth, and their
            // report items belong to the enclosing top-level collection.
            if (depth_ == 0) {
                PendingCollection pending;
                // The collection's usage is the first usage given before it, on its own page if it
                // carried one and on the global page otherwise.
                const UsageSegment usage = local_.segments.empty() ? UsageSegment{} : local_.segments.front();
                pending.collection.caps.usagePage = usage.hasPage ? usage.page : global_.usagePage;
                pending.collection.caps.usage = usage.min;
                collections_.push_back(std::move(pending));
            }
            ++depth_;
            break;
        case kMainEndCollection:
            if (depth_ == 0) return false;
            --depth_;
            break;
        case kMainInput:
        case kMainOutput:
        case kMainFeature:
            if (depth_ == 0) return false;
            if (!reportItem(kindOf(tag), flags)) return false;
            break;
        default: return false;
        }
        // Local items apply to one main item only, so each accepted main item clears them.
        local_.clear();
        return true;
    }

    bool reportItem(HidReportKind kind, uint32_t flags)
    {
        // At most 256 * 131072 = 2^25, so the product cannot overflow 32 bits.
        const uint32_t bits = global_.reportSize * global_.reportCount;
        uint32_t& used = reportBits_[{kind, global_.reportId}];
        // Written as a subtraction: used never exceeds kMaxReportBits, so the sum cannot wrap.
        if (kMaxReportBits - used < bits) return false;
        // The report id byte takes the first 8 bits, so fields start at bit 8. This holds for
        // unnumbered reports too, whose byte 0 the readers treat as id 0.
        const uint32_t fieldsOffset = 8 + used;
        used += bits;
        // Constant and padding fields also reserve their bits and mark the report id as used.
        if (global_.reportId == 0) usedUnnumberedReport_ = true;

        PendingCollection& pending = collections_.back();
        auto& ids = pending.reportIds[static_cast<size_t>(kind)];
        if (std::find(ids.begin(), ids.end(), global_.reportId) == ids.end()) ids.push_back(global_.reportId);

        if ((flags & kFlagConstant) || bits == 0) return true;
        // Fields without any usage get one usage-0 segment, so they still produce caps.
        if (local_.segments.empty()) local_.segments.push_back(UsageSegment{});
        for (auto& segment : local_.segments)
            if (!segment.hasPage) segment.page = global_.usagePage;

        // Arrays and one-bit fields are buttons; wider variable fields are values.
        const bool isArray = !(flags & kFlagVariable);
        // Example: Report Size 1, Report Count 8, Variable, usages 1..8 gives one button cap 1..8.
        // Report Size 8, Report Count 2, Variable gives value caps.
        if (isArray || global_.reportSize == 1)
            addButtonCaps(buttonCapsOf(pending.collection, kind), fieldsOffset, isArray);
        else
            addValueCaps(valueCapsOf(pending.collection, kind), fieldsOffset, (flags & kFlagNullState) != 0);
        return true;
    }

    void addButtonCaps(std::vector<HidButtonCaps>& caps, uint32_t fieldsOffset, bool isArray)
    {
        const int32_t logicalMin = static_cast<int32_t>(global_.logicalMin.asSigned());
        const int32_t logicalMax = maximumFor(global_.logicalMin, global_.logicalMax);
        if (isArray) {
            // Every slot of an array can hold any of its usages: all caps share the slots, the
            // n-th usage in declaration order being the slot value logicalMin + n.
            int64_t firstValue = logicalMin;
            // Example: logicalMin 1 with segments 4..6 and 9 gives caps whose logicalMin is 1 and
            // 4. Both have reportCount slots at the same bitOffset.
            for (const auto& segment : local_.segments) {
                HidButtonCaps cap = buttonCap(segment, fieldsOffset, global_.reportCount);
                cap.isArray = true;
                cap.logicalMin = static_cast<int32_t>(firstValue);
                cap.logicalMax = logicalMax;
                caps.push_back(cap);
                firstValue += segment.length();
            }
            return;
        }
        uint32_t field = 0;
        // Variable buttons take fields in declaration order. Segments left over once every field
        // has a usage get no cap.
        for (const auto& segment : local_.segments) {
            if (field >= global_.reportCount) break;
            const uint32_t count = std::min(segment.length(), global_.reportCount - field);
            HidButtonCaps cap = buttonCap(segment, fieldsOffset + field * global_.reportSize, count);
            // A range longer than the fields present describes only the usages that have a field.
            if (cap.isRange) cap.usageMax = static_cast<uint16_t>(cap.usageMin + count - 1);
            cap.logicalMin = logicalMin;
            cap.logicalMax = logicalMax;
            caps.push_back(cap);
            field += count;
        }
    }

    HidButtonCaps buttonCap(const UsageSegment& segment, uint32_t bitOffset, uint32_t count) const
    {
        HidButtonCaps cap;
        cap.usagePage = segment.page;
        cap.reportId = global_.reportId;
        cap.isRange = segment.isRange;
        cap.usageMin = segment.min;
        cap.usageMax = segment.isRange ? segment.max : segment.min;
        cap.bitOffset = bitOffset;
        cap.bitSize = global_.reportSize;
        cap.reportCount = count;
        return cap;
    }

    void addValueCaps(std::vector<HidValueCaps>& caps, uint32_t fieldsOffset, bool hasNull)
    {
        // segments is never empty here and reportCount is above 0, so at least one cap is pushed
        // before the leftover fields are added to the last one.
        uint32_t field = 0;
        for (const auto& segment : local_.segments) {
            if (field >= global_.reportCount) break;
            // Example: Report Count 3 with the range 0x30..0x35 gives one cap 0x30..0x32 with 3
            // fields.
            const uint32_t count = std::min(segment.length(), global_.reportCount - field);
            HidValueCaps cap;
            cap.usagePage = segment.page;
            cap.reportId = global_.reportId;
            cap.isRange = segment.isRange;
            cap.usageMin = segment.min;
            cap.usageMax = segment.isRange ? static_cast<uint16_t>(segment.min + count - 1) : segment.min;
            cap.hasNull = hasNull;
            cap.bitOffset = fieldsOffset + field * global_.reportSize;
            cap.bitSize = global_.reportSize;
            cap.reportCount = count;
            cap.logicalMin = static_cast<int32_t>(global_.logicalMin.asSigned());
            cap.logicalMax = maximumFor(global_.logicalMin, global_.logicalMax);
            cap.physicalMin = static_cast<int32_t>(global_.physicalMin.asSigned());
            cap.physicalMax = maximumFor(global_.physicalMin, global_.physicalMax);
            caps.push_back(cap);
            field += count;
        }
        // Fields beyond the usages given repeat the last usage.
        if (field < global_.reportCount) caps.back().reportCount += global_.reportCount - field;
    }

    // A report's byte length is its field bits rounded up to bytes plus the id byte, so 8 bits
    // give (8+7)/8+1 = 2. A collection keeps the largest length over the ids it used.
    void finishReportLengths()
    {
        for (auto& pending : collections_) {
            HidCaps& caps = pending.collection.caps;
            uint16_t* lengths[3] = {&caps.inputReportByteLength, &caps.outputReportByteLength, &caps.featureReportByteLength};
            for (size_t kind = 0; kind < 3; ++kind)
                for (uint8_t id : pending.reportIds[kind]) {
                    // Every id in reportIds created its entry in reportItem, so this lookup never
                    // inserts. The count includes fields of that id declared in other collections.
                    const uint32_t bits = reportBits_[{static_cast<HidReportKind>(kind), id}];
                    const auto length = static_cast<uint16_t>((bits + 7) / 8 + 1);
                    *lengths[kind] = std::max(*lengths[kind], length);
                }
            const HidCollection& collection = pending.collection;
            caps.numberInputButtonCaps = static_cast<uint16_t>(collection.inputButtonCaps.size());
            caps.numberInputValueCaps = static_cast<uint16_t>(collection.inputValueCaps.size());
            caps.numberOutputButtonCaps = static_cast<uint16_t>(collection.outputButtonCaps.size());
            caps.numberOutputValueCaps = static_cast<uint16_t>(collection.outputValueCaps.size());
            caps.numberFeatureButtonCaps = static_cast<uint16_t>(collection.featureButtonCaps.size());
            caps.numberFeatureValueCaps = static_cast<uint16_t>(collection.featureValueCaps.size());
            // HidDevice filters reads of a numbered node by these ids.
            pending.collection.inputReportIds = pending.reportIds[static_cast<size_t>(HidReportKind::Input)];
        }
    }

    const uint8_t* data_;
    size_t size_;
    GlobalState global_;
    std::vector<GlobalState> stack_;
    LocalState local_;
    size_t depth_ = 0;
    bool usesReportIds_ = false;
    // Set when any main item is parsed with report id 0; parse checks it against usesReportIds_.
    bool usedUnnumberedReport_ = false;
    std::vector<PendingCollection> collections_;
    // Bits used so far for each report kind and id, shared by all collections, since one id names
    // one report of the whole node.
    std::map<std::pair<HidReportKind, uint8_t>, uint32_t> reportBits_;
};

}  // namespace

bool HidCollection::hasInputReportId(uint8_t reportId) const
{
    return std::find(inputReportIds.begin(), inputReportIds.end(), reportId) != inputReportIds.end();
}

HidReportDescriptor parseReportDescriptor(const uint8_t* data, size_t size)
{
    // Null data gives an empty descriptor without parsing.
    if (data == nullptr) return {};
    return DescriptorParser(data, size).parse();
}

}  // namespace norvane
