#include "DailyGiftWindow.h"

#include "base/Log.h"

// Not built yet: says so and gives nothing.
DailyGiftWindow* DailyGiftWindow::create(int day) {
    (void)day;
    eng::log("shop: the daily-gift window for a streak day is not part of this build");
    return nullptr;
}
