/*
 * Tests the choice of which profile to show or load for the active application, the matching of an
 * application against a profile's link, and the tracking of the profile chosen by hand. Table
 * cases give followActiveApplication a fixed list of three profiles, with the loaded and shown
 * indexes, the hand-chosen id and whether an edit is open. Each case compares the returned step,
 * where an empty step means nothing to do.
 */
#include "profiles/application_profile_choice.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

using Action = ProfileFollowStep::Action;

constexpr const char* kIdA = "2020_01_01_10_00_00_001";
constexpr const char* kIdC = "2020_01_01_10_00_00_003";

// Index 0 has no link; indexes 1 and 2 are linked, one matched by program name and one by window
// class in the cases below.
const std::vector<ProfileListEntry> kEntries = {
    {"desktop", kIdA, ""},
    {"browser", "2020_01_01_10_00_00_002", "firefox"},
    {"games", kIdC, "Steam"},
};

// Builds an application that is not this program's own window.
ActiveApplication program(const std::string& executable, std::vector<std::string> classNames = {})
{
    return ActiveApplication{executable, std::move(classNames), false};
}

// loaded and shown are indexes into kEntries; they differ while a switch is pending.
struct FollowCase {
    const char* what;
    ActiveApplication active;
    int loaded;
    int shown;
    const char* handChosen;
    bool editOpen;
    ProfileFollowStep expected;
};

TEST(ApplicationProfileChoiceTest, FollowsLinkedApplicationsAndFallsBackToTheHandChosenProfile)
{
    const ActiveApplication ownWindow{"firefox", {}, true};
    // Worked cases: an unlinked program switches to the hand's choice kIdA, index 0. With no
    // window and the hand's choice kIdC the switch goes to index 2. With loaded 0 and shown 1, an
    // unlinked program only shows 0 again.
    const FollowCase cases[] = {
        {"a linked program", program("firefox"), 0, 0, kIdA, false, {Action::Switch, 1}},
        {"a window class, any case", program("python3", {"steam", "Steam"}), 0, 0, kIdA, false, {Action::Switch, 2}},
        {"the program name, any case", program("FireFox"), 0, 0, kIdA, false, {Action::Switch, 1}},
        {"an unlinked one brings the hand's choice", program("gimp", {"gimp", "Gimp"}), 1, 1, kIdA, false, {Action::Switch, 0}},
        {"no window: the hand's choice, not an unlinked profile", ActiveApplication{}, 1, 1, kIdC, false, {Action::Switch, 2}},
        {"the hand's choice is current", program("gimp"), 0, 0, kIdA, false, {}},
        {"the linked profile is current", program("firefox"), 1, 1, kIdA, false, {}},
        {"its switch is pending", program("firefox"), 0, 1, kIdA, false, {}},
        {"the loaded one comes back before a pending switch", program("gimp"), 0, 1, kIdA, false, {Action::Show, 0}},
        {"an edit is open", program("firefox"), 0, 0, kIdA, true, {}},
        {"this program's own window", ownWindow, 0, 0, kIdA, false, {}},
        {"the hand's choice was deleted", program("gimp"), 1, 1, "2020_01_01_10_00_00_009", false, {}},
    };
    for (const FollowCase& test : cases) {
        const ProfileFollowStep step = followActiveApplication(
            test.active, ProfileFollowState{kEntries, test.loaded, test.shown, test.handChosen, test.editOpen});
        // The case name is printed with any failure to identify the row.
        EXPECT_EQ(step, test.expected) << test.what;
    }
}

TEST(ApplicationProfileChoiceTest, ABlankLinkMatchesNothing)
{
    // An empty or whitespace-only link matches nothing, even an application whose names are empty
    // too.
    EXPECT_FALSE(applicationMatchesLink(ActiveApplication{}, ""));
    EXPECT_FALSE(applicationMatchesLink(program("", {"", ""}), "  "));
    // -1 means no entry is linked to the application.
    EXPECT_EQ(linkedProfileIndex(kEntries, program("", {""})), -1);
}

// The follower brings B and C; everything else that gets loaded was chosen by someone.
TEST(ApplicationProfileChoiceTest, TheHandChosenProfileIsEveryOneTheFollowerDidNotBring)
{
    HandChosenProfile hand;
    hand.observeLoaded("A");
    EXPECT_EQ(hand.id(), "A");
    // An id announced by the follower does not become the hand's choice when it loads.
    hand.followerBrings("B");
    hand.observeLoaded("B");
    EXPECT_EQ(hand.id(), "A");
    // norvane-ctl or the keyboard's profile key loads D.
    hand.observeLoaded("D");
    EXPECT_EQ(hand.id(), "D");
    // A switch to C is pending while the loaded profile stays.
    hand.followerBrings("C");
    hand.observeLoaded("D");
    EXPECT_EQ(hand.id(), "D");
    // An explicit hand choice wins over the profile still loaded.
    hand.chosenByHand("E");
    hand.observeLoaded("D");
    EXPECT_EQ(hand.id(), "E");

    // A choice made before the first look survives the profile still loaded.
    HandChosenProfile early;
    // A choice made before the first observation is not overwritten by that first load.
    early.chosenByHand("E");
    early.observeLoaded("A");
    EXPECT_EQ(early.id(), "E");
}

}  // namespace
}  // namespace norvane
