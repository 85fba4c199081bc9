#pragma once
// The settings dialog: sound, vibration and play invitations switched on or off, the social
// account logged into or out of, and the language of every text. Each change takes effect at
// once and is written through to the stored settings, so it survives a restart. The dialog keeps
// no state: it reads the flags and the stored language when it is built.
#include <cstdint>
#include <string>

#include "Dlg.h"
#include "ui/Widget.h"

namespace eng {
class Ref;
}

class SettingGUI : public Dlg {
  public:
    // Names a player's touch finds (the switches' tracks, the social button, the language areas
    // "settingLang_" + code).
    static constexpr const char* kNameAudio = "settingAudio";
    static constexpr const char* kNameVibration = "settingVibration";
    static constexpr const char* kNameInvite = "settingInvite";
    static constexpr const char* kNameSocial = "btSettingSocial";
    static constexpr const char* kNameLangPrefix = "settingLang_";
    static constexpr const char* kNameVersion = "settingVersion";
    static constexpr const char* kNameSocialNote = "settingSocialNote";

    // The rows below need this much height of the background; a shorter picture is stretched.
    static constexpr float kMinHeight = 1250.0f;
    static constexpr float kTitleFromTop = 30.0f;
    static constexpr float kDividerFromTop = 184.0f;
    static constexpr float kVersionFromRight = 50.0f;
    static constexpr float kVersionFromTop = 150.0f;
    static constexpr float kTitleGap = 40.0f;       // between the title and the version
    static constexpr float kDividerMargin = 55.0f;  // the divider's ends from the sides
    static constexpr float kSwitchGap = 10.0f;
    static constexpr float kLeftColumnX = 120.0f;
    static constexpr float kRightColumnX = 910.0f;
    static constexpr float kFirstRowFromTop = 400.0f;
    static constexpr float kSecondRowFromTop = 630.0f;
    static constexpr float kSocialX = 250.0f;
    static constexpr float kSocialY = 140.0f;
    static constexpr float kSocialNoteGap = 50.0f;
    static constexpr float kLangRowFromTop = 870.0f;
    static constexpr float kLangFirstX = 240.0f;
    static constexpr float kLangStep = 300.0f;
    static constexpr float kLangAreaHeight = 200.0f;
    static constexpr float kLangFlagRise = 50.0f;
    static constexpr float kLangLabelDrop = 50.0f;
    static constexpr uint8_t kOtherLangOpacity = 102;
    static constexpr float kLoadingSeconds = 3.0f;
    static constexpr int kZOrder = 100;

    static SettingGUI* create();
    bool init() override;

    // The switches' change callbacks: the flag, the stored setting, and a flush.
    static void onAudio(bool on);
    // Switching vibration on vibrates once as a sample.
    static void onVibration(bool on);
    static void onInvite(bool on);
    // The social button: a guest leaves for the login scene and starts a social login; a social
    // player logs out and returns to the login scene as a guest.
    void onFB(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Stores the language and rebuilds the lobby with a new settings dialog over it. The current
    // language is not tested: tapping it reloads all the same.
    void onLangChange(const std::string& code);

  protected:
    SettingGUI() = default;
};

// Forgets the social login: the stored guest name emptied (the next guest login makes one from
// the device id), the remembered social login cleared, and the plug-in logged out.
void util_fbLogout();
