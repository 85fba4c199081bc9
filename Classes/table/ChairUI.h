#pragma once
// The seats panel of a card table: one layer that draws every seat at once. Per-seat state is
// kept by screen seat (0 is the bottom seat, where the local player sits); the server speaks in
// chairs and cChair/sChair convert. Each game derives its own panel, sets the widget names, z
// orders and card slot count in its constructor, and loads its layout; initEventHandle (after the
// layout has loaded) and initFirstTime (at the first join) do the rest.
//
// Items the panel creates are found again by tag (panel children unless noted):
//   seat + 10 / seat + 20 invite / sit button (layout root), seat + 20 action label,
//   seat + 100 name, seat + 200 table money, 300 + 2 seat bet label, 301 + 2 seat bet chip,
//   seat + 400 avatar picture (layout root), seat + 600 turn timer (layout root),
//   1000 + 100 seat + k the k-th card face (k from 1), 9 win effect, 800 jackpot counter
//   (layout root), 45 owner icon, 999999 dealer icon.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BaseGUI.h"
#include "base/Color.h"
#include "base/Math.h"
#include "ui/Widget.h"

namespace eng {
class Node;
class Texture2D;
class Sprite;
namespace ui {
class ImageView;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class BuyinDlg;

// The player action codes a seat's action label shows; the poker panels give the codes above 1
// their texts.
enum PLACT {
    PLACT_NONE = 0,
    PLACT_WIN = 1,
    PLACT_CHECK = 2,
    PLACT_CALL = 3,
    PLACT_SB = 4,
    PLACT_BB = 5,
    PLACT_BET = 6,
};

class ChairUI : public BaseGUI {
  public:
    // The jackpot show's backlight: a glow three times its picture, meant to reach past the screen's edges.
    static constexpr const char* kNameJackpotBacklight = "jackpotBacklight";
    // Codes of a result the base itself knows.
    enum CHAIR_CONSTS {
        ACTION_NONE = 0,
        ACTION_WIN = 1,
    };

    static constexpr int MAX_SEATS = 7;
    static constexpr int DEFAULT_CARD_SLOTS = 30;
    static constexpr int PUBLIC_CARD_COUNT = 5;

    // Tags.
    static constexpr int TAG_INVITE = 10;
    static constexpr int TAG_SIT = 20;
    static constexpr int TAG_ACTION = 20;
    static constexpr int TAG_NAME = 100;
    static constexpr int TAG_MONEY = 200;
    static constexpr int TAG_BET = 300;       // + 2 * seat
    static constexpr int TAG_BET_CHIP = 301;  // + 2 * seat
    static constexpr int TAG_AVATAR = 400;
    static constexpr int TAG_TIMER = 600;
    static constexpr int TAG_CARD = 1000;  // + 100 * seat + k, k from 1
    static constexpr int TAG_WIN = 9;
    static constexpr int TAG_JACKPOT_COUNTER = 800;
    static constexpr int TAG_OWNER = 45;
    static constexpr int TAG_DEALER = 999999;
    static constexpr int TAG_JACKPOT_SHOW = 900;
    static constexpr int TAG_JACKPOT_BACKLIGHT = 899;
    static constexpr int ACTION_TAG_JACKPOT_BLINK = 11;

    ~ChairUI() override;

    // --- BaseGUI
    void initEventHandle() override;
    void onDestroy() override;

    // --- virtual interface, in slot order
    virtual void setSit0(int chair);
    virtual void initFirstTime();
    // Stores a seat's user id: 0 when the seat already holds another id (kept), else 1.
    // uid -1 (as unsigned) clears and always succeeds.
    virtual int setUid(int seat, unsigned uid);
    virtual int getChairByUid(unsigned uid);
    virtual int getUidByChair(int seat);
    virtual void playWin(int seat);
    virtual void validateAllSitStates();
    virtual void onTouchSit(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    virtual void endTimeoutTurn(int seat);
    virtual void highlight(int seat, int* flags);
    virtual void highlightPCards(int* flags);
    // 0 taken (avatar shown), 1 empty with an invite button, 2 empty with a sit button.
    virtual void setState(int seat, int state);
    virtual void updateUserInfo(int seat, const char* name, const char* avatar);
    virtual void updateUserInfo(int seat, int64_t money, int64_t bet);
    virtual void updateUserInfo(int seat, bool dealer);
    virtual void updateCards(int seat, const int* cards, bool draw);
    virtual void updatePlayerAction(int seat, int action);
    virtual void showPublicCards(int count, int* cards);
    virtual void updatePotMoney(int64_t amount, bool animate);
    virtual void changeTurn(int seat);
    virtual void changeTurn(int seat, float seconds, float fraction);
    virtual void fold(int seat);
    virtual void endGame(int seat);
    virtual void updateAllPlayerPos(int chair);
    virtual void updateJackpot(int64_t amount, bool won);
    virtual eng::Rect getChairBoundingBox(int seat);
    virtual int cChair(int chair);
    virtual int sChair(int seat);
    virtual void showMoneyEffect(int seat, int64_t amount, int fromSeat);
    virtual void showBuyinDlg();
    virtual void shiftTop(float dy);
    virtual bool arrangeForSmallScreen();

    // --- plain operations
    void closeBuyinDlg();

    // Player display.
    void createAvatar(const char* bytes, unsigned length, int tag, int seat, int roomVisit);
    void reloadAvatars();
    // A chip group (bet background, amount, chip) that fades out over the last second of its
    // lifetime and then removes itself; -1 keeps it. Returned unattached (autoreleased).
    static eng::Node* createMoneyLabel(int64_t amount, float lifetime);
    void updateRoomOwner(int seat);
    void showParticle(int seat, const std::string& plist, const std::string& texture, float dx, float dy,
                      bool useColours, const eng::Color4F& start, const eng::Color4F& end);
    eng::Sprite* drawAvatar(eng::Texture2D* texture);

    // Cards. A counted card array: element 0 the count n, then n card ids (0..51, -1 face
    // down, -2 golden face down).
    static int* prepareCardsMem(unsigned count, int fill);
    static void deleteCardsMem(int* cards);
    static std::string getCardTextureName(int id, bool mini, bool withExtension);
    std::string getCardFoldTextureName(bool mini, bool withExtension);
    void highlightCard(int seat, int slot, const eng::Color3B& colour);
    // "ico_chip_card" followed by the index of an amount's chip picture (0..5).
    static int chipIndex(int64_t amount);
    static std::string chipPicture(int64_t amount);
    // The layout name of a seat's face-down slot k: "imgFold" + (100 seat + k), "00" in front of
    // a single digit.
    std::string foldSlotName(int seat, int k) const;

    // Effects.
    void showOverallWonMoney(int seat, int64_t amount);
    void showEffectJackpotWon(std::function<void()> done, int seat, int64_t amount);

    // The seat count of the room (maxUser), at most MAX_SEATS; 0 without a room.
    int seatCount() const;
    // A screen seat this table uses (0 .. seatCount() - 1).
    bool validSeat(int seat) const;
    // A layout widget by prefix + seat number, or by its whole name; nullptr when missing.
    eng::ui::Widget* seatWidget(const char* prefix, int seat) const;
    eng::ui::Widget* layoutWidget(const std::string& name) const;

    // --- widget names (set by each game's panel)
    const char* jackpotHolderName = "imgJackpotHolder";
    const char* jackpotLightName = "imgJackpotLight";
    const char* jackpotName = "imgJackpot";
    const char* jackpot1Name = "imgJackpot1";
    const char* avatarPrefix = "avaNo";
    const char* betBgPrefix = "betBg";
    const char* invitePrefix = "icoInvite";
    const char* emptyAvatarPrefix = "emptyAva";
    const char* sitPrefix = "icoSit";
    const char* publicCardPrefix = "pCards";
    const char* potMoneyName = "potMoney";
    const char* potImageName = "potImg";
    const char* potBgName = "potBg";
    const char* foldSlotPrefix = "imgFold";
    const char* totalMoneyPrefix = "totalMoney";

    bool invitesAllowed = true;
    int32_t cardSlotCount = DEFAULT_CARD_SLOTS;  // a game's panel sets its own; the base never resets it
    int32_t winSeat = -1;
    int32_t dealerSeat = -1;
    int32_t ownerSeat = -1;
    int32_t sit0 = -1;
    int32_t seatState[MAX_SEATS] = {};
    int32_t seatUid[MAX_SEATS] = {-1, -1, -1, -1, -1, -1, -1};
    // Each seat keeps its own copy of the name: the player record it came from may go first.
    std::string seatName[MAX_SEATS];
    int64_t seatMoney[MAX_SEATS] = {-1, -1, -1, -1, -1, -1, -1};
    int64_t seatBet[MAX_SEATS] = {-1, -1, -1, -1, -1, -1, -1};
    int* seatCards[MAX_SEATS] = {};  // owned counted arrays, null when none
    int* publicCards = nullptr;      // owned, room for PUBLIC_CARD_COUNT cards
    int32_t seatAction[MAX_SEATS] = {};
    int32_t seatFolded[MAX_SEATS] = {};
    BuyinDlg* buyinDlg = nullptr;  // retained
    bool initialised = false;
    int64_t potAmount = 0;

    int32_t zRoot = 2;
    int32_t zChip = 3;
    int32_t zAvatar = 4;
    int32_t zLabel = 5;
    int32_t zDealer = 10;
    int32_t zEffect = 3000;

    int32_t turnSeat = -1;
    // The poker scenes set it at each hand start: their panels animate newly dealt cards while
    // it is true.
    bool dealAnimated = false;

  protected:
    ChairUI() = default;

    // validSeat, with a log line naming the operation when it is not.
    bool checkSeat(int seat, const char* operation) const;
    // A point of a node's own anchor-relative space, in the panel's space.
    eng::Vec2 toPanel(eng::Node* node, const eng::Vec2& fromAnchor) const;
    // The same for the seat's avatar frame.
    eng::Vec2 seatPointInPanel(int seat, const eng::Vec2& fromAnchor) const;
    // A node's position in the layout root's space.
    eng::Vec2 positionInRoot(eng::Node* node) const;
    // Sets the text of the text widget prefix + seat, when the layout has it.
    void setSeatText(const char* prefix, int seat, const std::string& text);
    // The layout's bitmap-font label of that name; nullptr when missing. A label of another kind
    // is logged and not used: a system font has no digits to draw here.
    eng::ui::TextBMFont* fontLabel(const std::string& name) const;
    // Removes the seat's card faces and hides its face-down slots; the stored cards stay.
    void clearCardDrawing(int seat);
    // Whether a seat's face-down slot k exists, and the slot.
    eng::ui::ImageView* foldSlot(int seat, int k) const;

    // The avatar picture of a texture on the layout root at the seat's frame, 278 x 278 units.
    eng::Sprite* placeAvatar(eng::Texture2D* texture, int tag, int seat);
    // Removes the layout root's pictures with that tag, and the textures of downloaded ones.
    void removeAvatar(int tag);

    // The buy-in dialog (kept for the panel's life).
    void createBuyinDlg();
    void releaseBuyinDlg();
    bool buyinDlgShown() const;
    void openBuyinDlg(int64_t minBuyIn, int64_t maxBuyIn, int chair, int64_t wallet);
    static void sendBuyinRequest(int chair, int64_t amount);

  private:
    // Guards the avatar downloads against a panel that is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// One blink step of the jackpot light, driven by its node tag.
void animJackpotLight(eng::Node* light);
