#pragma once
// The daily-gift window for a streak day.
#include "Dlg.h"

class DailyGiftWindow : public Dlg {
public:
    // Built and initialised, or null (with a log line) when it cannot be built.
    static DailyGiftWindow* create(int day);
};
