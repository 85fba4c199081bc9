#pragma once
// The shop hub: a full-screen dialog with the player's bar (avatar, name, live balance), a
// horizontal list of large item buttons and a back button. In top-up mode the items open the
// scratch-card and SMS windows; in free-chip mode they invite friends, share a link, rate the
// app, claim the daily gift and start a rewarded video, and the glowing top-up button shows.
#include <cstdint>

#include "Dlg.h"
#include "ui/Widget.h"

class VScrollList;

class TopupWindow : public Dlg {
  public:
    // Tags on the hub and on its items.
    static constexpr int kTagBack = 1;
    static constexpr int kTagBalance = 98;
    static constexpr int kTagItemTitle = 56;
    static constexpr int kTagTopupItem = 100;     // + j, j = 0..5: cards 0..2, SMS 3..5
    static constexpr int kTagStore = 106;         // a task, no item
    static constexpr int kTagFreeChipItem = 200;  // + id, id = 0..5
    static constexpr int kTagInvite = 200;
    static constexpr int kTagShare = 201;
    static constexpr int kTagRate = 202;
    static constexpr int kTagGiftCode = 203;  // a task, no item
    static constexpr int kTagVideo = 204;
    static constexpr int kTagDailyGift = 205;
    static constexpr int kTagSpent = 300;  // an item already used (its own tag replaced)

    static constexpr const char* kNameBack = "btHubBack";

    // Layout, in design units.
    static constexpr float kBarWidth = 686.0f;
    static constexpr float kBarHeight = 224.0f;
    static constexpr float kBarY = 8.0f;
    static constexpr float kAvatarSize = 180.0f;
    static constexpr float kListHeight = 446.0f;
    static constexpr float kListMargin = 60.0f;
    static constexpr float kListSpacing = 60.0f;
    static constexpr float kListTick = 0.03f;
    static constexpr float kEdge = 20.0f;
    static constexpr float kTitleY = 320.0f;
    static constexpr float kAmountY = 140.0f;
    static constexpr float kAmountX = 70.0f;
    static constexpr float kTitleScale = 0.82f;
    static constexpr float kTopupLabelScale = 0.85f;
    static constexpr float kTopupLabelWidth = 400.0f;
    // A spent item is drawn faintly, its labels a step above.
    static constexpr uint8_t kSpentOpacity = 50;
    static constexpr uint8_t kSpentLabelOpacity = 51;
    // Android versions above this spend the one-time items and clip the list with the engine's node.
    static constexpr int kSpendFromOsAbove = 13;

    static TopupWindow* create();
    ~TopupWindow() override;

    // Shows the top-up button only in free-chip mode, empties the list and fills it with the
    // items of the mode.
    void switchMode(bool freeChip);

    // The back button: closes the hub with its slide when a touch on it ends.
    void onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // A tap on an item built with the tag: ignored once the item is spent; the one-time rewards
    // are spent first (where the platform spends them), then the task runs.
    static void processTag(int tag, eng::Node* item);
    // Opens what a tag stands for.
    static void doTaskByTag(int tag);
    static void showTopupCard(int cardType);
    static void showTopupSms(int smsType);

    // Rewrites the balance at once when the player's chips changed.
    void update(float dt) override;
    // However the hub leaves the screen, the scene beneath is drawn again.
    void onExit() override;

    VScrollList* getItemList() const { return itemList; }
    eng::Node* getChargeBt() const { return chargeBt; }

  private:
    TopupWindow() = default;
    bool init() override;

    void buildPlayerBar(const eng::Size& screen);
    void addTopupItem(int j);
    void centreItems();
    void addFreeChipItem(int id, int osVersion);

    int64_t displayedMoney = 0;
    eng::Node* chargeBt = nullptr;
    VScrollList* itemList = nullptr;
    bool closing = false;
};
