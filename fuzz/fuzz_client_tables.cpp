// The client seated at a real table of the local server, its frames changed: see
// ClientTablesInput.cpp for what an input means.
#include <cstddef>
#include <cstdint>

#include "ClientTablesInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    clienttables::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return clienttables::runInput(data, size);
}
