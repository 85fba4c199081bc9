#pragma once
// The money slider: a thumb sliding along a straight track between a minimum and a maximum,
// with a fill bar that grows from the track's start up to the thumb. Every change of value goes
// to onValueChanged, the end of a drag to onReleased.
#include <cstdint>
#include <functional>

#include "scene/Node.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class VSlider : public eng::Node {
  public:
    static constexpr int kZBackground = 0;
    static constexpr int kZFill = 1;
    static constexpr int kZThumb = 2;

    // Pictures by sprite-frame name; a null name means no such picture (the thumb is required).
    static VSlider* create(const char* background, const char* thumb, const char* fill,
                           const eng::Rect& track, const eng::Rect& thumbRect);
    // Ready nodes; a given fill is clipped to the filled length.
    static VSlider* create(eng::Node* background, eng::Node* thumb, eng::Node* fill, const eng::Rect& track,
                           const eng::Rect& thumbRect);
    ~VSlider() override;

    void setBaseValues(int64_t minValue, int64_t maxValue, bool vertical);
    void setValue(int64_t value);
    int64_t getValue() const { return _value; }
    int64_t getMinValue() const { return _minValue; }
    int64_t getMaxValue() const { return _maxValue; }
    eng::Node* getThumb() const { return _thumb; }
    eng::Node* getFillBar() const { return _fillBar; }
    void setThumbZoomScale(float scale) { _thumbZoomScale = scale; }
    eng::Size getSize() const { return getContentSize(); }
    const eng::Rect& getThumbRect() const { return _thumbRect; }
    const eng::Rect& getTrackRect() const { return _trackRect; }

    std::function<void(int64_t)> onValueChanged;
    std::function<void(int64_t)> onReleased;

    bool touchBeganHandler(eng::Touch* touch, eng::Event* event);
    void touchMovedHandler(eng::Touch* touch, eng::Event* event);
    void touchEndedHandler(eng::Touch* touch, eng::Event* event);
    void onMeterTouch(eng::Touch* touch, eng::Event* event);

  protected:
    VSlider() = default;
    bool initWithNodes(eng::Node* background, eng::Node* thumb, eng::Node* fill, bool clipFill,
                       const eng::Rect& track, const eng::Rect& thumbRect);

  private:
    float travel() const;
    void updateRectPos(const eng::Vec2& delta);
    void valueFromThumb();
    void updateVisual();
    double ratio() const;

    eng::Node* _thumb = nullptr;
    eng::Node* _background = nullptr;
    eng::Node* _fillBar = nullptr;
    eng::Rect _trackRect;
    eng::Rect _thumbRect;
    int64_t _minValue = 0;
    int64_t _maxValue = 0;
    bool _dragging = false;
    bool _vertical = false;
    int64_t _value = 0;
    float _thumbZoomScale = 1.0f;
    float _thumbScaleBeforeDrag = 1.0f;
    eng::Rect _fillTextureRect;  // the fill picture's whole rectangle, for cutting it to length
};
