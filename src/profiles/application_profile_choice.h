#pragma once

#include "platform/active_application.h"
#include "profiles/profile_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// True when the link names the application: its program or one of its class names, without
// regard to case (class names are often capitalised, program files seldom).
bool applicationMatchesLink(const ActiveApplication& application, std::string_view link);

// The first entry linked to the application; -1 when none is.
int linkedProfileIndex(const std::vector<ProfileListEntry>& entries, const ActiveApplication& application);

// What the keyboard's profile list does when a window of an application becomes active.
struct ProfileFollowStep {
    enum class Action {
        Stay,    // nothing changes
        Show,    // the profile is loaded already: the list shows it again and a pending switch ends
        Switch,  // the list shows the profile and the debounced profile switch loads it
    };
    Action action = Action::Stay;
    int index = -1;  // the profile to show or switch to

    friend bool operator==(const ProfileFollowStep&, const ProfileFollowStep&) = default;
};

// The state of the profile list the choice looks at.
struct ProfileFollowState {
    const std::vector<ProfileListEntry>& entries;
    int loadedIndex;          // the profile the device has loaded (the list's selection)
    int shownIndex;           // the drop-down's selection; differs while a switch is pending
    std::string handChosenId; // the profile the user chose by hand, which comes back
    bool editOpen;            // a key edit or a macro recording is open
};

// Which profile is the one chosen by hand, the one that comes back: every profile the list loads
// without the follower having brought it, whether the user chose it in the window, with norvane-ctl
// or with the keyboard's profile key.
class HandChosenProfile {
public:
    // The list's loaded profile as the follower finds it now (when it looks at the active
    // application).
    void observeLoaded(const std::string& loadedId);
    // The user chose the profile in the window; it is loaded shortly.
    void chosenByHand(const std::string& id) { handChosenId_ = id; }
    // The follower shows the profile to be loaded.
    void followerBrings(const std::string& id) { broughtId_ = id; }
    // "" until a profile was seen loaded.
    const std::string& id() const { return handChosenId_; }

private:
    std::string handChosenId_;
    std::string seenLoadedId_;
    std::string broughtId_;
};

// The profile linked to the active application, or the one chosen by hand when no linked
// application is in front. Nothing changes while an edit or a recording is open, while a window
// of this program is in front (the user is looking at the profile shown), when the profile is
// shown already, or when the hand-chosen profile is no longer in the list.
ProfileFollowStep followActiveApplication(const ActiveApplication& active, const ProfileFollowState& state);

}  // namespace norvane
