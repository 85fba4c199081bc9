#pragma once
// The store purchase dialog.
#include "Dlg.h"

class TopupInApp : public Dlg {
public:
    // Built and initialised, or null (with a log line) when it cannot be built.
    static TopupInApp* create();
};
