#pragma once
// The game without a window or a display: frames drawn off screen, the last one kept as a PNG.
#include <memory>
#include <string>

#include "VantoOptions.h"

namespace eng {
class Application;
}

// Launches app on an off-screen frame of options' size, runs options.frames frames of the
// director's interval (as fast as they go: no wall clock) and writes the last to
// options.snapshotFile. Returns 0, or 1 with the reason on stderr.
int runSnapshot(const VantoOptions& options, eng::Application& app, const std::string& program);
