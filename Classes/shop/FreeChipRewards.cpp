#include "FreeChipRewards.h"

#include "base/Log.h"

// Not built yet: each says so and does nothing.
bool doInviteFriends() {
    eng::log("shop: inviting friends is not part of this build");
    return false;
}
bool doShareLink() {
    eng::log("shop: sharing is not part of this build");
    return false;
}
bool doRateApp() {
    eng::log("shop: rating is not part of this build");
    return false;
}
