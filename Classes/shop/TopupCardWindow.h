#pragma once
// The scratch-card top-up window for one card type (one per carrier). The player types the card's
// serial and PIN; the send button asks the card service whether the card is good and hands its
// one-number answer to the local server, which credits the chips or reports a failure code. The
// result text comes back into the window (currentWindow). Three failed answers in a row close
// the window with a penalty message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Dlg.h"
#include "ui/EditBox.h"
#include "ui/Widget.h"

namespace eng {
class Touch;
namespace ui {
class Button;
}
}  // namespace eng

class TopupCardWindow : public Dlg, public eng::ui::EditBoxDelegate {
  public:
    static constexpr int kCardTypeCount = 3;
    static constexpr int kTagSend = 99;
    static constexpr int kTagSerial = 100;
    static constexpr int kTagPin = 101;
    static constexpr int kTagMessage = 124;
    static constexpr int kAttempts = 3;
    static constexpr int kSerialMaxLength = 30;
    static constexpr int kPinMaxLength = 40;
    // The service's answers up to this are failure codes; above it, the credited amount.
    static constexpr int64_t kFailureLimit = 100000;
    // The window's height. The fixed places (boxes at 560 and 800, the lower divider at 300)
    // need a background this tall; the packaged message-box picture is stretched to it.
    static constexpr float kHeight = 1200.0f;

    // Built and initialised for card type 0..2 (it becomes currentWindow), or null with a log line.
    static TopupCardWindow* create(int cardType);
    ~TopupCardWindow() override;

    // The open card window, or null; the client's card result goes to it.
    static TopupCardWindow* currentWindow;

    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Sends the card request; false (with a log line, nothing fetched) when the service address
    // is not an https one.
    static bool requestCardOffline(unsigned type, const std::string& serial, const std::string& pin);
    // The service's answer body: parsed and handed to the local server, whether or not a window
    // is still open.
    static void onRequestCardOffline(const char* data, unsigned length);
    void showSvrMsg(const std::string& text);
    void handleTopupResult(bool ok);

    void editBoxEditingDidBegin(eng::ui::EditBox* box) override;
    void editBoxEditingDidEnd(eng::ui::EditBox*) override {}
    void editBoxTextChanged(eng::ui::EditBox*, const std::string&) override {}
    void editBoxReturn(eng::ui::EditBox* box) override;

    // --- the request's rules, on their own
    // The typed text without spaces and hyphens.
    static std::string cleanInput(const std::string& text);
    // Every byte but an ASCII letter or digit as "%" and two hexadecimal digits (util_encodeURL).
    static std::string encodeCardText(const std::string& text);
    // The request address built on an address template with "%d" (the type) and "%s" (serial and
    // PIN); empty when the template is not an https address.
    static std::string buildRequestAddress(const std::string& addressTemplate, unsigned type,
                                           const std::string& serial, const std::string& pin);
    // The answer as the service's integer: leading white space, an optional sign, digits, the
    // rest ignored; no digits give 0. A number outside the 32-bit range gives 0 (a failure).
    static int64_t parseAnswer(const std::string& body);

    int getCardType() const { return cardType; }
    int getAttemptsLeft() const { return attemptsLeft; }
    int getCloseCountdown() const { return closeCountdown; }
    const std::string& getSerial() const { return serial; }
    const std::string& getPin() const { return pin; }

  protected:
    explicit TopupCardWindow(int type) : cardType(type) {}
    bool init() override;

  private:
    void addPriceTable(float w, float h);
    void addInputs(float w, float h);
    void setInputsEnabled(bool enabled);
    bool onCardWindowTouchBegan(eng::Touch* touch);
    void onCardWindowTouchEnded(eng::Touch* touch);

    int closeCountdown = 0;
    int cardType;
    std::string serial;
    std::string pin;
    int attemptsLeft = kAttempts;
    eng::ui::Button* sendButton = nullptr;
    eng::ui::EditBox* serialBox = nullptr;
    eng::ui::EditBox* pinBox = nullptr;
};

// The card request through the command channel instead of the card service: command 11 with the
// card type and serial + "," + PIN (at most kCardDataMaxBytes). No screen sends it; the local
// server only decodes it. A card text that does not fit is refused with a log line, never cut:
// false, nothing sent.
constexpr unsigned kCardTopupMaxSize = 399;
constexpr size_t kCardDataMaxBytes = 386;  // 388 bytes on the wire with the field's length
bool util_sendCardTopup(unsigned type, const std::string& serial, const std::string& pin);
