/*
 * Turns a number into a row of digit and separator sprites, laid out from x 0 to the right.
 * create() retains the pictures for the node's lifetime, and setValue() discards the old sprites,
 * builds the number as text and places one sprite per character. Until the first setValue() the
 * node draws nothing.
 */
#include "NumSpriter.h"

#include <cmath>
#include <new>
#include <string>

#include "UtilText.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"

NumSpriter* NumSpriter::create(const std::vector<eng::SpriteFrame*>& digitFrames, float digitAdvance,
                               float separatorAdvance, int minDigits, eng::SpriteFrame* separatorFrame,
                               bool leadingZeros) {
    NumSpriter* n = new (std::nothrow) NumSpriter();
    if (n &&
        n->initWith(digitFrames, digitAdvance, separatorAdvance, minDigits, separatorFrame, leadingZeros)) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

bool NumSpriter::initWith(const std::vector<eng::SpriteFrame*>& digitFrames, float digitAdvance,
                          float separatorAdvance, int minDigits, eng::SpriteFrame* separatorFrame,
                          bool leadingZeros) {
    if (!init()) return false;
    if (digitFrames.size() < 10) eng::log("NumSpriter: %zu digit pictures of 10", digitFrames.size());
    _digitFrames = digitFrames;
    // Null entries keep their place so that the index still equals the digit. Frames are stored
    // only after init() has succeeded, so the destructor of a failed object releases nothing it
    // did not retain.
    for (eng::SpriteFrame* f : _digitFrames)
        if (f) f->retain();
    _digitAdvance = digitAdvance;
    _separatorAdvance = separatorAdvance;
    _minDigits = minDigits;
    _separatorFrame = separatorFrame;
    if (_separatorFrame) _separatorFrame->retain();
    _leadingZeros = leadingZeros;
    return true;
}

NumSpriter::~NumSpriter() {
    for (eng::SpriteFrame* f : _digitFrames)
        if (f) f->release();
    if (_separatorFrame) _separatorFrame->release();
}

void NumSpriter::setValue(int64_t v) {
    removeAllChildrenWithCleanup(true);
    if (v < 0) {
        // Amounts drawn here are never below zero; a negative one would print as a huge number.
        eng::log("NumSpriter: negative value %lld shown as 0", static_cast<long long>(v));
        v = 0;
    }
    _value = v;
    int count = 1;
    for (int64_t rest = v; rest >= 10; rest /= 10) ++count;
    std::string prefix;
    if (_leadingZeros) {
        // Pads leftwards, putting in a dot whenever the digits so far fill groups of three. For 42
        // with a minimum of 6 the prefix grows as "0", "0.0", "00.0", "000.0", and the text
        // becomes "000.042".
        for (; count < _minDigits; ++count) {
            if (count % 3 == 0) prefix.insert(0, ".");
            prefix.insert(0, "0");
        }
    }
    const std::string text = prefix + util_numberWithCommas(static_cast<uint64_t>(v));

    float x = 0.0f;
    float height = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        eng::Sprite* sprite = nullptr;
        if (c >= '0' && c <= '9') {
            const size_t d = static_cast<size_t>(c - '0');
            if (d < _digitFrames.size() && _digitFrames[d])
                sprite = eng::Sprite::createWithSpriteFrame(_digitFrames[d]);
            if (sprite) {
                sprite->setAnchorPoint(eng::Vec2::ZERO);
                sprite->setPosition(x, 0);
                addChild(sprite);
                // The first character alone sets the height of the whole node; without a picture
                // for it the height stays 0.
                if (i == 0) height = sprite->getContentSize().height;
            }
            // Advances even when the digit has no picture, so the other digits keep their places.
            x += _digitAdvance;
        } else {
            if (_separatorFrame && (sprite = eng::Sprite::createWithSpriteFrame(_separatorFrame))) {
                sprite->setAnchorPoint(eng::Vec2::ZERO);
                sprite->setPosition(x, 0);
                addChild(sprite);
            }
            x += _separatorAdvance;
        }
        // Dropping the fraction after each character keeps the sprites on whole coordinates: an
        // advance of 20.5 gives x 0, 20, 40.
        x = std::trunc(x);
    }
    setContentSize(eng::Size(x, height));
}
