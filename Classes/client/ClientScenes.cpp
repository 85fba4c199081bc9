/*
 * Holds the one shared set of hooks, empty until filled.
 */
#include "ClientScenes.h"

namespace CLIENT {

ClientHooks& ClientHooks::get() {
    static ClientHooks hooks;
    return hooks;
}

void ClientHooks::clear() {
    get() = ClientHooks();
}

}  // namespace CLIENT
