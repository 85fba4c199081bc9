#pragma once
// The seats panel of the Tiến lên tables: the seats of the panel base plus every player's hand
// row and table row of face-up cards in one container node, the deal with its flip for the
// player's own cards, the greying of earlier throws, the small back beside an opponent who still
// holds cards, the instant-win row, the seats' action labels with their smoke and fireworks, and
// the player's picking of cards by tap (or by a drag across them) with the group suggestions.
//
// Tags inside the card container: 1000 + card id a card of a hand row, 1999 a card on the table.
#include <functional>
#include <vector>

#include "CardGroup.pb.h"
#include "ChairUI.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

class TLDLChair : public ChairUI {
  public:
    static constexpr int kSlots = 63;  // element 0 the count, 1..13 the hand, 14..63 the table
    static constexpr int kHandSlots = 13;
    static constexpr int kFirstTableSlot = 14;
    static constexpr int kEmptySlot = -3;
    static constexpr int kTagHandCard = 1000;  // + card id
    static constexpr int kTagTableCard = 1999;
    static constexpr int kZCards = 10;
    static constexpr int kZInstantRow = 510;  // kZCards + 500
    static constexpr int kRaise = 80;
    static constexpr int kTapDistance = 80;

    // Action codes of the seats' labels.
    static constexpr int kActPassed = -1;
    static constexpr int kActInstantWin = -2;
    static constexpr int kActFrozen = -3;
    static constexpr int kActLastSpade3 = -4;
    static constexpr int kActCardsLeft = 1000;  // + n
    static constexpr int kActRank = 1100;       // + r
    static constexpr int kActLastPlace = 1103;
    static constexpr int kActOut = 1104;

    static TLDLChair* create();
    ~TLDLChair() override;

    // --- BaseGUI / ChairUI
    void initEventHandle() override;
    void initFirstTime() override;
    // A redraw through the base (a seat rotation, a clean-up): the row without greying.
    void updateCards(int seat, const int* cards, bool draw) override;
    void updatePlayerAction(int seat, int code) override;
    void fold(int seat) override;
    void endGame(int seat) override;
    void updateJackpot(int64_t amount, bool golden) override;
    void shiftTop(float dy) override;

    // --- the rows
    // One seat's whole row display (a counted array of kSlots, kEmptySlot for nothing), or null.
    void updateCards(int seat, const int* cards, bool unused, bool greyLater, bool greyThrown);
    void updateCardMini(int seat, int count, bool golden);
    void updateCardNumber(int, int) {}
    void updateToitrang(int seat, const int* cards, int count);
    void unfold(int seat);
    void clearThrowCards();
    eng::Node* searchCardID(int id) const;

    // --- the player's picking (TLDLChairSelect.cpp)
    void setInteractive(bool on);
    bool cardInteractiveBegan(eng::Touch* touch, eng::Event* event);
    void cardInteractiveMoved(eng::Touch* touch, eng::Event* event);
    void cardInteractiveEnded(eng::Touch* touch, eng::Event* event);

    // The picture index of a Tiến lên card id in the card atlas (poker order); -1 for no card.
    static int getClientCardIdx(int id);
    // The face frame of a card id ("ico_card" + index + ".png").
    static std::string faceFrame(int id);
    // The y of the player's hand row in the card container.
    float handBaseY() const;
    bool isInteractive() const { return interactive; }
    eng::Node* getCardsNode() const { return cardsNode; }

    const char* cardAnchorPrefix = "card";
    const char* tableAnchorPrefix = "pcard";
    bool interactive = false;
    bool suggestionValid = false;
    std::vector<int> raisedCards;
    eng::Node* cardsNode = nullptr;
    int sortMode = -1;
    bool animateDeal = false;
    std::vector<int> preselectCards;
    std::function<void(int, bool)> cardSelectCallback;

  protected:
    TLDLChair();

    // A card anchor of the layout ("card" + 1000 + 100 seat + k); null when missing.
    eng::ui::Widget* cardAnchor(int seat, int k) const;
    // A layout widget's position in the card container's space.
    eng::Vec2 inCards(eng::Node* widget) const;
    eng::Vec2 avatarInCards(int seat) const;
    bool isPreselected(int id) const;
    void smoke(int seat);
    void fireworks(int seat);
    // Picks or lays back a hand card at once and tells the scene.
    void raiseCard(eng::Node* sprite, int id, bool up);
    void applySuggestion(eng::Node* tapped, int id);
    eng::Node* handCardAt(const eng::Vec2& world) const;

    eng::EventListenerTouchOneByOne* listener = nullptr;  // retained while the hand takes touches
    // A drag across the hand: the cards it has passed over, in order.
    std::vector<int> dragCards;
    eng::Node* touchStart = nullptr;
};
