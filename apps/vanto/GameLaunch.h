#pragma once
// The game's own launch for the desktop hosts: the scenes the app base builds, where its files
// are, and the application object.
#include "VantoOptions.h"

class VantoApp;

// Registers the login and table scenes with the app base, makes options' resource root the
// engine's default one (the launch adds its density folder, "shared" and "avt" under it), puts
// the hand-written folder ahead of the search paths it adds, makes options' data directory the
// writable one, and creates the application object. The host then opens its view and launches it.
VantoApp* prepareGame(const VantoOptions& options);
// Destroys the application object; the director's scenes must be gone already.
void endGame();
