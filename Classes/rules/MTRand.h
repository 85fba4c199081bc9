#pragma once
// The server's random generator: MT19937 with 32-bit output and one state per
// process. Every object is a handle on that state, so seeding any handle
// reseeds every user of the generator.
#include <cstdint>

class MTRand_int32 {
  public:
    MTRand_int32();
    virtual ~MTRand_int32() {}

    void seed(unsigned long s);
    void seed(const unsigned long* key, int length);
    uint32_t operator()();

  private:
    static const int n = 624, m = 397;
    static uint32_t state[n];
    static int p;
    static bool init;

    static uint32_t twiddle(uint32_t u, uint32_t v) {
        return (((u & 0x80000000UL) | (v & 0x7fffffffUL)) >> 1) ^ ((v & 1UL) ? 0x9908b0dfUL : 0x0UL);
    }
    static void gen_state();
};
