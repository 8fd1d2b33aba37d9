/*
 * Picks the profile the keyboard's profile list follows when an application's window comes to the
 * front. A link matches when it equals, ignoring case, the program or a class name. The first
 * linked entry wins; with none, the list falls back to the id that HandChosenProfile keeps.
 * HandChosenProfile tells hand-made choices apart from loads the follower caused.
 */
#include "profiles/application_profile_choice.h"

#include "profiles/name_case.h"

#include <algorithm>

namespace norvane {

bool applicationMatchesLink(const ActiveApplication& application, std::string_view link)
{
    if (isBlankName(link)) return false;
    // Empty names are skipped, so an application whose program or class is unknown cannot match
    // through that name.
    const auto matches = [link](const std::string& name) { return !name.empty() && namesEqualIgnoringCase(name, link); };
    return matches(application.executable) || std::any_of(application.classNames.begin(), application.classNames.end(), matches);
}

int linkedProfileIndex(const std::vector<ProfileListEntry>& entries, const ActiveApplication& application)
{
    for (size_t index = 0; index < entries.size(); ++index) {
        if (applicationMatchesLink(application, entries[index].linkedApplication)) return static_cast<int>(index);
    }
    return -1;
}

void HandChosenProfile::observeLoaded(const std::string& loadedId)
{
    if (loadedId == seenLoadedId_) return;
    // The first look finds a profile loaded before the follower knew the list: the hand's choice
    // unless the user has just made another one, which is loaded shortly.
    const bool firstLook = seenLoadedId_.empty();
    seenLoadedId_ = loadedId;
    // Example: the first look finds A loaded while the user has just chosen B. The hand choice
    // stays B. On later looks, any new loaded id becomes the hand choice unless the follower
    // brought it.
    if (loadedId != broughtId_ && (!firstLook || handChosenId_.empty())) handChosenId_ = loadedId;
}

ProfileFollowStep followActiveApplication(const ActiveApplication& active, const ProfileFollowState& state)
{
    using Action = ProfileFollowStep::Action;
    if (state.editOpen || active.ownProgram) return {};
    int target = linkedProfileIndex(state.entries, active);
    if (target < 0) {
        const auto handChosen = std::find_if(state.entries.begin(), state.entries.end(),
                                             [&](const ProfileListEntry& entry) { return entry.id == state.handChosenId; });
        if (handChosen == state.entries.end()) return {};
        target = static_cast<int>(handChosen - state.entries.begin());
    }
    if (target == state.shownIndex) return {};
    // Show when the target is already loaded but the drop-down shows another one. Otherwise
    // Switch.
    return {target == state.loadedIndex ? Action::Show : Action::Switch, target};
}

}  // namespace norvane
