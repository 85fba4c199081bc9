#pragma once

#include <vector>

#include "actions/ActionInterval.h"
#include "base/Ref.h"

namespace eng {

class SpriteFrame;

// Sprite frames shown one after another, each for delayPerUnit seconds, `loops` times.
class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.0f, unsigned int loops = 1);
    ~Animation() override;

    // Null frames are skipped.
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay > 0.0f ? delay : 0.0f; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // At least 1.
    void setLoops(unsigned int loops) { _loops = loops > 0 ? loops : 1; }
    unsigned int getLoops() const { return _loops; }
    // When set, the sprite shows its first picture again once the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // One loop.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

  protected:
    Animation() = default;

    std::vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Plays an Animation on a Sprite target (other targets only wait out the time).
class Animate : public ActionInterval {
  public:
    // nullptr for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }
    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit Animate(Animation* animation);

    Animation* _animation = nullptr;
    SpriteFrame* _originalFrame = nullptr;
    int _shownIndex = -1;
};

}  // namespace eng
