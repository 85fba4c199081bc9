#include "TopupInApp.h"

#include "base/Log.h"

// Not built yet: says so and gives nothing.
TopupInApp* TopupInApp::create() {
    eng::log("shop: the store purchase dialog is not part of this build");
    return nullptr;
}
