#pragma once
// The manual SMS window: when the platform could not send the top-up message, it shows the
// carrier, the price and the chips, the exact text to send and the short code to send it to, so
// that the player can send it by hand. Its accept button closes it.
#include <string>

#include "Dlg.h"
#include "ui/Widget.h"

class TopupSmsManWindow : public Dlg {
  public:
    static constexpr int kTagAccept = 1;
    static constexpr int kTagCoin = 2;
    static constexpr int kTagInstruction = 3;
    static constexpr int kTagText = 4;
    static constexpr int kTagNumber = 5;
    // The window's height: the fixed places (the message at H - 680 and the number at
    // H - 800 above the lower divider at 300) need a background this tall; the packaged
    // message-box picture is stretched to it.
    static constexpr float kHeight = 1200.0f;

    // Built and initialised, or null with a log line.
    static TopupSmsManWindow* create(int smsType, const std::string& price, const std::string& chips,
                                     const std::string& number, const std::string& text);

    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    int getSmsType() const { return smsType; }

  protected:
    explicit TopupSmsManWindow(int type) : smsType(type) {}
    bool initWithTexts(const std::string& price, const std::string& chips, const std::string& number,
                       const std::string& text);

  private:
    int smsType;
};
