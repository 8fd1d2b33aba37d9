/*
 * Reads scalars from jsoncpp values without throwing, each with a fixed fallback. readInteger,
 * readFlag, readText and readReal turn unsuitable values into 0 or an empty string. The exact
 * readers return none instead, and readClampedInteger saturates out-of-range numbers before
 * clamping them.
 */
#include "platform/json_scalar_access.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norvane {
namespace {

// Bounds a real must lie strictly within to convert to 64-bit signed; the comparisons also reject NaN.
constexpr double kLowestConvertible = -9.2e18;
// 9.2e18 lies just below 2^63, about 9.22e18, so every double strictly between the bounds
// truncates to a representable int64.
constexpr double kHighestConvertible = 9.2e18;

}  // namespace

std::int64_t readInteger(const Json::Value& value)
{
    switch (value.type()) {
    case Json::intValue:
        return value.asInt64();
    case Json::uintValue:
        // An unsigned value above the int64 maximum gives 0 instead of a wrapped negative number.
        return value.isInt64() ? value.asInt64() : 0;
    case Json::realValue: {
        const double real = value.asDouble();
        // trunc rounds toward zero: 3.9 gives 3 and -3.9 gives -3, while 1e19 and NaN fail the
        // test and give 0.
        if (!(real > kLowestConvertible && real < kHighestConvertible)) return 0;
        return static_cast<std::int64_t>(std::trunc(real));
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

std::uint8_t readFlag(const Json::Value& value)
{
    if (value.isBool()) return value.asBool() ? 1 : 0;
    // Any non-zero number counts as set, so 0.5 gives 1.
    if (value.isNumeric()) return value.asDouble() != 0.0 ? 1 : 0;
    return 0;
}

std::string readText(const Json::Value& value)
{
    return value.isString() ? value.asString() : std::string();
}

std::optional<std::int64_t> readExactInteger(const Json::Value& value)
{
    // isInt64 holds for integers in range and for reals without fraction in range.
    if (!value.isNumeric() || !value.isInt64()) return std::nullopt;
    return value.asInt64();
}

std::optional<std::uint64_t> readUnsigned(const Json::Value& value)
{
    if (!value.isNumeric() || !value.isUInt64()) return std::nullopt;
    return value.asUInt64();
}

std::int64_t readClampedInteger(const Json::Value& value, std::int64_t lowest, std::int64_t highest)
{
    std::int64_t number = 0;
    if (value.isInt64()) {
        number = value.asInt64();
    } else if (value.isUInt64()) {
        // isInt64 was tested first, so only unsigned values above the int64 maximum get here, and
        // they saturate to it.
        number = std::numeric_limits<std::int64_t>::max();
    } else if (value.isDouble()) {
        const double real = value.asDouble();
        // Unlike readInteger, reals out of bounds saturate instead of giving 0: 1e19 with highest
        // 100 gives 100.
        if (real >= kHighestConvertible) {
            number = std::numeric_limits<std::int64_t>::max();
        } else if (real <= kLowestConvertible) {
            number = std::numeric_limits<std::int64_t>::min();
        } else if (real == real) {
            number = static_cast<std::int64_t>(std::trunc(real));
        }
    }
    // Strings, null and other non-numbers keep number 0 before the clamp, so with lowest 1 they
    // give 1.
    return std::clamp(number, lowest, highest);
}

double readReal(const Json::Value& value)
{
    // Booleans read as 1.0 or 0.0; strings and other types give 0.0.
    return value.isNumeric() || value.isBool() ? value.asDouble() : 0.0;
}

}  // namespace norvane
