#pragma once
// The seats panel of the Mậu binh table: four seats of thirteen cards laid out as three rows
// (five, five and three). The local player's hand is drawn large in "sprZoom" while it is
// arranged (by tap or by drag, two cards at a time changing places) and small in "sprZoomMini"
// once shown; the others' hands are face-down rows that swap places while their owners arrange,
// turned face up at the showdown. The panel labels every row with its hand, warns of a fouled
// arrangement, tells the scene when the hand may be declared special, lays out the row-by-row
// comparisons in an overlay above the table and shows the money results.
//
// Card sprites and tags: the player's arranging cards are children of "sprZoom" tagged
// 1000 + card id; the compact copy's are children of "sprZoomMini" tagged 1000 + slot; the
// other seats' are children of the layout root tagged 1000 + 100 seat + slot (slots from 0).
#include <cstdint>
#include <functional>

#include "CardGroup.pb.h"
#include "ChairUI.h"

namespace CLIENT {
class GameLogicBinh;
}
namespace eng {
class Event;
class Touch;
namespace ui {
class TextBMFont;
}
}  // namespace eng

class BinhChair : public ChairUI {
  public:
    // The kind of a whole arrangement at the showdown.
    static const int TYPE_BINH = 0;  // valid
    static const int TYPE_LUNG = 1;  // fouled: a later row beats an earlier one
    static const int TYPE_BAO = 2;   // declared (not used)

    static constexpr int kSlots = 13;
    static constexpr int kSeats = 4;
    static constexpr int kTagCard = 1000;
    static constexpr int kTagOverlay = 80;
    static constexpr int kZOverlay = 98;
    static constexpr int kActionRemind = 991;
    static constexpr int kActionSwapBase = 10;  // + seat: a seat's face-down shuffle
    static constexpr int kStatusReady = -100;
    static constexpr int kStatusClear = -1;
    static constexpr int kZCardBase = 10;    // the card z base of the seats panels
    static constexpr int kZLifted = 17;      // above the card z base
    static constexpr int kZDropTarget = 15;  // above the card z base
    static constexpr float kDragMark = 20.0f;
    static constexpr float kTapDistance = 80.0f;
    static constexpr float kGlideSeconds = 0.2f;
    static constexpr float kAvatarShift = 320.0f;
    static constexpr float kOtherCardScale = 0.6f;
    static constexpr float kRemindSeconds = 6.0f;
    static constexpr int kAvatarOpacityFull = 255;

    static BinhChair* create();
    ~BinhChair() override;

    // --- ChairUI overrides
    void initFirstTime() override;
    void endTimeoutTurn(int seat) override;
    void updateCards(int seat, const int* cards, bool draw) override;
    using ChairUI::changeTurn;
    void changeTurn(int seat, float seconds, float ratio) override;
    void endGame(int seat) override;
    void shiftTop(float dy) override;
    void onDestroy() override {}

    // --- the hand (seats panel)
    void startGame();
    void updateBinhCards(int seat, const int* cards, bool deal, bool reveal);
    void animateAICards(int seat);
    void reset();
    eng::Node* getCocosStudioCard(eng::Node* parent, int row, int col, int seat) const;
    static void convert2rowcol(int index, int& row, int& col);
    // The final z order of a card in a slot (face-down rows drawn right to left: mirrored).
    int cardZ(int slot, bool mirrored = false) const;

    // --- arrangement by touch
    void enableOrderCard(bool on, int mode);
    void makeCardsTouchable(bool touchable);
    bool cardTouchBegan(eng::Touch* touch, eng::Event* event);
    void cardTouchMoved(eng::Touch* touch, eng::Event* event);
    void cardTouchEnded(eng::Touch* touch, eng::Event* event);

    // --- labels and special hands
    static bool checkBao(int type);
    static std::string _getBaoType(int code);
    static std::string _getGroupType(int type, bool binh);
    static bool _canShowBao(_CardGroup cards, int type);
    bool checkBinhLung(int seat);
    void setBinhHighLbls(eng::Node* node, int seat, const int* cards);
    void setBinhGroupLbls(int seat);
    void updateBinhStatus(int seat, int code);
    int64_t _getBaoWonMoney(int type) const;

    // --- showdown
    void group2Players(int seatA, int seatB, int chi, int typeA, int typeB);
    void showMoneyResultEffect();

    // The room's Mậu binh logic (null outside a Mậu binh room), and the rules every row is judged
    // by (the same logic's rule operations, which read no table state).
    static CLIENT::GameLogicBinh* logic();
    static CLIENT::GameLogicBinh& rules();

    // The node of that name inside `parent`, depth first; null when none.
    static eng::Node* findIn(eng::Node* parent, const std::string& name);
    eng::Node* zoomPanel() const;
    eng::Node* miniPanel() const;
    // A row label ("lblChi" seat _ row) or the status label ("lblBinhLung" seat) under a node.
    eng::ui::TextBMFont* chiLabel(eng::Node* parent, int seat, int row) const;
    eng::ui::TextBMFont* statusLabel(eng::Node* parent, int seat) const;
    eng::ui::TextBMFont* sapChiLabel(int seat) const;
    // Where slot i of a seat's hand lies in the parent that holds its anchors.
    eng::Vec2 slotPosition(eng::Node* parent, int seat, int slot) const;
    // The player's arranging card of a slot (a child of "sprZoom"), or null.
    eng::Node* myCardAt(int slot) const;
    // The seat's stored hand as a group (count and ids in slot order).
    _CardGroup seatGroup(int seat) const;

    const char* chiLabelPrefix = "lblChi";
    const char* statusLabelPrefix = "lblBinhLung";
    const char* cardAnchorPrefix = "icoCard";
    const char* zoomPanelName = "sprZoom";
    const char* miniPanelName = "sprZoomMini";
    const char* sapChiLabelPrefix = "lblSapChi";
    const char* myCardsBgName = "bg_mycards";
    eng::Node* pickedCard = nullptr;
    eng::Vec2 pickedOrigin;
    eng::Vec2 grabOffset;
    eng::Vec2 avatarOrigin;
    int pickedZOrder = 0;
    bool orderEnabled = false;
    bool cardsLocked = false;
    int focusSeat = 0;
    int64_t moneyChange[kSeats] = {};
    std::function<void(int)> onBaoAvailability;
    std::function<void(_CardGroup)> onArrangementChanged;
    std::function<void()> onRemind;

  protected:
    BinhChair();

    void _doSwap(int seat);
    void animate2Card(int seat);
    // Moves seat 0's avatar and its widgets by dx.
    void moveAvatar(float dx);
    void rebuildMiniHand();
    // Every arranging card but `except` to white or grey, named "" (the drop mark cleared).
    void tintCards(eng::Node* except, bool grey);
    // Exchanges two slots of the arrangement and tells the bar and the labels.
    void swapSlots(int cardA, int cardB);
    void glide(eng::Node* card, const eng::Vec2& to, int z);
    int slotOfCard(int card) const;
    void notifyArrangement();
};
