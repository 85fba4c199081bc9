#pragma once
// The game with the robot as the player, without a window: the engine's clock stepped frame by
// frame as fast as they go, a PNG of every new screen, and a summary at the end.
#include <string>

#include "VantoOptions.h"

namespace eng {
class Application;
}

// The robot's seed: every run plays the same game.
constexpr unsigned kAutoplaySeed = 20261227;

// Launches app headless at options' size, lets the robot play options.minutes of game time,
// writes each new screen to options.snapshotsDir as "NN-name.png" and prints the summary on
// stdout. Returns 0; 3 when a check found a fault; 1 when the game could not start or a
// snapshot could not be written.
int runAutoplay(const VantoOptions& options, eng::Application& app, const std::string& program);

// "lobby + terms" -> "lobby-terms": a screen's name as part of a file name.
std::string snapshotFileName(int number, const std::string& screen);
