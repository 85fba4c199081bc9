/*
 * Lays a fill that changes only in width over an empty bar picture. setInfo() fixes the size of a
 * step and starts the per-frame update(); setPercentage() just stores numbers, which the next
 * update() turns into the width shown.
 */
#include "ProgressBar.h"

#include <new>

#include "Constants.h"
#include "UtilAsset.h"
#include "base/Log.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"

ProgressBar* ProgressBar::create() {
    return eng::initAndAutorelease(new (std::nothrow) ProgressBar());
}

bool ProgressBar::init() {
    if (!eng::Node::init()) return false;
    if (eng::Sprite* back = util_getSprite(Constants::ASS_ICO_PROGRESSBAR_NONE)) {
        back->setAnchorPoint(eng::Vec2::ZERO);
        setContentSize(back->getContentSize());
        addChild(back);
    }
    eng::Sprite* full = util_getSprite(Constants::ASS_ICO_PROGRESSBAR_FULL);
    // An empty sprite takes the place of a missing picture, so update() still has a timer to work
    // on.
    _bar = eng::ProgressTimer::create(full ? full : eng::Sprite::create());
    if (!_bar) return false;
    _bar->setType(eng::ProgressTimer::Type::BAR);
    _bar->setPercentage(0.0f);
    _bar->setAnchorPoint(eng::Vec2::ZERO);
    _bar->setBarChangeRate(eng::Vec2(1.0f, 0.0f));
    addChild(_bar);
    return true;
}

void ProgressBar::setInfo(int current, int total, bool flag) {
    if (total <= 0) {
        eng::log("ProgressBar::setInfo: %d steps counted as 1", total);
        total = 1;
    }
    _current = current;
    _stepSize = 1.0f / static_cast<float>(total);
    _partial = 0.0f;
    _flag = flag;
    scheduleUpdate();
}

void ProgressBar::setPercentage(int current, float partial) {
    _current = current;
    _partial = partial;
}

void ProgressBar::update(float) {
    // With 2 of 5 steps done and half of the next: 2 * 0.2 + 0.2 * 0.5 = 0.5, shown as 50 percent.
    _bar->setPercentage((static_cast<float>(_current) * _stepSize + _stepSize * _partial) * 100.0f);
}
