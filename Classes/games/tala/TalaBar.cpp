/*
 * Turns the phase given to setState into a set of visible buttons, and a released button into a
 * check, a new card order or one protobuf request. setState first hides and repaints the buttons,
 * then shows those of the phase; onBtEnded finds the action by the button's name. Rule questions
 * go to TalaRule or the room's logic with a copy of the game fetched for that press. The picks
 * come from lastSelectedCard, selectedCards and sendables, which nothing here fills, so the owner
 * of the bar has to keep them current before a press.
 */
#include "TalaBar.h"

#include <algorithm>
#include <new>
#include <string>

#include "ClientRoom.h"
#include "CommandIds.h"
#include "Constants.h"
#include "GameTalaScene.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "PlayerStates.h"
#include "Tala.pb.h"
#include "TalaChair.h"
#include "TalaRule.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/HeadbandMessage.h"

using eng::ui::Button;
using eng::ui::Widget;

const char* const TalaBar::kButtonNames[7] = {"bt_obtain", "bt_steal",    "bt_throw", "bt_sort",
                                              "bt_spend",  "bt_notspend", "bt_show"};
// initEventHandle walks both tables with one index, so a button added to one table needs its text
// key at the same place in the other, and the loop bound of 7 has to grow with them.
const char* const TalaBar::kLabelKeys[7] = {"obtainStr", "stealStr",    "throwStr", "sortStr",
                                            "spendStr",  "notspendStr", "showStr"};

namespace {

constexpr float kPressZoom = 0.1f;
constexpr float kPulseSeconds = 0.05f;
constexpr float kPulseScale = 1.1f;
constexpr unsigned kMaxGetCardSize = 61;
constexpr unsigned kMaxThrowSize = 28;
constexpr unsigned kMaxSpendSize = 316;
constexpr unsigned kMaxShowSize = 892;

// Null without a room, and also when the room's logic belongs to another game, because the
// dynamic_cast then fails.
CLIENT::CGameLogicTala* talaLogic() {
    CLIENT::CRoom* room = GlobalVar::room;
    return room ? dynamic_cast<CLIENT::CGameLogicTala*>(room->getGameLogic()) : nullptr;
}

// Returns a copy, so a caller works on one steady picture of the game. Without the logic the copy
// is all zero: hands_count and piles_count are 0, and the callers' index checks then turn every
// chair away.
TaLaData gameData() {
    CLIENT::CGameLogicTala* logic = talaLogic();
    return logic ? logic->getGameData() : TaLaData(TaLaData_init_zero);
}

int seatStatus(int chair) {
    CRoomUser* seat = GlobalVar::room ? GlobalVar::room->getUserByChair(chair) : nullptr;
    return seat ? seat->getUserStatus() : kSeatEmpty;
}

// Steal and spend are yellow, sort and notspend red, and the remaining three green. The default
// branch of setState overrides this tint with white for a lone sort button.
const eng::Color3B& tintOf(const std::string& name) {
    if (name == "bt_steal" || name == "bt_spend") return Constants::CONST_COLOR_BT_YELLOW;
    if (name == "bt_sort" || name == "bt_notspend") return Constants::CONST_COLOR_BT_RED;
    return Constants::CONST_COLOR_BT_GREEN;
}

}  // namespace

TalaBar* TalaBar::create() {
    return eng::createWith(new (std::nothrow) TalaBar(), [](TalaBar* bar) { return bar->init(); });
}

TalaBar::~TalaBar() {
    lowerAllCards = nullptr;
}

// Null when the layout is not loaded, has no direct child of that name, or the child is not a
// Button.
Button* TalaBar::getButton(const char* name) const {
    return _rootWidget ? dynamic_cast<Button*>(_rootWidget->getChildByName(name)) : nullptr;
}

void TalaBar::initEventHandle() {
    for (int i = 0; i < 7; ++i) {
        Button* bt = getButton(kButtonNames[i]);
        if (!bt) {
            // A button missing from the layout is logged and skipped, so the others still get
            // their label and listener.
            eng::log("tala bar: the layout has no button %s", kButtonNames[i]);
            continue;
        }
        bt->setZoomScale(kPressZoom);
        eng::Label* label =
            eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText(kLabelKeys[i]));
        label->setPosition(bt->getContentSize().width / 2, bt->getContentSize().height / 2);
        // The tag lets onBtEnded find the label again for the press animation.
        bt->addChild(label, 0, kTagLabel);
        bt->addTouchEventListener([this](eng::Ref* w, Widget::TouchEventType t) { onBtEnded(w, t); });
    }
    setState(-1, false);
}

// Steps backwards from the local chair, wrapping from 0 to the last chair and passing over chairs
// that are not playing. With four chairs and the local chair 0, it tries 3, then 2, then 1. Coming
// back to the local chair ends the walk, so a player alone at the table gets -1.
int TalaBar::findEatSource() const {
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return -1;
    const int n = room->getMaxUser();
    const int me = room->myChair;
    if (n <= 0 || me < 0 || me >= n) return -1;
    int chair = me == 0 ? n - 1 : me - 1;
    while (chair != me && seatStatus(chair) != kSeatPlaying) chair = chair == 0 ? n - 1 : chair - 1;
    return chair == me ? -1 : chair;
}

// Both outputs are written even when the answer is false: source is the chair found or -1, and
// card stays -1 until a discard has been read. setState relies on this when it stores eatSource
// whatever the answer.
bool TalaBar::canEat(int& source, int& card) const {
    source = findEatSource();
    card = -1;
    if (source < 0 || !GlobalVar::room) return false;
    const TaLaData d = gameData();
    const int me = GlobalVar::room->myChair;
    // The chair numbers come from the room and the arrays from the logic, so both are checked
    // before indexing. The local chair needs no lower check, as findEatSource has already given -1
    // for one out of range.
    if (source >= static_cast<int>(d.piles_count) || me >= static_cast<int>(d.hands_count)) return false;
    const _CardGroup& pile = d.piles[source];
    const int count = CardUtils::countOf(pile);
    if (count < 1) return false;
    // A pile grows at its end, so the latest discard is the last entry: with 3 cards it is
    // cards[2].
    card = pile.cards[count - 1];
    return TalaRule::checkEatCard(card, d.hands[me], pile) == 1;
}

// A state without a case, such as the -1 used after a press, falls to the default branch and shows
// the sort button at most. The root is made visible in every state, so an idle bar is an empty
// bar, not a hidden one.
void TalaBar::setState(int state, bool showSort) {
    barState = state;
    if (_rootWidget) _rootWidget->setVisible(true);
    for (const char* name : kButtonNames) {
        Button* bt = getButton(name);
        if (!bt) continue;
        // Texture and tint are put back each time because the default branch may have left the
        // sort button with the plain texture in white.
        bt->loadTextureNormal(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR_ACTIVE),
                              eng::ui::TextureResType::PLIST);
        bt->setColor(tintOf(name));
        bt->setVisible(false);
    }
    auto show = [this](const char* name) {
        if (Button* bt = getButton(name)) bt->setVisible(true);
    };
    switch (state) {
        case TalaChair::kStateDraw: {
            show(btSort);
            show(btObtain);
            int source = -1;
            int card = -1;
            const bool eat = canEat(source, card);
            eatSource = source;
            // An eat that is allowed gets the arrow whether or not hintArrow is set; the draw
            // button gets it only when hintArrow is set and no eat is possible.
            if (eat) {
                show(btSteal);
                util_showArrowAutoHide(getButton(btSteal), kArrowSeconds);
            } else if (hintArrow) {
                util_showArrowAutoHide(getButton(btObtain), kArrowSeconds);
            }
            // The hint is used up by one draw phase; the owner has to set it again for another.
            hintArrow = false;
            break;
        }
        case TalaChair::kStateThrow:
            show(btSort);
            show(btThrow);
            break;
        case TalaChair::kStateSend:
            show(btSpend);
            show(btNotSpend);
            show(btSort);
            break;
        case TalaChair::kStateLay:
            show(btShow);
            show(btSort);
            break;
        default:
            if (showSort) {
                if (Button* bt = getButton(btSort)) {
                    bt->loadTextureNormal(util_getAssetName(Constants::ASS_BT_BLANK_BOTTOM_BAR),
                                          eng::ui::TextureResType::PLIST);
                    bt->setColor(eng::Color3B::WHITE);
                    bt->setVisible(true);
                }
            }
            break;
    }
}

// Shows the configured text and leaves the bar's state alone, so the same buttons stay up for
// another try.
void TalaBar::refuse(const char* key) {
    if (HeadbandMessage* band = HeadbandMessage::create())
        band->show(util_getConfig(key, eng::Value::Null).asString().c_str(), kRefusalSeconds, kRefusalAlpha);
}

void TalaBar::onBtEnded(eng::Ref* sender, Widget::TouchEventType event) {
    Button* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    eng::Node* label = button->getChildByTag(kTagLabel);
    if (event == Widget::TouchEventType::BEGAN) {
        if (label) label->runAction(eng::ScaleTo::create(kPulseSeconds, kPulseScale));
        return;
    }
    if (event != Widget::TouchEventType::ENDED) return;
    if (label) label->runAction(eng::ScaleTo::create(kPulseSeconds, 1.0f));
    CLIENT::CRoom* room = GlobalVar::room;
    if (!room) return;
    const int me = room->myChair;
    const std::string name = button->getName();

    if (name == btObtain) {
        // As in the other sending branches, the action buttons are hidden before the request goes
        // out, so a second press cannot send it twice.
        setState(-1, true);
        sendDraw(-1, 0);
    } else if (name == btSteal) {
        int source = -1;
        int card = -1;
        // The eat is checked again on the present state, since the button may have been shown for
        // an earlier one; the source and card sent are the ones found now.
        if (!canEat(source, card)) {
            refuse("notStealable");
            return;
        }
        eatSource = source;
        setState(-1, true);
        sendDraw(source, card);
    } else if (name == btThrow) {
        if (lastSelectedCard < 0) {
            refuse("notSelectCard");
            return;
        }
        const TaLaData d = gameData();
        // The order of the tests matters: the bounds are proved before hands and piles are
        // indexed, and only a result of exactly 1 from checkThrowCard lets the card go.
        if (me < 0 || me >= static_cast<int>(d.hands_count) || me >= static_cast<int>(d.piles_count) ||
            TalaRule::checkThrowCard(lastSelectedCard, d.hands[me], d.piles[me]) != 1) {
            refuse("notValid");
            return;
        }
        setState(-1, true);
        sendThrow(lastSelectedCard);
        // Forgetting the card makes the next throw wait for a new pick.
        lastSelectedCard = -1;
    } else if (name == btNotSpend) {
        setState(-1, true);
        sendSpend(true);
        // After declining, the cards raised as suggestions are put down again through the owner's
        // callback.
        if (lowerAllCards) lowerAllCards();
    } else if (name == btSpend) {
        setState(-1, true);
        sendSpend(false);
    } else if (name == btShow) {
        if (selectedCards.empty()) {
            refuse("notSelectCard");
            return;
        }
        const TaLaData d = gameData();
        CLIENT::CGameLogicTala* logic = talaLogic();
        // Without the logic or a hand to look at, the press ends quietly: no headband, and the
        // buttons stay.
        if (!logic || me < 0 || me >= static_cast<int>(d.hands_count)) return;
        _CardGroup group = CardGroup_init_zero;
        for (int c : selectedCards) CardUtils::addCard(group, c, 0);
        // The logic gets the full hand and the picked cards and answers with the melds it finds;
        // these melds, not the raw picks, are what is sent. No meld at all is refused.
        const _AllPhom melds = logic->getAllPhom(d.hands[me], group);
        if (TalaRule::countOfMelds(melds) < 1) {
            refuse("notValid");
            return;
        }
        setState(-1, true);
        sendShow(melds);
    } else if (name == btSort) {
        onSort(button);
    }
}

// Each press shows the next arrangement that autoSortCards offers, with the button's tag
// remembering the last one shown. With 3 arrangements, tag 2 gives index 3, which is out of range
// and starts again at 0. The range test also covers a list that has become shorter since the last
// press. Only the displayed order changes; nothing is sent.
void TalaBar::onSort(Button* button) {
    const TaLaData d = gameData();
    const int me = GlobalVar::room ? GlobalVar::room->myChair : -1;
    if (me < 0 || me >= static_cast<int>(d.hands_count)) return;
    const std::vector<_CardGroup> arrangements = TalaRule::autoSortCards(d.hands[me]);
    if (arrangements.empty()) return;
    int index = button->getTag() + 1;
    if (index < 0 || index >= static_cast<int>(arrangements.size())) index = 0;
    button->setTag(index);
    if (auto* scene = dynamic_cast<GameTalaScene*>(GlobalVar::curScene))
        scene->updateGameBoard(me, arrangements[index], false, false);
}

void TalaBar::sendDraw(int source, int card) {
    CommandNotifyGetCardTaLa req = CommandNotifyGetCardTaLa_init_zero;
    req.cmdId = kCmdNotifyGetCard;
    req.source = source;
    // A negative source means an ordinary draw, for which the card field is sent as 0.
    req.card = source < 0 ? 0 : card;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandNotifyGetCardTaLa_fields, kMaxGetCardSize);
}

void TalaBar::sendThrow(int card) {
    CommandNotifyThrowCardTaLa req = CommandNotifyThrowCardTaLa_init_zero;
    req.cmdId = kCmdNotifyThrowCard;
    req.card = card;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandNotifyThrowCardTaLa_fields, kMaxThrowSize);
}

void TalaBar::sendSpend(bool declined) {
    CommandNotifySpendCardTaLa req = CommandNotifySpendCardTaLa_init_zero;
    req.cmdId = kCmdNotifySpendCard;
    req.chair = GlobalVar::room ? GlobalVar::room->myChair : 0;
    req.decline = declined;
    if (!declined) {
        // The request holds nine entries; a longer list sends its first nine, and the next send
        // phase offers the rest.
        if (sendables.size() > static_cast<size_t>(kMaxSendEntries))
            eng::log("tala bar: %d cards to send, the request takes the first %d",
                     static_cast<int>(sendables.size()), kMaxSendEntries);
        const int n = std::min<int>(static_cast<int>(sendables.size()), kMaxSendEntries);
        for (int i = 0; i < n; ++i) {
            // An entry may list several places for its card; the request takes the first chair and
            // the meld at the same position, so the two belong together.
            req.targetChairs[i] = sendables[i].targetChairs[0];
            req.cards[i] = sendables[i].card;
            req.meldIndexes[i] = sendables[i].targetPhoms[0];
        }
        // The three arrays are read side by side by index, so their counts have to be equal;
        // nanopb encodes only as many entries as the count says.
        req.targetChairs_count = req.cards_count = req.meldIndexes_count = static_cast<pb_size_t>(n);
    }
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandNotifySpendCardTaLa_fields, kMaxSpendSize);
}

void TalaBar::sendShow(const _AllPhom& melds) {
    CommandNotifyShowCardsTaLa req = CommandNotifyShowCardsTaLa_init_zero;
    req.cmdId = kCmdNotifyShowCards;
    req.melds = melds;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandNotifyShowCardsTaLa_fields, kMaxShowSize);
}
