// The slot table's pay table: a scrolling panel of the winning combinations, each with its
// symbols and what it pays at the room's bet, or a description. Built anew each time.
#include <cstdio>
#include <string>

#include "ClientRoom.h"
#include "ClientSlot.h"
#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "SlotScene.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

constexpr int kHelpRows = 21;
// Maps a position in the list to an entry number. Positions 0 to 13 hold the entry of the same
// number; from 14 on they differ, for example position 16 holds entry 19 and position 19 holds
// entry 14.
const int kHelpRowOrder[kHelpRows] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                      11, 12, 13, 17, 18, 19, 20, 15, 14, 16};
// Entries 0 to 13: their pictures, -1 for none.
const int kHelpPictures[14][3] = {
    {0, -1, -1}, {0, 0, -1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},    {4, 4, 4},
    {5, 5, 5},   {6, 7, 8},  {6, 6, 6}, {7, 7, 7}, {8, 8, 8}, {10, 10, 10}, {11, 11, 11},
};
// Positions 16 to 20: the symbol and how many of it; the mask lets 16, 17, 19 and 20 draw.
const int kSpecialSymbol[5] = {13, 9, 13, 12, 14};
// Indexed like kSpecialSymbol by position minus 16, so position 19 shows one picture of symbol 12.
const int kSpecialCount[5] = {3, 3, 3, 1, 1};
// 27 is binary 11011; bit 0 stands for position 16, and the clear bit 2 leaves out position 18.
constexpr int kSpecialMask = 27;
// Also the last index of kHelpPictures; a higher limit would read past that table.
constexpr int kLastEntryWithAmount = 13;
constexpr int kFirstSpecialPosition = 16;
constexpr float kPanelTopGap = 300.0f;
constexpr float kListSideGap = 100.0f;
constexpr float kListTopGap = 160.0f;
constexpr float kRowSpacing = 30.0f;
constexpr float kTick = 0.1f;
// 153 of 255 is 60 percent, which softens the black text.
constexpr uint8_t kTextOpacity = 153;
constexpr int kZDialog = 100;

}  // namespace

// Removes the button's parent, so the close button must be a direct child of the panel. The touch
// phase is not looked at: the first event closes it.
void SlotScene::onHelpCloseBt(eng::Ref* sender, eng::ui::Widget::TouchEventType) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (eng::Node* panel = node ? node->getParent() : nullptr) panel->removeFromParent();
}

// Needs a room running the slot logic, since the pay values come from that logic and the bet from
// the room. Without them it logs and shows nothing.
void SlotScene::onHelpButton() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::GameLogicSlotMachine*>(room->getGameLogic()) : nullptr;
    if (!logic) {
        eng::log("slot table: no slot room yet; the pay table is not shown");
        return;
    }
    const int64_t bet = room->minBet;
    const eng::Size screen = util_getScreenSize();
    const eng::Size size(screen.width, screen.height - kPanelTopGap);

    Dlg* panel = Dlg::create();
    panel->setName(kNameHelp);
    panel->addChild(util_drawRect(eng::Rect(0, 0, size.width, size.height), eng::Color4F(1, 1, 1, 0.9f)), 1);
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setContentSize(size);
    util_addClosedWhenClickOutside(panel, true);
    DlgMgr::getInstance()->showDlg(panel, kZDialog, false, true);

    auto* close = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_EXIT), "", "",
                                          eng::ui::TextureResType::PLIST);
    // Without its button the panel is still built and shown.
    if (close) {
        close->setName("btClose");
        close->setAnchorPoint(eng::Vec2(0, 1));
        close->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onHelpCloseBt(sender, type); });
        close->setPosition(10, size.height - 10);
        panel->addChild(close, 2);
    }

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE,
                                                     util_getConfig("reward", eng::Value::Null).asString());
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setPosition(size.width / 2, size.height - 10);
    title->setColor(eng::Color3B::BLACK);
    title->setOpacity(kTextOpacity);
    panel->addChild(title, 5);

    VScrollList* list = VScrollList::create();
    list->setName("list");
    const float rw = size.width - 2 * kListSideGap;
    list->initView(eng::Size(rw, size.height - kListTopGap), kRowSpacing, kTick, SCROLL_VERTICAL, -1, -1,
                   false);
    // The list stands on the panel's bottom edge and is 160 shorter than the panel, which leaves
    // the top strip to the title and close button.
    list->setPosition(kListSideGap, 0);
    panel->addChild(list, 3);

    const float half = rw / 2 - 50;
    // Three pictures must fit the left half less a gap of 50. With a list 1000 wide, half is 450:
    // cells of 200 would need 600, so the step becomes 150 and the scale 0.75, while cells of 100
    // keep their size.
    const float step = 3 * cellWidth > half ? half / 3 : cellWidth;
    const float rowScale = step / cellWidth;
    auto addPicture = [&](eng::Node* row, int symbol, int place) {
        eng::Sprite* s = getSlotType(symbol);
        // getSlotType has already scaled the sprite to fit a cell, so the row's scale multiplies
        // that one instead of replacing it.
        s->setScale(s->getScale() * rowScale);
        s->setAnchorPoint(eng::Vec2(0, 0));
        s->setPosition(place * step, 0);
        row->addChild(s);
    };
    auto addLabel = [&](eng::Node* row, const std::string& text) {
        eng::Label* label =
            eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, eng::TextHAlignment::CENTER);
        label->setColor(eng::Color3B::BLACK);
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setPosition(rw / 2, cellHeight / 2);
        // The text wraps at half the list's width; the height of 0 lets it take as many lines as
        // it needs.
        label->setDimensions(rw / 2, 0);
        label->setOpacity(kTextOpacity);
        row->addChild(label, 1);
    };
    // p is the position and e the entry it holds. The pictures and description keys go by e, the
    // pay values and special symbols by p.
    for (int p = 0; p < kHelpRows; ++p) {
        const int e = kHelpRowOrder[p];
        eng::Node* row = nullptr;
        if (e <= kLastEntryWithAmount) {
            row = eng::Node::create();
            for (int i = 0; i < 3; ++i)
                if (kHelpPictures[e][i] >= 0) addPicture(row, kHelpPictures[e][i], i);
            // The position can index the pay values because it equals the entry in this branch.
            // The cast comes before the product, so it is computed in 64 bits: a pay value of 5 at
            // a bet of 200 gives 1000.
            const int64_t amount = static_cast<int64_t>(logic->payValues[p]) * bet;
            addLabel(row, "$ " + util_numberWithCommas(static_cast<uint64_t>(amount > 0 ? amount : 0)));
        } else if (p >= kFirstSpecialPosition && (kSpecialMask >> (p - kFirstSpecialPosition)) & 1) {
            row = eng::Node::create();
            const int k = p - kFirstSpecialPosition;
            // The rows with a single picture put it in the middle of the three places.
            const int shift = p == 19 || p == 20 ? 1 : 0;
            for (int i = 0; i < kSpecialCount[k]; ++i) addPicture(row, kSpecialSymbol[k], i + shift);
            char key[32];
            // The key uses the entry, not the position: position 16 reads descSlot19.
            std::snprintf(key, sizeof key, "%s%d", "descSlot", e);
            addLabel(row, util_getConfig(key, eng::Value::Null).asString());
        }
        // Positions 14, 15 and 18 match neither branch and add no row, so 18 of the 21 are listed.
        if (!row) continue;
        row->setContentSize(eng::Size(rw, cellHeight));
        list->addAutoPosItem(row);
    }
}
