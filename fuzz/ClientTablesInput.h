#pragma once
// One input of the table fuzz target (see ClientTablesInput.cpp): the client seated at a table of
// the local server through its own login and quick join, the real game running, the server's
// frames to the client and the client's requests changed as the input says.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace clienttables {

// Once per process, before the first input: the data folder of the settings store.
void initialise();
// Runs one input; returns 0 (the fuzzer's convention). A fault aborts.
int runInput(const uint8_t* data, size_t size);

// What the last input reached, for the seed test.
struct Reached {
    bool seated = false;     // the client held a room of the chosen game
    int framesToClient = 0;  // server messages to the client, as the server sent them
    int changedFrames = 0;   // of those, dropped, doubled, held back, changed or replayed
    int requestsSent = 0;    // requests that reached the server, the client's and the input's
    int tableMessages = 0;   // game messages the client's room took
};
const Reached& lastReached();

}  // namespace clienttables
