/*
 * Puts a button on the poker table that opens a popup of ten hand classes. init copies the
 * constant rows into rowCount, rowNames and rowCards, and openPopup draws from those members
 * alone, so init must have run first. At each opening processPlayerCardGroup ranks the player's
 * hand as it stands then, and the number it returns is used directly as the index of the row to
 * colour. The popup carries its own touch listener and removes itself from the scene.
 */
#include "PokerHelp.h"

#include <new>

#include "BaseScene.h"
#include "ClientPokerUS.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "PlayerStates.h"
#include "PokerRule.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"

namespace {

struct Row {
    const char* key;
    int cards[5][2];  // kind (0 two .. 12 ace), suit (0 spades, 1 clubs, 2 diamonds, 3 hearts)
};

// The index of a row is the combination type, from 0 for high card to 9 for royal flush.
// Reordering the rows would colour the wrong class in the popup.
const Row kRowTable[PokerHelp::kRows] = {
    {"groupHighCard", {{6, 3}, {7, 2}, {9, 3}, {11, 1}, {12, 0}}},
    {"groupPair", {{8, 3}, {8, 2}, {6, 3}, {7, 1}, {11, 0}}},
    {"groupTwoPairs", {{6, 3}, {6, 1}, {7, 0}, {7, 2}, {12, 3}}},
    {"groupThreeKinds", {{10, 3}, {10, 1}, {10, 0}, {6, 2}, {12, 3}}},
    {"groupStraight", {{6, 3}, {7, 0}, {8, 2}, {9, 1}, {10, 3}}},
    {"groupFlush", {{8, 0}, {6, 0}, {9, 0}, {12, 0}, {11, 0}}},
    {"groupFullHouse", {{11, 3}, {11, 1}, {11, 2}, {8, 0}, {8, 3}}},
    {"groupFourKinds", {{12, 0}, {12, 1}, {12, 2}, {12, 3}, {6, 2}}},
    {"groupStraightFlush", {{6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}},
    {"groupRoyalFlush", {{8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 3}}},
};

// Claiming the touch here is what brings its end to popupTouchEnded.
bool popupTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

// The listener is attached to the popup, so the event's current target is the popup itself.
void popupTouchEnded(eng::Touch*, eng::Event* event) {
    if (eng::Node* popup = event ? event->getCurrentTarget() : nullptr) popup->removeFromParent();
}

}  // namespace

PokerHelp* PokerHelp::create() {
    return eng::createWith(new (std::nothrow) PokerHelp(), [](PokerHelp* help) { return help->init(); });
}

// Fails when the button cannot be made. Otherwise the node takes the button's size, and the
// button, anchored at its lower left corner, fills it exactly.
bool PokerHelp::init() {
    if (!eng::Node::init()) return false;
    auto* button = eng::ui::Button::create(util_getAssetName(Constants::ASS_BT_HELP), "", "",
                                           eng::ui::TextureResType::PLIST);
    if (!button) return false;
    button->setName("btHelp");
    button->addTouchEventListener([this](eng::Ref* w, eng::ui::Widget::TouchEventType t) { onHelpBt(w, t); });
    setContentSize(button->getContentSize());
    button->setAnchorPoint(eng::Vec2(0, 0));
    addChild(button);
    rowCount = kRows;
    rowNames.clear();
    for (int i = 0; i < kRows; ++i) {
        rowNames.emplace_back(kRowTable[i].key);
        // A card's number is kind * 4 + suit, from 0 to 51: the eight of hearts {6, 3} becomes 6 *
        // 4 + 3 = 27.
        for (int j = 0; j < 5; ++j) rowCards[i][j] = kRowTable[i].cards[j][0] * 4 + kRowTable[i].cards[j][1];
    }
    return true;
}

// Returns -1, which colours no row, without a room, under another game's logic, or when the player
// takes no part in the hand.
int32_t PokerHelp::processPlayerCardGroup() {
    CLIENT::CRoom* room = GlobalVar::room;
    auto* logic = room ? dynamic_cast<CLIENT::GameLogicPokerUS*>(room->getGameLogic()) : nullptr;
    if (!logic) return -1;
    PokerUSData data = logic->getGameData();
    const int me = room->myChair;
    // A watcher's chair is the seat count, one past the state arrays: he has no hand to rank.
    if (me < 0 || me >= static_cast<int>(data.playerState_count) || me >= static_cast<int>(data.hands_count))
        return -1;
    // A player who folded still sees his class; any other state but these two gives -1.
    if (data.playerState[me] != kPokerPlayerIn && data.playerState[me] != kPokerPlayerFolded) return -1;
    const _CardGroup best = PokerRule::findBestGroup(data.hands[me], data.publicCards);
    // A player in the hand for whom no group is found gets row 0, high card, and not the -1 that
    // would leave all rows white.
    return best.groupType == -1 ? 0 : best.groupType;
}

void PokerHelp::onHelpBt(eng::Ref*, eng::ui::Widget::TouchEventType phase) {
    if (phase == eng::ui::Widget::TouchEventType::ENDED) openPopup();
}

eng::Node* PokerHelp::openPopup() {
    if (!GlobalVar::curScene) return nullptr;
    eng::Node* popup = eng::Node::create();
    eng::Scale9Sprite* background =
        eng::Scale9Sprite::createWithSpriteFrameName(util_getAssetName(Constants::ASS_BG_HELP));
    if (background) {
        background->setAnchorPoint(eng::Vec2(0, 0));
        // The height is 106 * 10 = 1060 for ten rows. The last row starts at 102 * 9 = 918, so it
        // stays inside.
        background->setContentSize(eng::Size(1040, kRowHeight * rowCount));
        background->setPosition(0, 0);
        popup->addChild(background, 0);
    }
    const int highlighted = processPlayerCardGroup();
    // rowCount may be lowered to list fewer classes; the second bound keeps the index inside
    // rowCards if it is raised.
    for (int i = 0; i < rowCount && i < kRows; ++i) {
        const float y = kRowStep * i;
        const std::string key = i < static_cast<int>(rowNames.size()) ? rowNames[i] : std::string();
        eng::Label* name = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL,
                                                        util_getConfig(key, eng::Value("")).asString());
        name->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::BOTTOM);
        name->setPosition(290, y + 50);
        if (i == highlighted) name->setColor(eng::Color3B(255, 255, 0));
        popup->addChild(name, 3);
        for (int j = 0; j < 5; ++j) {
            eng::Sprite* card =
                util_getSprite(std::string(Constants::ASS_ICO_CARDMINI) + std::to_string(rowCards[i][j]));
            card->setAnchorPoint(eng::Vec2(0, 0));
            card->setScale(0.9f);
            // The five cards start 80 apart, at x 590, 670, 750, 830 and 910.
            card->setPosition(590 + 80.0f * j, y + 8);
            popup->addChild(card, 2);
        }
    }
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // Swallowing keeps the touch that closes the popup from also pressing something on the table
    // below it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = popupTouchBegan;
    listener->onTouchEnded = popupTouchEnded;
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               popup);
    popup->setTag(kTagPopup);
    popup->setPosition(0, 0);
    GlobalVar::curScene->addChild(popup, kZPopup);
    return popup;
}
