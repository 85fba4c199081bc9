/*
 * Holds the process-wide set of hooks, built on first use.
 */
#include "AppHooks.h"

AppHooks& AppHooks::get() {
    static AppHooks hooks;
    return hooks;
}

// Assigns over the same object, so references from get() stay valid.
void AppHooks::clear() {
    get() = AppHooks();
}
