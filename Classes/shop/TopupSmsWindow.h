#pragma once
// The SMS top-up window for an SMS type.
#include "Dlg.h"

class TopupSmsWindow : public Dlg {
public:
    // Built and initialised, or null (with a log line) when it cannot be built.
    static TopupSmsWindow* create(int smsType);
};
