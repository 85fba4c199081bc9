#pragma once
// The gift-code dialog: the player types a code and redeems it for chips. The code goes to the
// local server; its answer comes back through the client dispatcher to the one open dialog
// (GiftCodeUI::instance), which shows the error text or the chips credited with fireworks.
#include <cstdint>
#include <string>

#include "Dlg.h"
#include "ui/EditBox.h"
#include "ui/Widget.h"

namespace eng {
class Ref;
}

class GiftCodeUI : public Dlg, public eng::ui::EditBoxDelegate {
  public:
    static constexpr int kTagStatus = 122;
    static constexpr int kTagEditBox = 123;
    static constexpr const char* kNameAccept = "btGiftCodeAccept";
    static constexpr const char* kNameEditBox = "giftCodeInput";
    // The box takes 12 characters, but a code is sent only below 12 bytes.
    static constexpr int kMaxTyped = 12;
    static constexpr size_t kMaxCodeBytes = 11;
    static constexpr unsigned kCodeMaxSize = 23;
    static constexpr unsigned kMyInfoMaxSize = 6;
    // The rows need this much height of the (unscaled) background; a shorter picture is stretched.
    static constexpr float kMinHeight = 1200.0f;
    static constexpr float kFieldWidth = 800.0f;
    static constexpr float kFieldHeight = 100.0f;
    static constexpr float kFieldY = 550.0f;
    static constexpr float kGuideFromTop = 400.0f;
    static constexpr float kTitleFromTop = 100.0f;
    static constexpr float kStatusY = 370.0f;
    static constexpr float kUpperDividerFromTop = 200.0f;
    static constexpr float kLowerDividerY = 300.0f;
    static constexpr float kDividerMargin = 20.0f;
    static constexpr float kAcceptY = 70.0f;
    static constexpr float kGiftX = 12.0f;
    static constexpr float kGiftY = 10.0f;

    // The dialog built last, until a gift-code dialog is destroyed; the dispatcher delivers
    // results only through it.
    static GiftCodeUI* instance;

    // Built and initialised, or null (with a log line) when it cannot be built.
    static GiftCodeUI* create();
    bool init() override;
    ~GiftCodeUI() override;

    // The accept button: sends the trimmed code, or says at once that it is not valid.
    void onConfirmTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The server's answer: -1 for a refused code, else the chips credited (0 included).
    void showRewardedResult(int64_t amount);

    void editBoxEditingDidBegin(eng::ui::EditBox*) override {}
    void editBoxEditingDidEnd(eng::ui::EditBox*) override {}
    void editBoxTextChanged(eng::ui::EditBox*, const std::string&) override {}
    void editBoxReturn(eng::ui::EditBox*) override {}

  protected:
    GiftCodeUI();

    void setStatus(const std::string& text);
    eng::ui::EditBox* editBox() const;
};
