// Between two games, now and then, the robot runs an errand from the lobby as a person moving
// around the app would: a visit to the shop's free-chip hub (the daily gift claimed when it shows
// an amount, else a video watched), or the settings, where it switches the language, sees the
// lobby rebuilt in it, switches back and closes the dialog. On a room list, now and then, a table
// of its own through the create button's bet dialog.
#include <string>
#include <vector>

#include "GUICreateCustomBet.h"
#include "LobbyScene.h"
#include "RobotPlayer.h"
#include "UiScreen.h"
#include "resources/UserDefault.h"
#include "scene/Node.h"

namespace robot {

namespace {

// The lobby's bar: its inner node holds the settings button.
constexpr int kTagBarInner = 34;
constexpr int kTagBarSetting = 7;
// The settings dialog's language areas are named by this and the language's code.
constexpr const char* kLanguageAreaPrefix = "settingLang_";
constexpr const char* kFirstLanguage = "vn";
// The custom-bet dialog's steps up, at most.
constexpr int kMostBetSteps = 3;

// The language codes the dialog offers, in its order; empty for any other dialog.
std::vector<std::string> languagesOffered(eng::Node* dialog) {
    std::vector<std::string> codes;
    const std::string prefix = kLanguageAreaPrefix;
    UiScreen::findIf(
        [&](eng::Node* n) {
            if (n->getName().rfind(prefix, 0) == 0 && UiScreen::shown(n))
                codes.push_back(n->getName().substr(prefix.size()));
            return false;
        },
        dialog);
    return codes;
}

std::string languageInUse() {
    return eng::UserDefault::getInstance()->getStringForKey("lang", kFirstLanguage);
}

}  // namespace

bool RobotPlayer::runErrand() {
    const Errand now = errand;
    errand = kNoErrand;
    switch (now) {
        case kHubErrand:
            if (eng::Node* free = UiScreen::findByTagPath({LobbyScene::kTagGameList, kFreeChipCode})) {
                ++counts.hubErrands;
                return tap(free);
            }
            return false;
        case kSettingsErrand:
            if (eng::Node* setting =
                    UiScreen::findByTagPath({LobbyScene::kTagBottomBar, kTagBarInner, kTagBarSetting});
                UiScreen::touchable(setting) && tap(setting)) {
                ++counts.settingsVisits;
                settingsStep = kSettingsOpened;
                return true;
            }
            return false;
        case kNoErrand:
            break;
    }
    return false;
}

bool RobotPlayer::inSettings(eng::Node* dialog) {
    const std::vector<std::string> codes = languagesOffered(dialog);
    if (codes.size() < 2) return false;
    auto tapLanguage = [&](const std::string& code) {
        sceneAtLanguageTap = UiScreen::scene();
        languageWaited = 0.0f;
        return tap(UiScreen::findByName(kLanguageAreaPrefix + code, dialog));
    };
    switch (settingsStep) {
        case kSettingsOpened: {
            languageBefore = languageInUse();
            std::string other;
            for (const std::string& code : codes)
                if (code != languageBefore && other.empty()) other = code;
            if (other.empty()) break;
            settingsStep = kSwitchedAway;
            return tapLanguage(other);
        }
        case kSwitchedAway:
        case kSwitchedBack: {
            // The lobby is built again in the language tapped, the settings over it.
            if (UiScreen::scene() == sceneAtLanguageTap) {
                languageWaited += kThinkSeconds;
                waitingFor = "the lobby rebuilt in the language tapped";
                if (languageWaited < kLanguageWaitSeconds) return true;
                // The tap was not taken (the screen was still loading): tap again.
                std::string code = languageBefore;
                if (settingsStep == kSwitchedAway)
                    for (const std::string& c : codes)
                        if (c != languageBefore) code = c;
                return tapLanguage(code);
            }
            ++counts.languageSwitches;
            if (settingsStep == kSwitchedAway) {
                settingsStep = kSwitchedBack;
                return tapLanguage(languageBefore);
            }
            break;
        }
        case kSettingsClosed:
            break;
    }
    // Done (or never asked for): the dialog is closed by the back key.
    settingsStep = kSettingsClosed;
    ++counts.backs;
    UiScreen::back();
    return true;
}

bool RobotPlayer::inCustomBet(eng::Node* dialog) {
    if (!dynamic_cast<GUICreateCustomBet*>(dialog)) return false;
    if (customSteps < 0) customSteps = static_cast<int>(rng() % (kMostBetSteps + 1));
    if (customSteps > 0) {
        --customSteps;
        if (eng::Node* plus = UiScreen::findByName("btPlus", dialog); UiScreen::touchable(plus))
            return tap(plus);
    }
    eng::Node* confirm = UiScreen::findByName("btConfirm", dialog);
    if (UiScreen::touchable(confirm) && tap(confirm)) {
        customConfirmed = true;
        return true;
    }
    ++counts.backs;
    UiScreen::back();
    return true;
}

}  // namespace robot
