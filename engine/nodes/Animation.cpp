/*
 * Holds a list of sprite frames with their timing and plays it on a sprite. Animation owns a
 * reference to each frame; Animate keeps the animation and turns the progress passed to update()
 * into a frame index. startWithTarget() remembers the sprite's picture, which stop() can put back.
 */
#include "nodes/Animation.h"

#include <algorithm>
#include <new>

#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"

namespace eng {

Animation* Animation::create() {
    return autoreleased(new (std::nothrow) Animation());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    if (!animation) return nullptr;
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    // Pairs with the retain() in addSpriteFrame(): a frame added twice is held twice and released
    // twice.
    for (SpriteFrame* frame : _frames) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    _frames.push_back(frame);
}

Animate::Animate(Animation* animation) {
    setRetained(_animation, animation);
    // The length is fixed here, so frames or loops changed later do not alter it. With 4 frames of
    // 0.1 s and 2 loops it is 0.8 s.
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Animate::~Animate() {
    setRetained(_originalFrame, static_cast<SpriteFrame*>(nullptr));
    setRetained(_animation, static_cast<Animation*>(nullptr));
}

Animate* Animate::create(Animation* animation) {
    return animation ? autoreleased(new (std::nothrow) Animate(animation)) : nullptr;
}

Animate* Animate::clone() const {
    // The clone shares the same Animation, so later changes to its frames show in both.
    return create(_animation);
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    setRetained(_originalFrame, sprite ? sprite->getSpriteFrame() : nullptr);
    // No frame has index -1, so the first update() always sets a picture.
    _shownIndex = -1;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    // The restore has to come before the next statement, which gives up _originalFrame.
    if (sprite && _animation->getRestoreOriginalFrame() && _originalFrame)
        sprite->setSpriteFrame(_originalFrame);
    setRetained(_originalFrame, static_cast<SpriteFrame*>(nullptr));
    ActionInterval::stop();
}

void Animate::update(float t) {
    const std::vector<SpriteFrame*>& frames = _animation->getFrames();
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || frames.empty()) return;
    // Frame k of the whole run shows during [k, k + 1) units; the end shows the last one.
    const size_t count = frames.size();
    // At least 1, as frames is not empty here and setLoops() refuses 0; total - 1 below therefore
    // cannot wrap around.
    const size_t total = count * _animation->getLoops();
    // With 4 frames and 2 loops total is 8: t = 0.6 gives unit 4, which is frame 0 of the second
    // loop, and t = 1 gives 8, cut to 7, which is frame 3.
    size_t unit = std::min(total - 1, static_cast<size_t>(t * static_cast<float>(total)));
    int index = static_cast<int>(unit % count);
    if (index != _shownIndex) {
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
        _shownIndex = index;
    }
}

}  // namespace eng
