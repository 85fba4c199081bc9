// Arbitrary bytes through the local server's front door, as user 1.
//
// Byte 0 chooses how the input meets the server:
//   bit 0  after login (else before: a logged-in player is logged out first);
//   bit 1  a fresh server with a new account (else the server the last input left behind);
//   bit 2  one tick of the server clock after every frame.
// The rest is a sequence of frames, each a 16-bit little-endian length and that many bytes
// (cut short at the end of the input), each handed to FakeServer::handleUserMsg(1, ...).
// After every frame the world's chips must balance against the server's figures, and after the
// input the stored account must still decode and hold the player's chips.
#include <pb_decode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSession.h"
#include "MTRand.h"
#include "StructuredInput.h"
#include "WorldSession.h"

namespace {

constexpr uint8_t kAfterLogin = 1;
constexpr uint8_t kFreshServer = 2;
constexpr uint8_t kTickEachFrame = 4;

// Chips move between the wallet, the table and a running game's pot; between games the
// stored account holds exactly the wallet plus the table money.
void checkStoredAccount() {
    const std::string problem = structured::storedAccountProblem(WorldSession::kPlayerUid);
    if (problem.empty()) return;
    std::fprintf(stderr, "stored account broken: %s\n", problem.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsession::makeDataDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    if ((mode & kFreshServer) || !fuzzsession::started()) fuzzsession::startFresh();
    FakeServer* front = FakeServer::getInstance();
    if (mode & kAfterLogin) {
        if (!WorldSession::player()) {
            front->close();
            WorldSession::login();
        }
    } else if (front->isLoggedIn()) {
        front->close();
    }

    size_t at = 1;
    while (at < size) {
        size_t length = size - at;  // a lone last byte is a frame of its own
        if (length >= 2) {
            const size_t declared = data[at] | (static_cast<size_t>(data[at + 1]) << 8);
            at += 2;
            length = std::min(declared, size - at);
        }
        front->handleUserMsg(WorldSession::kPlayerUid, data + at, length);
        at += length;
        if (mode & kTickEachFrame) WorldSession::tick();
        fuzzsession::checkLedger();
    }
    checkStoredAccount();
    return 0;
}
