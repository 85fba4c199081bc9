#pragma once
// The gift-code dialog.
#include "Dlg.h"

class GiftCodeUI : public Dlg {
public:
    // Built and initialised, or null (with a log line) when it cannot be built.
    static GiftCodeUI* create();
};
