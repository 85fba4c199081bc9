#pragma once
// One process-wide seed for a repeatable run. Every place that seeds a random generator from the
// clock (the front end, the server core's C generator, each referee when its room opens, the
// application's launch) asks here instead: with a seed set it gets a value derived from that
// seed, so the same seed plays the same world again; without one it gets the current time in
// seconds, as those places always seeded.
#include <cstdint>
#include <string>

class ServerSeed {
  public:
    // Sets the seed and starts every stream from its beginning again.
    static void set(uint32_t seed);
    // Back to the clock.
    static void clear();
    static bool isSet();
    static uint32_t get();  // 0 when none is set

    // The seed for one more use of `stream` (a seeding site: "front end", "referee Tala", ...).
    // With a seed set: a value mixed from the seed, the stream's name and how many times that
    // stream has asked since set(), so two rooms opened in the same second, or two game kinds,
    // get different seeds. Without: the current time in seconds.
    static unsigned long next(const char* stream);

    // "12345" -> 12345: a whole decimal number from 0 to 4294967295, nothing else.
    static bool parse(const std::string& text, uint32_t& seed);
    // For a summary line: "seed 12345", or that the generators were seeded from the clock.
    static std::string describe();
};
