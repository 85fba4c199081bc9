// Valid requests with field values drawn from the fuzzer's bytes, as user 1.
//
// Byte 0 chooses the situation the input meets (bits 0-1: outside any game server, inside
// one, seated, viewing), byte 1 the game server (modulo their count), and bit 7 of byte 0
// a fresh server with a new account (else the server the last input left behind). The
// rest drives the requests: each one draws its command id, then its field values, until
// the bytes run out, with a server tick after every fourth request. After every request
// no user may hold negative chips, the world's chips must balance against the server's
// figures (WorldLedger), and between games the stored account must decode and hold exactly
// the player's wallet plus table money; anything else aborts the run.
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

constexpr uint8_t kFreshServer = 0x80;
constexpr int kTickEvery = 4;

void check(const char* what, const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "%s: %s\n", what, problem.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsession::makeDataDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    if ((data[0] & kFreshServer) || !fuzzsession::started()) fuzzsession::startFresh();
    const int gameServers = std::max(1, CGameConfig::getInstance()->numGameSvr);
    structured::moveTo(WorldSession::kPlayerUid, static_cast<structured::Situation>(data[0] & 3),
                       data[1] % gameServers);

    structured::Draws draws(data + 2, size - 2);
    for (int n = 0; !draws.exhausted(); ++n) {
        const structured::RequestKind& kind = structured::kRequests[draws.pick(structured::kRequestCount)];
        const std::vector<uint8_t> bytes = structured::requestFrame(kind, draws);
        FakeServer::getInstance()->handleUserMsg(WorldSession::kPlayerUid, bytes.data(), bytes.size());
        if (n % kTickEvery == kTickEvery - 1) WorldSession::tick();
        check("negative chips", structured::negativeMoney());
        check("stored account broken", structured::storedAccountProblem(WorldSession::kPlayerUid));
        fuzzsession::checkLedger();
    }
    return 0;
}
