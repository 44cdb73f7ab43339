#pragma once

namespace ruvo::password {

// The state of the settings page's password controls. Three states exist: normal, entering
// an own password, and locked; entering and locked never meet, since entry forbids locking and
// locking forbids entry. Whether the password is masked is a switch of its own.
struct PasswordControls {
    bool entering = false;  // an own password is being typed in
    bool locked = false;    // the other password actions wait until unlocked
    bool masked = true;     // the password is shown as mask characters

    // What the user may do in this state.
    [[nodiscard]] bool MayDrawRandom() const { return !entering && !locked; }
    [[nodiscard]] bool MayToggleMask() const { return !locked; }
    [[nodiscard]] bool MayToggleEntry() const { return !locked; }
    [[nodiscard]] bool MayToggleLock() const { return !entering; }
};

// What a request to start or end own-password entry did.
enum class EntryStep {
    NotAllowed,    // locked: nothing changed
    Started,       // the password in use is to be emptied for typing
    Ended,         // the typed password is the one in use
    RefusedEmpty,  // the empty password is refused; entry goes on
};

// Each toggle changes the state only where the state allows it, and says whether it did.
bool ToggleMask(PasswordControls& controls);
bool ToggleLock(PasswordControls& controls);
// The password typed so far decides whether entry may end: only the empty one is refused.
EntryStep ToggleEntry(PasswordControls& controls, bool passwordEmpty);

}  // namespace ruvo::password
