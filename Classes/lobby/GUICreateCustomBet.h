#pragma once
// The custom-bet dialog: a bet chosen from a fixed list of allowed bets with a slider and minus
// and plus buttons. In create-room mode confirming creates and joins a room at the bet; in
// new-bet mode (a table owner's bet change, with the server's countdown) it sends the new bet.
// Either way the player's money is checked first; short of it, a box offers the top-up or the
// free chips. The allowed bets are the "betRanges" setting, by game kind and level. The layout
// comes from "ui/customBet.json".
#include <cstdint>
#include <vector>

#include "Dlg.h"

class VSlider;
namespace eng {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class GUICreateCustomBet : public Dlg {
  public:
    static constexpr const char* kLayout = "ui/customBet.json";
    static constexpr int kTagBetLabel = 43;
    static constexpr int kTagSlider = 45;
    static constexpr int kTagConfirm = 47;
    static constexpr int kTagLimits = 18;
    static constexpr int kTagCountdown = 65;
    static constexpr int kZOrder = 100;

    static GUICreateCustomBet* create();
    bool init() override;

    // The allowed bets of a level of a game server. A missing entry, or one that does not read as
    // ascending positive amounts, gives the level's own bets from the game server's configuration
    // (and a log line).
    static std::vector<int64_t> getBetRanges(int level, int gameServerId);
    // Reads one "betRanges" text ("500,1k, 2k,1m"); false when a piece is not an amount.
    static bool parseBetRange(const std::string& text, std::vector<int64_t>* bets);

    // Needs at least one bet; an empty list is refused with a log line.
    void updateBetRanges(std::vector<int64_t> bets);
    void setCurrentValue(int64_t bet);
    void show(bool createRoom, int seconds);
    void updateBetMinMax(int64_t min, int64_t max);
    void onChangeMoney(int64_t value, bool released);
    void update(float dt) override;

    void ok();
    void cancel();
    void changeBet(bool up);

    int64_t getCurrentBet() const { return currentBet; }
    int getBetIndex() const { return betIndex; }
    bool isCreateRoomMode() const { return mode; }
    float getCountdown() const { return countdown; }
    const std::vector<int64_t>& getBets() const { return bets; }
    VSlider* getSlider() const { return slider; }

    // The room level the bets belong to; the opener sets it.
    int level = 0;

  protected:
    GUICreateCustomBet() = default;
    // Moves the slider to the bet at index i.
    void moveTo(int i);

    int64_t currentBet = 0;
    bool mode = true;
    int betIndex = 0;
    std::vector<int64_t> bets;
    float countdown = 0.0f;
    VSlider* slider = nullptr;
};
