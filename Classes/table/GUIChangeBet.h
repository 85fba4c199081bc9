#pragma once
// The bet change between games: the owner's change-bet button and request, the bet chooser it
// opens, the box that asks every other seated player to accept the new bet or leave within a
// countdown (with a money check on acceptance), and the countdown the owner sees meanwhile.
#include <cstdint>
#include <functional>
#include <string>

#include "Dlg.h"
#include "ui/Widget.h"

class MsgBox;
namespace eng {
class Ref;
namespace ui {
class Button;
}
}  // namespace eng

class GUIChangeBet : public Dlg {
  public:
    static constexpr int kTagCountdown = 65;
    static constexpr int kZOrder = 100;
    static constexpr unsigned kRequestMaxSize = 28;
    static constexpr float kLoadingSeconds = 1.0f;
    // Names a test or a robot taps.
    static constexpr const char* kNameButton = "btChangeBet";
    static constexpr const char* kNameAccept = "btAcceptBet";
    static constexpr const char* kNameCancel = "btCancelBet";

    static GUIChangeBet* create();
    bool init() override;

    // The owner's change-bet button (hidden; the table shows it to the owner between games).
    static eng::ui::Button* createBt();
    // The button's touch callback: explains a refusal, or asks the server for a change (45).
    static void onOpenGUI(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Nothing for the room's current bet; otherwise the change request, 45 to ask, 46 to set it.
    static void sendChangeBet(int64_t bet, bool ask);

    // The bet chooser for the owner, with the server's seconds to choose.
    static void openBetChooser(int seconds);
    // Whether the dialog is the custom-bet dialog (the bet chooser).
    static bool isCustomBetDialog(const Dlg* dialog);
    // The box telling the player that his money does not reach `required` at this level: yes
    // "chargeMoney" and no `otherKey` while top-up is allowed, else the one button `otherKey`.
    static MsgBox* showNotEligibleBox(int64_t required, std::function<void(bool)> answer,
                                      const std::string& otherKey);

    // The owner's countdown overlay, or every other player's accept-or-leave box.
    void showNotifyChangeBetGUI(int seconds, int64_t oldBet, int64_t newBet);
    void update(float dt) override;
    void ok(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void cancel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The answer of the not-eligible box opened by ok: the top-up window or the free chips.
    void __cbhandleClickMsg(bool yes);
    static void answerOutOfMoney(bool yes);

    bool isOwnerCountdown() const { return ownerCountdown; }

    int64_t announcedBet = 0;
    float secondsLeft = 0.0f;

  protected:
    GUIChangeBet() = default;

  private:
    void showCountdown();
    bool ownerCountdown = false;
};
