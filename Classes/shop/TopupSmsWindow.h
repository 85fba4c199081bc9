#pragma once
// The SMS top-up window for one carrier: fixed prices with the chips each buys. A tap on a price
// composes the payment gateway's message for that price and the local player and asks the
// platform to send it to the gateway's short code; when the platform cannot, the manual window
// (TopupSmsManWindow) shows what to send and where. Nothing comes back from the gateway.
#include <string>

#include "Dlg.h"
#include "ui/Widget.h"

class TopupSmsWindow : public Dlg {
  public:
    static constexpr int kMobiphone = 0;
    static constexpr int kVinaphone = 1;
    static constexpr int kViettel = 2;
    static constexpr int kSmsTypeCount = 3;
    static constexpr int kRowCount = 6;
    static constexpr int kTagPrice = 100;  // + row
    // After the platform took a message, the prices stay asleep this long: an accidental second
    // tap must not buy twice.
    static constexpr float kSendPendingSeconds = 3.0f;
    // The paragraph panel is stretched to this height so that the three lines of prices fit in it.
    static constexpr float kPanelHeight = 700.0f;

    // One price of the table; the texts are the gateway's and the shop's own.
    struct Row {
        const char* buttonText;     // "NT 10K đ"
        const char* chipsText;      // "$ 250.000"
        const char* shortPrice;     // "10K"
        const char* shortChips;     // "250K"
        const char* afterKeyword;   // Mobiphone and Vinaphone: " NAP10 "
        const char* beforeKeyword;  // Viettel: "MW 10000 "
    };
    static const Row kRows[kRowCount];

    // Built and initialised for SMS type 0..2, or null with a log line.
    static TopupSmsWindow* create(int smsType);

    // The gateway's short code, shared by the carriers. Empty (the default of a build that names
    // no gateway): nothing is sent and the player is told SMS top-up is not available.
    static std::string& shortCode();
    // Row 5 is not offered on Vinaphone.
    static bool hasRow(int smsType, int row);
    // The gateway's text for a row, followed directly by the login type and the user name.
    static std::string composeText(int smsType, int row, const std::string& loginType,
                                   const std::string& userName);
    // "Mobiphone", "Vinaphone", "Viettel"; empty for another type.
    static std::string carrierName(int smsType);

    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    int getSmsType() const { return smsType; }
    bool isSendPending() const { return sendPending; }

  protected:
    explicit TopupSmsWindow(int type) : smsType(type) {}
    bool init() override;

  private:
    void sendRow(int row);
    void setPricesAwake(bool awake);

    int smsType;
    bool sendPending = false;
};
