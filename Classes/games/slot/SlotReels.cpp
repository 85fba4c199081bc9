// The slot table's reels: each reel is a short list of symbol sprites in the clipped window,
// sliding down a few units per frame. A result stacks three fillers and the three result symbols
// above a reel; the reel then brakes so that the top result symbol comes to rest in the top row
// and snaps there. All motion is per frame, not per second.
#include <cmath>
#include <cstdlib>
#include <string>

#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "SlotScene.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/ClippingRectangleNode.h"
#include "nodes/Sprite.h"
#include "resources/AudioEngine.h"

void SlotScene::onGameResult(int* symbols, bool* won, int64_t* money, int freeSpins, bool bigWin) {
    if (!symbols || !won || !money) {
        eng::log("slot table: a result without its symbols, lines or money is not shown");
        return;
    }
    for (int i = 0; i < kWindowCells; ++i) {
        if (symbols[i] < 0 || symbols[i] >= kSymbols) {
            eng::log("slot table: a result with symbol %d in cell %d is not shown", symbols[i], i);
            return;
        }
    }
    ++resultsShown;
    bigWinPending = bigWin;
    presenting = true;
    controlsLocked = true;
    freeSpinsLeft = freeSpins;
    if (freeSpins >= 1)
        readyToSpin = false;
    else
        showBetLabel(lineCount * roomBet());
    for (int i = 0; i < kLines; ++i) lineWon[i] = won[i];
    noFreeSpinPending = freeSpins < 1;
    lineMoney.assign(money, money + kLines);
    setGoal(symbols, kResultSeconds);
}

void SlotScene::setGoal(const int* symbols, float seconds) {
    std::string entry = "===== SET GOAL +++++++++\n";
    for (int c = 0; c < kReels; ++c) {
        entry += "col " + std::to_string(c) + ": ";
        for (int k = 0; k < 3; ++k) entry += " " + std::to_string(symbols[3 * c + k]);
        entry += "\n";
    }
    eng::log("%s", entry.c_str());

    if (!spinning) {
        // The first filling of the screen, on the empty lists the scene starts with.
        reelWindow->removeAllChildren();
        for (int j = 0; j < kWindowCells; ++j) {
            eng::Sprite* s = getSlotType(symbols[j]);
            s->setPosition(reelPitch * (j / 3) + cellWidth / 2, cellHeight * (j % 3) + cellHeight / 2);
            reelSprites[j / 3].insert(reelSprites[j / 3].begin(), s);
            reelWindow->addChild(s);
        }
        for (int c = 0; c < kReels; ++c) {
            eng::Sprite* s = getSlotType(static_cast<int>(lrand48() % kSymbols));
            s->setPosition(reelPitch * c + cellWidth / 2, 3.5f * cellHeight);
            reelSprites[c].insert(reelSprites[c].begin(), s);
            reelWindow->addChild(s);
        }
        return;
    }
    if (seconds == 0) return;
    const float p = seconds / 3;
    auto stop = [this, symbols](int reel) {
        std::vector<int> three(symbols + 3 * reel, symbols + 3 * reel + 3);
        return eng::CallFunc::create([this, three, reel] { addResultAndStop(three, reel); });
    };
    runAction(eng::Sequence::create(eng::DelayTime::create(p), stop(0), eng::DelayTime::create(p), stop(1),
                                    eng::DelayTime::create(p), stop(2)));
}

eng::Sprite* SlotScene::getSlotType(int symbol) {
    eng::Sprite* s =
        util_getSprite(std::string(Constants::ASS_ICO_SLOT_TYPE_PREFIX) + std::to_string(symbol));
    const eng::Size size = s->getContentSize();
    s->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    s->setTag(symbol);
    if (size.width > 0 && size.height > 0) {
        float scale = cellWidth / size.width;
        if (cellHeight < size.height * scale) scale = cellHeight / size.height;
        s->setScale(scale);
    }
    return s;
}

void SlotScene::addResultAndStop(std::vector<int> three, int reel) {
    if (reel < 0 || reel >= kReels || three.size() != 3) return;
    std::vector<eng::Sprite*>& sprites = reelSprites[reel];
    auto stackOnTop = [&](int symbol) {
        eng::Sprite* s = getSlotType(symbol);
        const float top = sprites.empty() ? windowHeight : sprites.front()->getPositionY();
        s->setPosition(reelPitch * reel + cellWidth / 2, top + cellHeight);
        sprites.insert(sprites.begin(), s);
        reelWindow->addChild(s);
    };
    if (spritesPerStop >= 4)
        for (int i = 0; i < spritesPerStop - 3; ++i) stackOnTop(static_cast<int>(lrand48() % kSymbols));
    stackOnTop(three[2]);
    stackOnTop(three[1]);
    stackOnTop(three[0]);
    reelToBrake = reel;
}

void SlotScene::updatePos(int reel) {
    std::vector<eng::Sprite*>& sprites = reelSprites[reel];
    float v = reelSpeed[reel];
    float a = reelAcceleration[reel];
    float k = reelCorrection[reel];
    for (eng::Sprite* s : sprites) s->setPositionY(s->getPositionY() + v);
    k -= v;
    v += a;
    if (v < maxReelSpeed) v = maxReelSpeed;
    if (v > 0) v = 0;
    if (reel == reelToBrake && !sprites.empty()) {
        const float D = sprites.front()->getPositionY() - windowHeight + cellHeight / 2;
        k = -D;
        // A reel that has not started yet (speed 0) cannot brake; it snaps at once.
        a = v != 0 ? (0 - v) / ((-2 * D) / v) : 0;
        reelToBrake = -1;
        if (v == 0) a = 1;
    }
    reelSpeed[reel] = v;
    reelAcceleration[reel] = a;
    reelCorrection[reel] = k;
    if (v != 0 || a == 0) return;

    reelAcceleration[reel] = 0;
    // A frame's step in single precision leaves each sprite a few hundredths of a unit off its
    // row; the rows are whole units apart, so the snap lands them on whole units.
    for (eng::Sprite* s : sprites) s->setPositionY(std::round(s->getPositionY() + k));
    reelCorrection[reel] = 0;
    if (reel < kReels - 1) {
        util_playSound(Constants::ASS_SND_SLOT_STOP_SPINNING, false);
        return;
    }
    eng::AudioEngine::getInstance()->stopAllEffects();
    spinningSoundId = 0;
    spinning = false;
    presentResult();
    util_playSound(Constants::ASS_SND_SLOT_STOP_SPINNING, false);
}

void SlotScene::addAndRemove(int reel) {
    std::vector<eng::Sprite*>& sprites = reelSprites[reel];
    if (sprites.empty()) return;
    const bool four = sprites.size() == 4;
    eng::Sprite* last = sprites.back();
    sprites.pop_back();
    last->removeFromParentAndCleanup(true);
    if (!four) return;
    eng::Sprite* s = getSlotType(static_cast<int>(lrand48() % kSymbols));
    const float top = sprites.empty() ? windowHeight : sprites.front()->getPositionY();
    s->setPosition(reelPitch * reel + cellWidth / 2, top + cellHeight);
    sprites.insert(sprites.begin(), s);
    reelWindow->addChild(s);
}
