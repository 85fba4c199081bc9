#pragma once
// Sounds (only while the player's audio setting is on), avatar addresses and the stored amount.
#include <string>

class CUserInfo;

// The audio engine's id, or the "no sound" id (all bits set) while audio is off.
unsigned int util_playSound(const std::string& file, bool loop);
void util_playSoundNoResponse(const std::string& file, bool loop);
void util_stopMusic(unsigned int id);
// There is no background music; both do nothing.
void util_playMusic(const std::string& file, bool loop);
void util_mute();

// A social-network account's picture comes from the network; others carry it in the record.
std::string util_getAvaUrl(const CUserInfo* user);
std::string util_getAvaUrlFB(const std::string& id);

void util_saveUserGold(double amount);
double util_getUserGold();  // -1.0 when nothing is stored
