#pragma once
// A number drawn with digit pictures, grouped in threes by "." (the table's jackpot counter and
// the jackpot-won effect). Optionally filled with leading zeros up to a minimum digit count.
#include <cstdint>
#include <vector>

#include "scene/Node.h"

namespace eng {
class SpriteFrame;
}

class NumSpriter : public eng::Node {
  public:
    // digitFrames[d] draws digit d; a null separator frame leaves a gap of the separator advance.
    static NumSpriter* create(const std::vector<eng::SpriteFrame*>& digitFrames, float digitAdvance,
                              float separatorAdvance, int minDigits, eng::SpriteFrame* separatorFrame,
                              bool leadingZeros);
    ~NumSpriter() override;

    // Rebuilds the drawing. A negative value is shown as 0.
    void setValue(int64_t v);
    int64_t getVal() const { return _value; }
    // Removes the drawing; the value stays.
    void clear() { removeAllChildrenWithCleanup(true); }

  protected:
    NumSpriter() = default;
    bool initWith(const std::vector<eng::SpriteFrame*>& digitFrames, float digitAdvance,
                  float separatorAdvance, int minDigits, eng::SpriteFrame* separatorFrame, bool leadingZeros);

    std::vector<eng::SpriteFrame*> _digitFrames;
    int _minDigits = 0;
    float _digitAdvance = 0.0f;
    float _separatorAdvance = 0.0f;
    eng::SpriteFrame* _separatorFrame = nullptr;
    bool _leadingZeros = false;
    int64_t _value = 0;
};
