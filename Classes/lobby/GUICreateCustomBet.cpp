/*
 * Lets the player settle on one bet from a rising list and, on confirming, either creates a room
 * at it or sends it as the table's new bet. The slider's callbacks, the step buttons and
 * setCurrentValue all lead to onChangeMoney, which writes the label and currentBet; ok() then
 * weighs currentBet, mode and level against the player's money. updateBetRanges has to come first,
 * because the step buttons and setCurrentValue do nothing while bets is empty. betIndex is the
 * position the step buttons count from, so it has to follow every bet the slider is set to.
 */
#include "GUICreateCustomBet.h"

#include <algorithm>
#include <climits>
#include <new>

#include "ButtonHandlers.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "ChangeBetRequest.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "RoomItem.h"
#include "UtilAsset.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"
#include "ui/Text.h"
#include "ui/VSlider.h"

namespace {

const eng::Color3B kFillColour(73, 152, 138);
constexpr float kSliderScaleX = 1.2f;

// The level's own bets: what the server accepts for a new room.
std::vector<int64_t> configuredBets(int level, int gameServerId) {
    // An unknown game server or a level out of range gives an empty list, which updateBetRanges
    // refuses. Amounts of zero or less are skipped and the configuration's order is kept.
    std::vector<int64_t> bets;
    const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(gameServerId);
    if (!block || level < 0 || level >= static_cast<int>(block->gameLogicParams_count)) return bets;
    const SGameLogicParam& params = block->gameLogicParams[level];
    for (pb_size_t k = 0; k < params.moneyBet_count; ++k)
        if (params.moneyBet[k] > 0) bets.push_back(params.moneyBet[k]);
    return bets;
}

}  // namespace

GUICreateCustomBet* GUICreateCustomBet::create() {
    return eng::createWith(new (std::nothrow) GUICreateCustomBet(),
                           [](GUICreateCustomBet* d) { return d->init(); });
}

// Writes to out only when the whole text is good, so a caller's list is untouched on failure.
// "500,1k,1m" gives 500, 1000 and 1000000; "1k,500" fails because the amounts have to rise, and
// "1.5k" fails because the dot survives as "1.5000".
bool GUICreateCustomBet::parseBetRange(const std::string& text, std::vector<int64_t>* out) {
    std::vector<int64_t> bets;
    for (std::string piece : CGameConfig::strSplit(text, ',')) {
        util_replace(piece, "k", "000");
        util_replace(piece, "m", "000000");
        // Checked after the suffixes are expanded, so the limit counts real digits: 18 of them
        // stay below the int64_t maximum, which has 19.
        if (piece.empty() || piece.size() > 18 || piece.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int64_t bet = util_string2Int64(piece);
        // Equal neighbours are refused too. The snapping in onChangeMoney relies on strictly
        // rising bets, and the first and last serve as the slider's limits.
        if (bet <= 0 || (!bets.empty() && bet <= bets.back())) return false;
        bets.push_back(bet);
    }
    if (bets.empty()) return false;
    *out = bets;
    return true;
}

// The setting is read as betRanges[gameServerId][level]. Both the type and the index are checked
// at each depth before going deeper, so a short or misshapen setting ends in the fallback instead
// of a bad access.
std::vector<int64_t> GUICreateCustomBet::getBetRanges(int level, int gameServerId) {
    const eng::Value ranges = util_getConfig("betRanges");
    std::string text;
    bool found = false;
    if (ranges.getType() == eng::Value::Type::VECTOR && gameServerId >= 0 &&
        gameServerId < static_cast<int>(ranges.asValueVector().size())) {
        const eng::Value& game = ranges.asValueVector()[gameServerId];
        if (game.getType() == eng::Value::Type::VECTOR && level >= 0 &&
            level < static_cast<int>(game.asValueVector().size())) {
            const eng::Value& entry = game.asValueVector()[level];
            if (entry.getType() == eng::Value::Type::STRING) {
                text = entry.asString();
                found = true;
            }
        }
    }
    std::vector<int64_t> bets;
    if (found && parseBetRange(text, &bets)) return bets;
    // Two different log lines, so that a malformed entry can be told from an absent one; both end
    // in the same fallback.
    if (found) {
        eng::log(
            "betRanges: \"%s\" (game %d, level %d) is not a list of rising amounts; the level's own bets "
            "stand in",
            text.c_str(), gameServerId, level);
    } else {
        eng::log("betRanges: no entry for game %d, level %d; the level's own bets stand in", gameServerId,
                 level);
    }
    return configuredBets(level, gameServerId);
}

bool GUICreateCustomBet::init() {
    if (!Dlg::init()) return false;
    eng::ui::Widget* layout = eng::ui::LayoutReader::getInstance()->widgetFromFile(kLayout);
    if (!layout) {
        eng::log("custom bet: %s cannot be read", kLayout);
        return false;
    }
    setContentSize(layout->getContentSize());
    // A copy of the child list, because the loop takes children out of the layout and would
    // otherwise change the container it walks.
    std::vector<eng::Node*> parts(layout->getChildren().begin(), layout->getChildren().end());
    for (eng::Node* part : parts) {
        // Held across the move: leaving the old parent may drop the last reference before addChild
        // takes a new one. The parts become direct children of the dialog, which is where
        // getChildByTag later looks for the bet label and the limits.
        part->retain();
        part->removeFromParentAndCleanup(false);
        addChild(part, part->getLocalZOrder(), part->getTag());
        part->release();
    }
    if (eng::Node* background = eng::ui::Helper::seekNodeByName(this, "background"))
        util_addSwallowTouch(background);
    if (auto* title = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(this, "title")))
        title->setString(util_getText("createRoom"));
    if (auto* rule = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(this, "ruleText"))) {
        std::string text = util_getText("createRoomRule");
        // Without a current game server configuration the rule text shows a ratio of 0, the same
        // fallback ok() uses.
        const int ratio = GlobalVar::curGameSvrConfig ? GlobalVar::curGameSvrConfig->minMoneyRatio : 0;
        util_replace(text, "@n", std::to_string(ratio));
        rule->setString(text);
    }
    if (eng::ui::Button* cancelBt = buttonIn(this, "btCancel")) {
        cancelBt->setTitleText(util_getText("cancel"));
        onEnded(cancelBt, [this] { cancel(); });
    }
    if (eng::ui::Button* confirm = buttonIn(this, "btConfirm")) {
        confirm->setTitleText(util_getText("createRoom"));
        onEnded(confirm, [this] { ok(); });
    }
    onEnded(buttonIn(this, "btMinus"), [this] { changeBet(false); });
    onEnded(buttonIn(this, "btPlus"), [this] { changeBet(true); });

    slider = VSlider::create(nullptr, Constants::ASS_ICO_BUYIN_SLIDER, Constants::ASS_ICO_BUYIN_METER,
                             eng::Rect(76, 470, 1440, 72), eng::Rect(76, 470, 410, 72));
    // The other methods use slider without a check, so init has to fail here rather than leave it
    // null.
    if (!slider) return false;
    if (eng::Node* fill = slider->getFillBar()) fill->setColor(kFillColour);
    slider->setScaleX(kSliderScaleX);
    // The inverse of the slider's own stretch, 1.2 * (1 / 1.2) = 1, so the thumb keeps its shape
    // while the track gets wider.
    if (eng::Node* thumb = slider->getThumb()) thumb->setScaleX(1.0f / kSliderScaleX);
    slider->setName("slider");
    // Movement passes false and shows the raw value; a release passes true, which is what snaps to
    // an allowed bet.
    slider->onValueChanged = [this](int64_t value) { onChangeMoney(value, false); };
    slider->onReleased = [this](int64_t value) { onChangeMoney(value, true); };
    addChild(slider, 3, kTagSlider);

    util_addClosedWhenClickOutside(this, true);
    return true;
}

// Replaces the list and starts again at index 0. Call setCurrentValue afterwards to stand on
// another bet.
void GUICreateCustomBet::updateBetRanges(std::vector<int64_t> list) {
    if (list.empty()) {
        eng::log("custom bet: no allowed bet to show");
        return;
    }
    bets = std::move(list);
    slider->setBaseValues(bets.front(), bets.back(), false);
    if (eng::Node* limits = getChildByTag(kTagLimits)) {
        // Clears the old pair of limits, so a second call does not draw new labels over them.
        limits->removeAllChildren();
        eng::Label* low = eng::Label::createWithBMFont(
            Constants::ASS_FONT_BIG, util_moneyShorten(bets.front()), eng::TextHAlignment::CENTER);
        low->setPosition(122, 350);
        low->setName("lowerLimit");
        limits->addChild(low);
        eng::Label* high = eng::Label::createWithBMFont(
            Constants::ASS_FONT_BIG, util_moneyShorten(bets.back()), eng::TextHAlignment::CENTER);
        high->setPosition(122 + 1628, 350);
        high->setName("upperLimit");
        limits->addChild(high);
    }
    betIndex = 0;
    // One bet only: the slider has no travel, so the value is reported here.
    if (bets.size() == 1) onChangeMoney(bets.front(), false);
}

// Changes the slider's limits alone; bets and betIndex stay as they are, so snapping and the step
// buttons still use the old list.
void GUICreateCustomBet::updateBetMinMax(int64_t min, int64_t max) {
    slider->setBaseValues(min, max, false);
}

// The index has to be valid for bets; the callers clamp it or take it from a loop over the list.
// betIndex is set before the slider, whose change callback can run inside setValue.
void GUICreateCustomBet::moveTo(int i) {
    betIndex = i;
    slider->setValue(bets[i]);
    // The slider reports only a change; standing on the bet already shown still shows it.
    if (currentBet != bets[i]) onChangeMoney(bets[i], false);
}

// On release a value between two bets goes to the nearer one through moveTo, which comes back here
// with released false, so the snap does not repeat. With bets 500, 1000 and 2000, a release at
// 1600 is past the middle, 1500, and gives 2000; exactly 1500 gives 1000.
void GUICreateCustomBet::onChangeMoney(int64_t value, bool released) {
    if (released) {
        for (size_t i = 0; i + 1 < bets.size(); ++i) {
            // Half the gap is added to the lower bet, which avoids the overflow that adding two
            // large bets could cause.
            const int64_t a = bets[i], b = bets[i + 1];
            if (a < value && value < b) {
                const int64_t mid = a + (b - a) / 2;
                moveTo(static_cast<int>(value > mid ? i + 1 : i));
                return;
            }
        }
        // Reached when the value is itself a bet or lies outside the list; an exact match updates
        // betIndex so the next step starts from there.
        for (size_t i = 0; i < bets.size(); ++i)
            if (bets[i] == value) betIndex = static_cast<int>(i);
    }
    if (auto* label = dynamic_cast<eng::ui::Text*>(getChildByTag(kTagBetLabel)))
        label->setString("$" + util_numberWithCommas(static_cast<uint64_t>(std::max<int64_t>(value, 0))));
    currentBet = value;
}

void GUICreateCustomBet::changeBet(bool up) {
    if (bets.empty()) return;
    // Clamped at both ends: minus on the first bet and plus on the last stay where they are.
    const int i = std::max(0, std::min(static_cast<int>(bets.size()) - 1, betIndex + (up ? 1 : -1)));
    moveTo(i);
}

// Takes any amount: below the list it gives the first bet, above it the last. In between it
// follows the release rule, ties going down, so 1500 between 1000 and 2000 gives 1000.
void GUICreateCustomBet::setCurrentValue(int64_t bet) {
    if (bets.empty()) return;
    if (bet <= bets.front()) {
        moveTo(0);
        return;
    }
    if (bet >= bets.back()) {
        moveTo(static_cast<int>(bets.size()) - 1);
        return;
    }
    for (size_t i = 0; i + 1 < bets.size(); ++i) {
        const int64_t a = bets[i], b = bets[i + 1];
        if (bet == a) return moveTo(static_cast<int>(i));
        if (a < bet && bet < b) return moveTo(static_cast<int>(bet <= a + (b - a) / 2 ? i : i + 1));
    }
}

void GUICreateCustomBet::show(bool createRoom, int seconds) {
    DlgMgr::getInstance()->showDlg(this, kZOrder, false, true);
    if (!createRoom) {
        if (eng::ui::Button* confirm = buttonIn(this, "btConfirm"))
            confirm->setTitleText(util_getText("newBet"));
        eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, std::to_string(seconds));
        label->setAnchorPoint(eng::Vec2(1, 1));
        label->setPosition(getContentSize().width - 100, getContentSize().height - 50);
        label->setName("countdown");
        addChild(label, 5, kTagCountdown);
        // Slightly under the whole number, so the label drops at the first update: 10 seconds
        // start as 9.9 and show 9 next.
        countdown = seconds - 0.1f;
        scheduleUpdate();
    }
    mode = createRoom;
}

void GUICreateCustomBet::update(float dt) {
    if (mode) return;
    countdown -= dt;
    // The cast cuts the fraction off, so 3.7 shows as 3 and the last second shows as 0.
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kTagCountdown)))
        label->setString(std::to_string(static_cast<int>(countdown)));
    if (countdown <= 0) {
        // Unscheduled before the removal, which may free the dialog; nothing may touch its members
        // after removeFromParent.
        unscheduleUpdate();
        removeFromParent();
    }
}

void GUICreateCustomBet::cancel() {
    removeFromParent();
}

void GUICreateCustomBet::ok() {
    // The bet travels in 32 bits at the table; a bigger one would arrive as another amount.
    if (currentBet <= 0 || currentBet > INT32_MAX) {
        eng::log("custom bet: %lld cannot be asked for", static_cast<long long>(currentBet));
        return;
    }
    // A new room is paid for from the player's whole money, a bet change from the money at the
    // table. Without a user it is 0.
    const int64_t money = !GlobalVar::myInfo ? 0
                          : mode             ? GlobalVar::myInfo->money
                                             : GlobalVar::myInfo->tableMoney;
    const int joinable = CGameConfig::getInstance()->getJoinAbleGameType(money, GlobalVar::curGameSvrId).id;
    const int64_t ratio = GlobalVar::curGameSvrConfig ? GlobalVar::curGameSvrConfig->minMoneyRatio : 0;
    // Multiplied in 64 bits, because a bet near INT32_MAX times the ratio would not fit in 32. A
    // bet of 2000 with a ratio of 20 needs 40000.
    const int64_t need = currentBet * ratio;
    // Three conditions: some level is open to this money, the money covers the bet times the
    // ratio, and the open level is at least this dialog's. Failing one leaves the dialog in place
    // under the box.
    if (joinable >= 0 && money >= need && joinable >= level) {
        if (mode) {
            RoomItem::createRoom(level, currentBet);
        } else {
            requestChangeMinBet(currentBet, false);
        }
        removeFromParent();
        return;
    }
    // The box names the amount that is short: normally the bet's need, but the level's own minimum
    // when the level itself is out of reach.
    int64_t amount = need;
    const SGameSvrParam* block = GlobalVar::curGameSvrConfig;
    if (joinable < level && block && level >= 0 && level < static_cast<int>(block->gameLogicParams_count))
        amount = block->gameLogicParams[level].minMoneyReq;
    showNotEligibleBox(level, amount);
}
