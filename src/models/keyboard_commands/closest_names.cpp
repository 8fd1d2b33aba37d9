/*
 * Matches names typed on a command line against known names, ignoring case, spaces and
 * underscores. When a name matches nothing, it ranks the nearest known names by edit distance and
 * builds the one-line error that suggests them.
 */
#include "models/keyboard_commands/closest_names.h"

#include <algorithm>
#include <numeric>

namespace norvane::commands {
namespace {

// Longer names are cut for the distance: nobody mistypes a name that long, and the cost of the
// comparison stays bounded for any argument.
constexpr size_t kMaxComparedLength = 64;

// This is the Levenshtein distance kept in a single row, so it needs O(|b|) memory. For example,
// "ctl" against "ctrl" gives 1.
size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    // The first row holds the cost of building each prefix of b from an empty string, which is j
    // insertions.
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous row's value at j-1, which the substitution step needs
        // after row[j-1] has been overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // This takes the smallest of a deletion (the value from the row above), an insertion
            // (the value to the left) and a substitution, which costs nothing when the characters
            // are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string quoted(std::string_view text)
{
    constexpr size_t kMaxQuoted = 200;
    std::string result = "\"";
    // The cast to unsigned char keeps bytes from 0x80 upwards, such as UTF-8, out of the control
    // test on platforms where char is signed. 0x7F is DEL.
    for (const char c : text.substr(0, kMaxQuoted)) result.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    if (text.size() > kMaxQuoted) result += "...";
    return result + "\"";
}

std::string comparableName(std::string_view name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name) {
        if (c == ' ' || c == '_') continue;
        // Only ASCII letters are folded to lower case, so "Left_Ctrl" becomes "leftctrl" while
        // other bytes pass through unchanged.
        result.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return result;
}

bool sameName(std::string_view a, std::string_view b)
{
    return comparableName(a) == comparableName(b);
}

std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& candidates, size_t count)
{
    std::string target = comparableName(wanted);
    // Both sides are cut to 64 bytes before comparing, so the cost of each distance is bounded.
    target.resize(std::min(target.size(), kMaxComparedLength));
    struct Scored {
        size_t distance;
        size_t order;
    };
    std::vector<Scored> scored;
    for (size_t index = 0; index < candidates.size(); ++index) {
        std::string candidate = comparableName(candidates[index]);
        candidate.resize(std::min(candidate.size(), kMaxComparedLength));
        size_t distance = editDistance(target, candidate);
        // An empty wanted name skips the prefix rule, because every name would start with it. The
        // distance is then the candidate's own length, so the shortest names come first. For
        // example, "caps" against "capslock" counts as 1, not 4.
        if (!target.empty() && candidate.starts_with(target)) distance = std::min<size_t>(distance, 1);
        scored.push_back({distance, index});
    }
    // The stable sort keeps equal distances in candidate order, and order remembers the index so
    // that the original spelling is returned.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.distance < b.distance; });
    std::vector<std::string> closest;
    for (const Scored& entry : scored) {
        // A count of 0 breaks before anything is added, giving an empty result.
        if (closest.size() == count) break;
        const std::string& name = candidates[entry.order];
        // Candidates whose text is identical appear only once and do not use up one of the count
        // places.
        if (std::find(closest.begin(), closest.end(), name) == closest.end()) closest.push_back(name);
    }
    return closest;
}

std::string unknownNameMessage(std::string_view what, std::string_view wanted, const std::vector<std::string>& candidates)
{
    std::string message = "unknown " + std::string(what) + " " + quoted(wanted) + " (";
    // This takes up to three names, the default count, joined by ", ".
    const std::vector<std::string> closest = closestNames(wanted, candidates);
    if (closest.empty()) return message + "there is none)";
    message += "closest: ";
    for (size_t index = 0; index < closest.size(); ++index) message += (index == 0 ? "" : ", ") + closest[index];
    return message + ")";
}

}  // namespace norvane::commands
