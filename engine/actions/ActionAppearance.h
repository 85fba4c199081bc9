#pragma once

#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/Color.h"

namespace eng {

// Changes the node's opacity from its opacity at the start to a fixed one (rounded to the
// nearest step of 0..255).
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, uint8_t opacity);

    uint8_t _toOpacity;
    uint8_t _fromOpacity = 255;
};

// To full opacity (255), from the current one.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// To transparent (0), from the current opacity.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Changes the node's colour from its colour at the start to a fixed one, per channel.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    TintTo(float duration, const Color3B& color);

    Color3B _to;
    Color3B _from;
};

// Hides and shows the node `times` times over the duration: each blink is hidden for its first
// half and shown for its second. When it ends or is stopped the node gets back the visibility it
// had at the start. Zero blinks leave the node alone.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, unsigned int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    Blink(float duration, unsigned int times);

    unsigned int _times;
    bool _originalVisible = true;
};

}  // namespace eng
