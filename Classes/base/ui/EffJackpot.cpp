/*
 * Plays the jackpot effect as a layer that attaches itself to the current scene, runs one timeline
 * and then removes itself. Creation gives only the dimmed backdrop; show() adds the banner and the
 * meteors and starts the timer that ends in close(). Apart from that, animate() and reset() scroll
 * two nodes by letting each finished move start the next.
 */
#include "EffJackpot.h"

#include <new>
#include <string>

#include "BaseScene.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilEffects.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"

EffJackpot* EffJackpot::create() {
    return eng::initAndAutorelease(new (std::nothrow) EffJackpot());
}

bool EffJackpot::init() {
    if (!eng::Layer::init()) return false;
    addChild(util_drawModalBG(1.0f));
    return true;
}

void EffJackpot::show(bool won) {
    const eng::Size s = util_getScreenSize();
    _won = won;
    eng::Sprite* banner = util_getSprite(std::string(Constants::ASS_EX_EFF_JACKPOT) + (won ? "3" : "4"));
    if (banner) {
        banner->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        addChild(banner, 0, kTagBanner);
        banner->setPosition(s.width, s.height / 2);
    }
    if (!getParent()) {
        if (GlobalVar::curScene)
            GlobalVar::curScene->addChild(this, kZOrder);
        else
            eng::log("EffJackpot: no current scene");
    }
    util_showEffMeteor(this, 0, 0, 0, static_cast<int>(s.width), static_cast<int>(s.height), 80, 15);
    if (banner) {
        // The banner's centre starts on the right screen edge, which leaves its left half already
        // on screen, so it has to begin transparent.
        banner->setOpacity(0);
        banner->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(1.0f, eng::Vec2(s.width / 2, s.height / 2)),
                               eng::FadeIn::create(0.3f)),
            eng::DelayTime::create(2.0f),
            eng::Spawn::create(eng::MoveTo::create(1.0f, eng::Vec2(0, s.height / 2)),
                               eng::FadeOut::create(0.3f))));
    }
    // Each Spawn lasts as long as its 1 s move, so the banner takes 1 + 2 + 1 = 4 s, the same as
    // kLifeSeconds. Change one and the other must follow, or close() cuts the exit short or comes
    // late.
    runAction(eng::Sequence::create(eng::DelayTime::create(kLifeSeconds),
                                    eng::CallFunc::create([this] { close(); })));
    util_playSoundNoResponse(won ? Constants::ASS_SND_JACKPOT : Constants::ASS_SND_PREJACKPOT, false);
}

void EffJackpot::close() {
    removeAllChildrenWithCleanup(true);
    removeFromParent();
}

void EffJackpot::animate(eng::Node* a, eng::Node* b, float seconds) {
    if (!a || !b) return;
    const float w = util_getScreenSize().width;
    a->runAction(eng::Sequence::create(eng::MoveBy::create(seconds / 2, eng::Vec2(-2 * w, 0)),
                                       eng::CallFunc::create([this, a, seconds] { reset(a, seconds); })));
    b->runAction(eng::Sequence::create(eng::MoveBy::create(seconds, eng::Vec2(-3 * w, 0)),
                                       eng::CallFunc::create([this, b, seconds] { reset(b, seconds); })));
}

// Loops by ending its move with a call to itself: the node jumps to x = w, travels 2w left to -w
// and starts over until its actions stop. The callback keeps plain pointers to this layer and the
// node.
void EffJackpot::reset(eng::Node* node, float seconds) {
    if (!node) return;
    const float w = util_getScreenSize().width;
    node->setPositionX(w);
    node->runAction(
        eng::Sequence::create(eng::MoveBy::create(seconds, eng::Vec2(-2 * w, 0)),
                              eng::CallFunc::create([this, node, seconds] { reset(node, seconds); })));
}
