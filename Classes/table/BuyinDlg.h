#pragma once
// The buy-in dialog: how many chips the player brings to the table when taking a seat. A slider
// between the room's minimum buy-in and the smaller of its maximum and the player's wallet, minus
// and plus buttons of a hundredth of the range, and the buy-in button that sends the one request
// (command 33). The dialog does not seat the player: the server's join notice does. Each seats
// panel makes one, keeps it for its whole life and reuses it.
#include <cstdint>

#include "Dlg.h"
#include "ui/Widget.h"

class VSlider;
namespace eng {
class Label;
class Ref;
}  // namespace eng

class BuyinDlg : public Dlg {
  public:
    // Children by tag.
    static constexpr int kTagSlider = 1;
    static constexpr int kTagMinLabel = 2;
    static constexpr int kTagMinCoin = 3;
    static constexpr int kTagMaxLabel = 4;
    static constexpr int kTagMaxCoin = 5;
    static constexpr int kTagAmountLabel = 6;
    static constexpr int kTagWalletLabel = 8;
    static constexpr int kTagWalletCoin = 9;
    // Named children a test or a robot taps.
    static constexpr const char* kNameBuyIn = "btBuyin";
    static constexpr const char* kNameClose = "btClose";
    static constexpr const char* kNameMinus = "btMinus";
    static constexpr const char* kNamePlus = "btPlus";

    static constexpr unsigned kBuyInMaxSize = 28;
    static constexpr int kZOrder = 100;
    static constexpr int64_t kStepsPerRange = 100;

    static BuyinDlg* create();
    bool init() override;

    // Prepares the dialog for one request: the range, the chair asked for, the wallet shown.
    void setInfo(int64_t minBuyIn, int64_t maxBuyIn, int chair, int64_t money);
    // On the dialog stack at z 100, without the slide, not modal.
    void show();
    // Off its parent (and the stack) when it has one.
    void close();

    // The slider's change callback: the chosen amount shows the value shortened.
    void onChangeMoney(int64_t value);
    void onBuyIn(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onExit(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onDecrease(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onIncrease(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // Sends the buy-in request directly, without the dialog (a room with one buy-in amount).
    static void sendBuyin(int chair, int64_t amount);

    VSlider* getSlider() const;
    int64_t getWalletMoney() const { return walletMoney; }
    int getBuyInChair() const { return buyInChair; }

  protected:
    BuyinDlg() = default;

  private:
    eng::Label* labelByTag(int tag) const;

    int64_t walletMoney = 0;
    int32_t buyInChair = -1;
};
