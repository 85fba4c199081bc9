#pragma once
// Where the programs keep the player's data (the settings store, and so the stored account): one
// folder that the world runner and the game program share.
#include <string>

namespace datadir {

constexpr const char* kDataFolder = "vanto-offline";

// $XDG_DATA_HOME/vanto-offline, else ~/.local/share/vanto-offline; empty when neither is set.
std::string defaultDataDir();
// A relative folder is the one under the working directory at start, kept absolute from then on.
std::string absoluteDir(const std::string& dir);
// Makes the folder when it is missing; false, with the reason for "--data", when it cannot be used.
bool prepareDataDir(const std::string& dir, std::string& error);

}  // namespace datadir
