#include "TopupSmsWindow.h"

#include "base/Log.h"

// Not built yet: says so and gives nothing.
TopupSmsWindow* TopupSmsWindow::create(int smsType) {
    (void)smsType;
    eng::log("shop: the SMS top-up window for an SMS type is not part of this build");
    return nullptr;
}
