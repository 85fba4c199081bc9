#pragma once
// The shop hub: a full-screen dialog with the player's bar (avatar, name, live balance), a
// horizontal list of large item buttons and a back button. In top-up mode the items open the
// scratch-card and SMS windows; in free-chip mode they invite friends, share a link, rate the
// app, claim the daily gift and start a rewarded video, and the glowing top-up button shows.
#include <cstdint>

#include "Dlg.h"

class VScrollList;
namespace eng {
class Label;
namespace ui {
class Widget;
}
}  // namespace eng

class TopupWindow : public Dlg {
public:
    // Tags on the hub and on its items.
    static constexpr int kTagBack = 1;
    static constexpr int kTagBalance = 98;
    static constexpr int kTagItemTitle = 56;
    static constexpr int kTagTopupItem = 100;    // + j, j = 0..5: cards 0..2, SMS 3..5
    static constexpr int kTagStore = 106;        // a task, no item
    static constexpr int kTagFreeChipItem = 200; // + id, id = 0..5
    static constexpr int kTagInvite = 200;
    static constexpr int kTagShare = 201;
    static constexpr int kTagRate = 202;
    static constexpr int kTagGiftCode = 203;     // a task, no item
    static constexpr int kTagVideo = 204;
    static constexpr int kTagDailyGift = 205;
    static constexpr int kTagSpent = 300;        // an item already used (its own tag replaced)

    static TopupWindow* create();
    ~TopupWindow() override;

    // Shows the top-up button only in free-chip mode, empties the list and fills it with the
    // items of the mode.
    void switchMode(bool freeChip);

    // A tap on an item built with the tag: ignored once the item is spent; the one-time rewards
    // are spent first (where the platform spends them), then the task runs.
    static void processTag(int tag, eng::Node* item);
    // Opens what a tag stands for.
    static void doTaskByTag(int tag);
    static void showTopupCard(int cardType);
    static void showTopupSms(int smsType);

    void update(float dt) override;

private:
    TopupWindow() = default;
    bool init() override;
};
