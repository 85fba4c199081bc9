#pragma once
// One run of the world runner after its options are read: the server brought up, the player
// logged in, the clock run for the options' seconds (or until *stop is set), the room events
// and the summary written to out, failures to err. The runner's main and its tests share it.
#include <csignal>
#include <cstdio>
#include <string>

#include "WorldOptions.h"

// Returns the runner's exit status: 0 done, 1 the player could not log in, 3 a check of the
// automatic player or a save of the account failed. With options.hasSeed the server's
// generators replay that seed (and the automatic player plays from it); the summary names the
// seed either way.
int runWorld(const WorldOptions& options, std::FILE* out, std::FILE* err, const std::string& program,
             const volatile std::sig_atomic_t* stop);
