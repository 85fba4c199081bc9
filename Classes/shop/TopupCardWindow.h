#pragma once
// The scratch-card top-up window for a card type.
#include "Dlg.h"

class TopupCardWindow : public Dlg {
public:
    // Built and initialised, or null (with a log line) when it cannot be built.
    static TopupCardWindow* create(int cardType);
};
