/*
 * Generates 32-bit Mersenne Twister numbers from one static table. Seeding fills the table and
 * sets p to n, which makes the next draw run gen_state first. Each draw then uses up one word, and
 * the table is renewed after 624 of them.
 */
#include "MTRand.h"

uint32_t MTRand_int32::state[MTRand_int32::n];
int MTRand_int32::p = 0;
bool MTRand_int32::init = false;

MTRand_int32::MTRand_int32() {
    // Only an unseeded generator gets the default seed, so a new handle never restarts the
    // sequence.
    if (!init) seed(5489UL);
    init = true;
}

void MTRand_int32::gen_state() {
    for (int i = 0; i < n - m; ++i) state[i] = state[i + m] ^ twiddle(state[i], state[i + 1]);
    // From i = 227 on, i + m would pass the end, so the index wraps to words already renewed in
    // this pass.
    for (int i = n - m; i < n - 1; ++i) state[i] = state[i + m - n] ^ twiddle(state[i], state[i + 1]);
    state[n - 1] = state[m - 1] ^ twiddle(state[n - 1], state[0]);
    p = 0;
}

void MTRand_int32::seed(unsigned long s) {
    state[0] = static_cast<uint32_t>(s & 0xffffffffUL);
    for (int i = 1; i < n; ++i) state[i] = 1812433253UL * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    p = n;
    init = true;
}

void MTRand_int32::seed(const unsigned long* key, int length) {
    seed(19650218UL);
    if (!key || length <= 0) return;
    int i = 1, j = 0;
    for (int k = (n > length ? n : length); k; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1664525UL)) +
                   static_cast<uint32_t>(key[j]) + j;
        ++j;
        j %= length;
        if ((++i) == n) {
            state[0] = state[n - 1];
            i = 1;
        }
    }
    for (int k = n - 1; k; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1566083941UL)) - i;
        if ((++i) == n) {
            state[0] = state[n - 1];
            i = 1;
        }
    }
    // A nonzero word is guaranteed, since an all-zero table would yield only zeros.
    state[0] = 0x80000000UL;
    p = n;
}

uint32_t MTRand_int32::operator()() {
    if (p == n) gen_state();
    uint32_t x = state[p++];
    x ^= (x >> 11);
    x ^= (x << 7) & 0x9d2c5680UL;
    x ^= (x << 15) & 0xefc60000UL;
    return x ^ (x >> 18);
}
