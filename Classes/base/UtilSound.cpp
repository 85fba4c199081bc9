/*
 * Plays sound effects when the player's setting allows it, builds avatar addresses and keeps the
 * last gold amount in the user defaults.
 */
#include "UtilSound.h"

#include "CUserInfo.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "UtilText.h"
#include "resources/AudioEngine.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"

namespace {
// Handed back in place of an effect id while audio is disabled.
constexpr unsigned int kNoSound = 0xFFFFFFFFu;
constexpr float kAvatarPixels = 278.0f;  // the social picture's side at content scale 1
constexpr const char* kKeyLastNum = "lastNum";
}  // namespace

unsigned int util_playSound(const std::string& file, bool loop) {
    if (!GlobalVar::myData.enableAudio) return kNoSound;
    return eng::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void util_playSoundNoResponse(const std::string& file, bool loop) {
    util_playSound(file, loop);
}

void util_stopMusic(unsigned int id) {
    eng::AudioEngine::getInstance()->stopEffect(id);
}

void util_playMusic(const std::string&, bool) {}
void util_mute() {}

std::string util_getAvaUrl(const CUserInfo* user) {
    if (!user) return "";
    // For login type "f" the address is built from userName; other users have theirs stored in
    // avatar.
    if (user->loginType == "f") return util_getAvaUrlFB(user->userName);
    return user->avatar;
}

std::string util_getAvaUrlFB(const std::string& id) {
    std::string url = Constants::CONST_URL_FBAVA;
    // The cast drops the fraction: scale 0.5 gives 139, and 0.25 gives 69 from 69.5.
    const int side = static_cast<int>(kAvatarPixels * eng::Director::getInstance()->getContentScaleFactor());
    util_replace(url, "@id", id);
    util_replace(url, "@w", std::to_string(side));
    util_replace(url, "@h", std::to_string(side));
    return url;
}

void util_saveUserGold(double amount) {
    eng::UserDefault::getInstance()->setDoubleForKey(kKeyLastNum, amount);
    // Flushed at once so the amount does not wait for a later save.
    eng::UserDefault::getInstance()->flush();
}

double util_getUserGold() {
    // -1 tells that no amount has been saved yet.
    return eng::UserDefault::getInstance()->getDoubleForKey(kKeyLastNum, -1.0);
}
