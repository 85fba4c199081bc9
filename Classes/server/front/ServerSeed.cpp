#include "ServerSeed.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>

namespace {

bool gSet = false;
uint32_t gSeed = 0;
// How often each stream asked since the seed was set; an ordered map, so nothing depends on
// addresses or hashing.
std::map<std::string, uint64_t>& uses() {
    static std::map<std::string, uint64_t> counts;
    return counts;
}

uint64_t fnv1a(const char* text) {
    uint64_t h = 1469598103934665603ULL;
    for (const char* c = text; c && *c; ++c) {
        h ^= static_cast<unsigned char>(*c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The splitmix64 finaliser: every input bit reaches every output bit.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

void ServerSeed::set(uint32_t seed) {
    gSet = true;
    gSeed = seed;
    uses().clear();
}

void ServerSeed::clear() {
    gSet = false;
    gSeed = 0;
    uses().clear();
}

bool ServerSeed::isSet() {
    return gSet;
}

uint32_t ServerSeed::get() {
    return gSet ? gSeed : 0;
}

unsigned long ServerSeed::next(const char* stream) {
    if (!gSet) return static_cast<unsigned long>(std::time(nullptr));
    const uint64_t use = uses()[stream ? stream : ""]++;
    const uint64_t x = mix(mix(mix(gSeed) ^ fnv1a(stream)) + use);
    // Both generators keep 32 bits of their seed.
    return static_cast<unsigned long>(x & 0xffffffffULL);
}

bool ServerSeed::parse(const std::string& text, uint32_t& seed) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value > 0xffffffffULL) return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

std::string ServerSeed::describe() {
    if (!gSet) return "no seed (the generators were seeded from the clock)";
    return "seed " + std::to_string(gSeed);
}
