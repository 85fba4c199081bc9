#include "TopupCardWindow.h"

#include "base/Log.h"

// Not built yet: says so and gives nothing.
TopupCardWindow* TopupCardWindow::create(int cardType) {
    (void)cardType;
    eng::log("shop: the scratch-card top-up window for a card type is not part of this build");
    return nullptr;
}
