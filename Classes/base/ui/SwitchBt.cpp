#include "SwitchBt.h"

#include <algorithm>
#include <new>

#include "Constants.h"
#include "UtilAsset.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace {

// Between a track word and the edges of its room, so the knob's round edge never touches it.
constexpr float kTrackWordMargin = 12.0f;

// A word of the track, shrunk when wider than the room it has ("TẮT" and "OFF" are wider than "ON").
eng::Label* trackLabel(const std::string& text, float halfWidth) {
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, text);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const float room = halfWidth - 2 * kTrackWordMargin;
    const float width = label->getContentSize().width;
    if (width > room && room > 0) label->setScale(room / width);
    return label;
}

}  // namespace

SwitchBt* SwitchBt::create() {
    return eng::initAndAutorelease(new (std::nothrow) SwitchBt());
}

bool SwitchBt::init() {
    if (!eng::Node::init()) return false;
    _track = eng::ui::Button::create(std::string(Constants::ASS_BG_SWITCH_BT) + Constants::ASS_SUFFIX_IMAGE,
                                     "", "", eng::ui::TextureResType::PLIST);
    if (!_track) return false;
    _track->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    _track->setPressedActionEnabled(false);
    _track->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onTouchSwitch(sender, type); });
    addChild(_track, 0, kTagTrack);

    const eng::Size track = _track->getContentSize();
    _knob = util_getSprite(Constants::ASS_BT_SWITCH_BT);
    if (!_knob) _knob = eng::Sprite::create();
    // Each word sits in the part of the track the knob leaves open when that word is meant to be
    // read ("on" left of the knob standing right, "off" right of the knob standing left): the knob
    // is wider than half the track.
    const float knob = std::min(_knob->getContentSize().width * _knob->getScaleX(), track.width);
    const float open = track.width - knob > 2 * kTrackWordMargin ? track.width - knob : track.width / 2;
    if (eng::Label* on = trackLabel(util_getConfig("on", eng::Value("")).asString(), open)) {
        on->setPosition(open / 2, track.height / 2);
        _track->addChild(on);
    }
    if (eng::Label* off = trackLabel(util_getConfig("off", eng::Value("")).asString(), open)) {
        off->setColor(eng::Color3B(215, 208, 132));
        off->setPosition(track.width - open / 2, track.height / 2);
        _track->addChild(off);
    }
    addChild(_knob, 0, kTagKnob);

    _caption = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "");
    if (!_caption) return false;
    _caption->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    _caption->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
    _caption->setScale(0.7f);
    addChild(_caption, 0, kTagCaption);
    validateUI();
    return true;
}

void SwitchBt::setText(const std::string& text) {
    _caption->setString(text);
    validateUI();
}

void SwitchBt::setValue(bool value) {
    _value = value;
    validateUI();
}

void SwitchBt::validateUI() {
    _track->setPositionX(_caption->getBoundingBox().getMaxX() + kCaptionSpace + captionGap);
    if (_value) {
        _knob->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
        _knob->setPositionX(_track->getPositionX() + _track->getContentSize().width);
    } else {
        _knob->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        _knob->setPositionX(_track->getPositionX());
    }
}

void SwitchBt::onTouchSwitch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSoundNoResponse(Constants::ASS_SND_CLICK, false);
    _value = !_value;
    validateUI();
    if (onChange) onChange(_value);
}
