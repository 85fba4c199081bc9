// The slot table's result, from the moment the right reel stops: the winning lines one after
// the other, the big-win show, then the next free or automatic spin or the end of the spin.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CUserInfo.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "ShopHooks.h"
#include "SlotScene.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"
#include "scene/Director.h"
#include "ui/ParticleMgr.h"

namespace {

// Plays out a spin's result as timed actions that are queued in one go. presentResult gives each
// winning line a start time, kLineSeconds after the one before; showLine ties the blinks, the
// amount and the line sign's sequence to that time, and the sign's sequence moves targetMoney,
// which the money label follows. A big win runs its own show alongside. continueAfterResult then
// schedules the next pull or endGame for after the last line. lineMoney must already hold its
// running totals, and targetMoney the money before the wins, when presentResult is called.
constexpr int kZMoneyText = 80;
constexpr int kZEffects = 101;
constexpr int kZStar = 101;
constexpr int kZDialog = 100;
constexpr float kBlinkSeconds = 0.75f;
constexpr int kBlinks = 2;
constexpr float kTextRise = 100.0f;
constexpr float kTextSeconds = 0.7f;
constexpr float kSignFade = 0.5f;
constexpr float kEndAfter = 0.5f;
constexpr float kNextAfter = 1.0f;
const eng::Color3B kTextColour(255, 255, 128);

// The offsets dx and dy are drawn once per show and B1 and B2 come from the screen size, so a row
// only says on which side of those base points its burst lies.
struct Burst {
    eng::Color4F colour;
    int xKind;  // 0: dx - 250, 1: B2 + dx, 2: -250 - dx, 3: B2 - dx
    int ySign;  // +1: B1 + dy, -1: B1 - dy
    bool soundA;
};

const Burst kBursts[7] = {
    {eng::Color4F::RED, 0, 1, false},    {eng::Color4F::YELLOW, 1, 1, true},
    {eng::Color4F::BLUE, 2, 1, false},   {eng::Color4F::RED, 3, 1, false},
    {eng::Color4F::YELLOW, 0, -1, true}, {eng::Color4F::BLUE, 1, -1, false},
    {eng::Color4F::BLUE, 2, -1, false},
};

}  // namespace

// Tells whether only the wild and lone symbols of a line light up, instead of all its symbols. A
// lone symbol anywhere decides it at once. A single wild does so only if the other two symbols
// differ: wild, A, B gives true, wild, A, A gives false. With two or more wilds and no lone symbol
// the answer is false.
bool SlotScene::highlightsSpecialOnly(const int s[kReels]) {
    int wilds = 0;
    for (int j = 0; j < kReels; ++j) wilds += s[j] == kSymbolWild;
    bool special = false;
    for (int j = 0; j < kReels; ++j) {
        if (s[j] == kSymbolLone) return true;
        if (s[j] == kSymbolWild) {
            if (wilds >= 2) {
                special = false;
            } else {
                // Room for exactly two entries, which fits because kReels is 3 and reel j is
                // skipped.
                int others[2], n = 0;
                for (int k = 0; k < kReels; ++k)
                    if (k != j) others[n++] = s[k];
                if (others[0] != others[1]) special = true;
            }
        }
    }
    return special;
}

// When specialOnly is false the last term lets every symbol blink; when it is true only wild and
// lone symbols do.
bool SlotScene::symbolBlinks(int symbol, bool specialOnly) {
    return symbol == kSymbolWild || (symbol == kSymbolLone && specialOnly) || !specialOnly;
}

// Sets only the target; easeLabels then counts the money label towards it frame by frame.
void SlotScene::effectMoney(int64_t money) {
    targetMoney = money;
    util_playSound(Constants::ASS_SND_POT, false);
}

void SlotScene::presentResult() {
    auto* betLabel = dynamic_cast<eng::Label*>(rootWidget->getChildByTag(kTagBetLabel));
    float t = 0;
    int winning = 0;
    for (int i = 0; i < kLines; ++i) {
        if (!lineWon[i]) continue;
        showLine(i, t, betLabel);
        t += kLineSeconds;
        ++winning;
    }
    // Not delayed by t, so the big-win show starts together with the first winning line.
    if (bigWinPending) showBigWin();
    continueAfterResult(winning);
}

void SlotScene::showLine(int line, float t, eng::Label* betLabel) {
    eng::Sprite* sprites[kReels] = {};
    int symbols[kReels] = {};
    for (int j = 0; j < kReels; ++j) {
        const std::vector<eng::Sprite*>& reel = reelSprites[j];
        const int index = lineRowTable[line][j];
        // Tested before any action is started, so a line is either shown on all reels or not at
        // all.
        if (index >= static_cast<int>(reel.size())) {
            eng::log("slot table: reel %d holds %d sprites; line %d cannot be shown", j,
                     static_cast<int>(reel.size()), line);
            return;
        }
        sprites[j] = reel[index];
        symbols[j] = sprites[j]->getTag();
    }
    const bool specialOnly = highlightsSpecialOnly(symbols);
    // The line's amount: what it adds to the money after the lines before it.
    const int64_t before = line == 0 ? targetMoney : lineMoney[line - 1];
    const int64_t amount = lineMoney[line] - before;
    bool textPlaced = false;
    for (int j = 0; j < kReels; ++j) {
        eng::Sprite* s = sprites[j];
        const bool blinks = symbolBlinks(symbols[j], specialOnly);
        if (blinks) {
            s->runAction(
                eng::Sequence::create(eng::DelayTime::create(t), eng::Blink::create(kBlinkSeconds, kBlinks)));
            // A second action on the same sprite, so the particles start at the same moment as the
            // blink and not after it.
            s->runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::CallFunc::create([s] {
                                                   ParticleMgr::getInstance()->showParticleNoReturn(
                                                       Constants::ASS_PARTICLE_SLOT_HIGHLIGHT,
                                                       util_getAssetName(Constants::ASS_ICO_STAR), s, kZStar,
                                                       false, eng::Color4F::WHITE, eng::Color4F::WHITE);
                                               })));
        }
        // One amount per line: over the first blinking symbol if only special ones light up,
        // otherwise over the middle reel. For A, wild, B it stands over the wild.
        const bool takesText = specialOnly ? (blinks && !textPlaced) : j == 1;
        if (!takesText) continue;
        textPlaced = true;
        const std::string text = "+ $" + util_moneyShorten(amount > 0 ? amount : 0);
        eng::Label* label =
            eng::Label::createWithBMFont(Constants::ASS_FONT_EFFECT, text, eng::TextHAlignment::LEFT);
        addChild(label, kZMoneyText);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The label is a child of the scene and not of the sprite, whose blinking would hide it
        // too, so the sprite's position has to be converted.
        const eng::Vec2 at = util_convertPos(s, this);
        label->setPosition(at.x, at.y + s->getBoundingBox().size.height / 2);
        // Hidden until its Show step, or the amounts of later lines would be seen from the start.
        label->setVisible(false);
        label->setColor(kTextColour);
        label->runAction(
            eng::Sequence::create(eng::DelayTime::create(t), eng::Show::create(),
                                  eng::MoveBy::create(kTextSeconds, eng::Vec2(0, kTextRise * s->getScale())),
                                  eng::RemoveSelf::create()));
    }
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", lineSignPrefix, line);
    if (eng::Node* sign = child(name)) {
        // onChangeLineOptions may have left a fade running on this sign, or its opacity at 0; both
        // are cleared so that Show really makes it visible.
        sign->stopAllActions();
        sign->setOpacity(255);
        sign->setVisible(false);
        const int64_t money = lineMoney[line];
        std::vector<eng::FiniteTimeAction*> steps;
        if (t > 0) steps.push_back(eng::DelayTime::create(t));
        steps.push_back(eng::Show::create());
        steps.push_back(
            eng::CallFunc::create([] { util_playSoundNoResponse(Constants::ASS_SND_MYTURN, false); }));
        steps.push_back(eng::CallFunc::create([this, money] { effectMoney(money); }));
        steps.push_back(eng::FadeOut::create(kSignFade));
        steps.push_back(eng::FadeIn::create(kSignFade));
        steps.push_back(eng::FadeOut::create(kSignFade));
        sign->runAction(eng::Sequence::create(steps));
    }
    // easeLabels writes the bet into this same label each frame unless presenting is set or
    // noFreeSpinPending is cleared, so the text lasts only in those states.
    if (betLabel) betLabel->setString(util_getConfig("youwin", eng::Value::Null).asString());
}

// Runs 2.1 seconds of fireworks (seven bursts, 0.3 apart), starts the coins at 3.1 seconds and
// removes both nodes at 8.1. continueAfterResult does not wait for it.
void SlotScene::showBigWin() {
    util_vibrate();
    const eng::Size screen = util_getScreenSize();
    bigWinPending = false;
    eng::Node* coins = eng::Node::create();
    coins->setName("bigWinCoins");
    addChild(coins, kZEffects);
    coins->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    coins->setPosition(screen.width / 2, 70 / eng::Director::getInstance()->getContentScaleFactor());
    const float b1 = 0.75f * screen.height - 340;
    const float b2 = screen.width - 650;
    eng::Node* fireworks = eng::Node::create();
    fireworks->setName("bigWinFireworks");
    addChild(fireworks, kZEffects);
    fireworks->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    fireworks->setPosition(0, 0);
    // The draw decides which of the two sounds the rows marked soundA get; the other rows get the
    // other one.
    const bool r = lrand48() % 2 == 1;
    const std::string soundA = r ? Constants::ASS_SND_FIREWORK : Constants::ASS_SND_FIREWORK_ALT;
    const std::string soundB = r ? Constants::ASS_SND_FIREWORK_ALT : Constants::ASS_SND_FIREWORK;
    const float dx = static_cast<float>(lrand48() % 150);
    const float dy = static_cast<float>(lrand48() % 150);
    std::vector<eng::FiniteTimeAction*> steps;
    for (const Burst& b : kBursts) {
        // Indexed by xKind. On a screen 2560 wide b2 is 1910, so a dx of 100 gives -150, 2010,
        // -350 and 1810.
        const float xs[4] = {dx - 250, b2 + dx, -250 - dx, b2 - dx};
        const eng::Vec2 at(xs[b.xKind], b1 + b.ySign * dy);
        const eng::Color4F colour = b.colour;
        const std::string sound = b.soundA ? soundA : soundB;
        steps.push_back(eng::DelayTime::create(0.3f));
        steps.push_back(eng::CallFunc::create([fireworks, colour] {
            ParticleMgr::getInstance()->showParticleNoReturn(
                Constants::ASS_PARTICLE_CARDGAME_FIREWORK, util_getAssetName(Constants::ASS_ICO_STAR),
                fireworks, -1, true, eng::Color4F::WHITE, colour);
        }));
        steps.push_back(eng::Place::create(at));
        steps.push_back(eng::CallFunc::create([sound] { util_playSoundNoResponse(sound, false); }));
    }
    steps.push_back(eng::DelayTime::create(1.0f));
    steps.push_back(eng::CallFunc::create([coins] {
        ParticleMgr::getInstance()->showParticleNoReturn(
            Constants::ASS_PARTICLE_SLOT_WIN, util_getAssetName(Constants::ASS_ICO_COIN_BIG), coins,
            kZEffects, false, eng::Color4F::WHITE, eng::Color4F::WHITE);
        util_playSoundNoResponse(Constants::ASS_SND_SLOT_BIG_WIN, false);
    }));
    steps.push_back(eng::DelayTime::create(5.0f));
    // The coins go first, because RemoveSelf takes away the node that runs this sequence and so
    // must be its last step.
    steps.push_back(eng::CallFunc::create([coins] { coins->removeFromParent(); }));
    steps.push_back(eng::RemoveSelf::create());
    fireworks->runAction(eng::Sequence::create(steps));
}

// Free spins come before an automatic run and leave autoSpinsLeft untouched, so the run goes on
// after them. The waiting time covers the winning lines: two of them give two kLineSeconds plus
// the pause.
void SlotScene::continueAfterResult(int winningLines) {
    const float t = kLineSeconds * winningLines;
    auto later = [this](float seconds, std::function<void()> then) {
        runAction(
            eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(then))));
    };
    // Brings the stop button's picture and autoIdle back together and unlocks the controls. It
    // also runs after a single pull by hand, where the run is already over.
    auto endRun = [this] {
        setStopPicture(Constants::ASS_BT_SLOT_AUTO);
        autoSpinsLeft = 0;
        controlsLocked = false;
        autoIdle = true;
    };
    if (freeSpinsLeft >= 1) {
        if (auto* label = dynamic_cast<eng::Label*>(rootWidget->getChildByTag(kTagBetLabel)))
            label->setString(util_getConfig("freeSpin", eng::Value::Null).asString() +
                             std::to_string(freeSpinsLeft));
        later(t + kNextAfter, [this] { animateSwitchBack(); });
    } else if (autoSpinsLeft > 0) {
        // Checked before each further automatic spin, since animateSwitchBack takes off the bet
        // without a check of its own.
        if (myTableMoney() < totalBet) {
            endRun();
            later(t + kEndAfter, [this] { endGame(); });
        } else {
            later(t + kNextAfter, [this] { animateSwitchBack(); });
            // Counted when the next spin is scheduled. onAutoTimesTouch has already left out the
            // first spin, so a run of 10 arrives here with 9.
            autoSpinsLeft -= 1;
            controlsLocked = true;
        }
    } else {
        later(t + kEndAfter, [this] { endGame(); });
        endRun();
    }
}

void SlotScene::endGame() {
    readyToSpin = targetMoney >= lineCount * roomBet();
    // From here on easeLabels may write the bet over the winning text again.
    presenting = false;
    eng::AudioEngine::getInstance()->stopAllEffects();
    if (pendingSupport >= 1) {
        if (ShopHooks::get().createSupportGoldWindow) {
            if (Dlg* window = ShopHooks::get().createSupportGoldWindow(pendingSupport))
                DlgMgr::getInstance()->showDlg(window, kZDialog, false, true);
        } else {
            eng::log("slot table: no support window to offer %d chips", pendingSupport);
        }
        // Reset whether or not a window could be shown, so the same offer is not repeated after
        // the next spin.
        pendingSupport = -1;
    }
    // The seat's own amount has the last word over the totals shown line by line.
    targetMoney = myTableMoney();
}
