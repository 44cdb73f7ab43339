/*
 * Flips the mask, lock and entry flags of a PasswordControls, each only where its May check
 * allows; ToggleEntry also reports which way the entry went.
 */
#include "ruvo/password/password_controls.h"

namespace ruvo::password {

bool ToggleMask(PasswordControls& controls) {
    if (!controls.MayToggleMask()) {
        return false;
    }
    controls.masked = !controls.masked;
    return true;
}

bool ToggleLock(PasswordControls& controls) {
    if (!controls.MayToggleLock()) {
        return false;
    }
    controls.locked = !controls.locked;
    return true;
}

EntryStep ToggleEntry(PasswordControls& controls, bool passwordEmpty) {
    if (!controls.MayToggleEntry()) {
        return EntryStep::NotAllowed;
    }
    if (!controls.entering) {
        controls.entering = true;
        return EntryStep::Started;
    }
    // Only ending needs a password: entering stays on, and RefusedEmpty tells why.
    if (passwordEmpty) {
        return EntryStep::RefusedEmpty;
    }
    controls.entering = false;
    return EntryStep::Ended;
}

}  // namespace ruvo::password
