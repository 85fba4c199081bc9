#pragma once
// The game with the robot as the player, without a window: the engine's clock stepped frame by
// frame as fast as they go, a PNG of every new screen, and a summary at the end.
#include <string>

#include "VantoOptions.h"

namespace eng {
class Application;
}

// The robot's seed when the run names none (its choices repeat; the game's generators then
// take the clock).
constexpr unsigned kAutoplaySeed = 20261227;

// Launches app headless at options' size, lets the robot play options.minutes of game time,
// writes each new screen to options.snapshotsDir as "NN-name.png" and prints the summary on
// stdout. With options.hasSeed the robot and every generator of the game and its server play
// from options.seed; the summary names the seed either way. Returns 0; 3 when a check found a fault; 1 when
// the game could not start or a snapshot could not be written.
int runAutoplay(const VantoOptions& options, eng::Application& app, const std::string& program);

// "lobby + terms" -> "lobby-terms": a screen's name as part of a file name.
std::string snapshotFileName(int number, const std::string& screen);
