/*
 * Builds a modal box and reports which of its buttons was pressed. init makes the labels and both
 * buttons once; each show overload then sets the text and the button faces, places one or two
 * buttons and hands the box to DlgMgr, which stacks it and puts it into the scene. A finished
 * press goes through onBtTouch to onAnswer, which runs the callback before the box is closed,
 * while a touch ending outside closes the box without running it.
 */
#include "MsgBox.h"

#include <memory>
#include <new>

#include "BaseScene.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"

namespace {
constexpr float kLineScaleX = 0.8f;
constexpr uint8_t kLineOpacity = 204;
const eng::Color3B kAcceptTitle(50, 50, 50);

std::string textOf(const std::string& key) {
    return util_getConfig(key, eng::Value(key)).asString();
}
}  // namespace

MsgBox* MsgBox::create() {
    return eng::createWith(new (std::nothrow) MsgBox(), [](MsgBox* box) { return box->init(); });
}

bool MsgBox::init() {
    if (!Dlg::init()) return false;
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    background->setPosition(0, 0);
    addChild(background, 1);
    const eng::Size size = background->getContentSize();
    const float w = size.width, h = size.height;
    setContentSize(size);

    // In a box 700 high the lines land at y 506 and 240, with the text centred between them at
    // 350.
    for (float y : {h - kUpperLineFromTop, kLowerLineY}) {
        eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        line->setPosition(w / 2, y);
        line->setScaleX(kLineScaleX);
        line->setOpacity(kLineOpacity);
        addChild(line, 1);
    }

    _content = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, "", eng::TextHAlignment::LEFT,
                                            w - kContentMargin);
    // A plain label stands in when the bitmap font gives none, because setText and
    // setOffsetContent use _content without a check.
    if (!_content) _content = eng::Label::create();
    _content->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
    _content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    _content->setPosition(w / 2, h / 2);
    addChild(_content, 3, kTagContent);

    _title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE,
                                          util_getConfig("notice", eng::Value("")).asString());
    if (!_title) _title = eng::Label::create();
    _title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    _title->setPosition(w / 2, h - kTitleFromTop);
    addChild(_title, 4, kTagTitle);

    auto onTouch = [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBtTouch(sender, type);
    };
    _accept = util_getButtonAlternative("accept", onTouch, kAcceptTitle);
    _decline = util_getButtonNormal("close", onTouch, eng::Color3B::WHITE);
    // layOutButtons uses both buttons without a check, so a box lacking either one must fail here.
    if (!_accept || !_decline) return false;
    _accept->setPositionY(kButtonY);
    _decline->setPositionY(kButtonY);
    addChild(_accept, 2, kTagAccept);
    addChild(_decline, 2, kTagClose);

    const eng::Size screen = util_getScreenSize();
    setPosition((screen.width - w) / 2, (screen.height - h) / 2);
    setScale(Constants::CONST_SCALE_DLG);

    // The box claims every touch while it is shown, so nothing beneath it reacts.
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    // Only the place where the touch ends counts: one that begins on the box and is dragged off it
    // closes the box too.
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        if (util_checkHit(touch, this)) return;
        if (closeOnOutsideTouch) DlgMgr::getInstance()->closeDlg(this, false);
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

// Null becomes the empty text. The copy in _text serves getText and the log lines.
void MsgBox::setText(const char* text) {
    _text = text ? text : "";
    _content->setString(_text);
}

// The accepting button has the right-hand place: in a box 800 wide two buttons stand at x 200 and
// 600, while a single one stands at 400 with the other hidden. Call it after the titles are set,
// since the fitting at its end works on the titles then in place.
void MsgBox::layOutButtons(bool twoButtons) {
    _twoButtons = twoButtons;
    const float w = getContentSize().width;
    _accept->setPositionX(twoButtons ? 3 * w / 4 : w / 2);
    _accept->setVisible(true);
    _decline->setPositionX(w / 4);
    _decline->setVisible(twoButtons);
    util_fitButtonTitle(_accept);
    util_fitButtonTitle(_decline);
}

// A box that already has a parent can be shown without a current scene, because showDlg adds only
// a parentless box to the scene. With neither, the text is logged and the box does not appear.
void MsgBox::showNow() {
    if (!GlobalVar::curScene && !getParent()) {
        eng::log("MsgBox: no current scene to show \"%s\" on", _text.c_str());
        return;
    }
    DlgMgr::getInstance()->showDlg(this, kZOrder, false, true);
}

void MsgBox::show(const char* text, bool twoButtons, float delay) {
    setText(text);
    _accept->setTitleText(textOf("accept"));
    _decline->setTitleText(textOf("close"));
    layOutButtons(twoButtons);
    if (delay <= 0.0f) {
        showNow();
        return;
    }
    // The delay runs as an action of the scene that is current now, but showNow looks at the
    // current scene again once the delay is over.
    BaseScene* scene = GlobalVar::curScene;
    if (!scene) {
        eng::log("MsgBox: no current scene to show \"%s\" on", _text.c_str());
        return;
    }
    // The waiting action holds the box until it runs; an action dropped with its scene lets the
    // box go too, so it never leaks.
    retain();
    // The deleter undoes the retain exactly once, when the last copy of held is gone. A release at
    // the end of the lambda would be missed whenever the action is dropped before it runs.
    std::shared_ptr<MsgBox> held(this, [](MsgBox* box) { box->release(); });
    eng::CallFunc* showIt = eng::CallFunc::create([held] { held->showNow(); });
    scene->runAction(eng::Sequence::create(eng::DelayTime::create(delay), showIt));
}

// The keys are named by side: rightKey titles _accept and leftKey titles _decline. With an empty
// leftKey the old title stays on _decline, which is hidden.
void MsgBox::show(const char* text, const std::string& leftKey, const std::string& rightKey) {
    setText(text);
    _accept->setTitleText(textOf(rightKey));
    if (!leftKey.empty()) _decline->setTitleText(textOf(leftKey));
    layOutButtons(!leftKey.empty());
    showNow();
}

// Two string literals choose this overload and not the one with text keys, since they reach const
// char* without a conversion to std::string. A caller who means keys must pass at least one of
// them as a std::string.
void MsgBox::show(const char* text, const char* leftFrame, const char* rightFrame) {
    setText(text);
    if (!_accept) return;
    // Clears the button's children and title first, so nothing put there earlier lies over the
    // picture.
    auto usePicture = [](eng::ui::Button* button, const char* frame) {
        button->removeAllChildren();
        button->setTitleText("");
        button->loadTextureNormal(frame ? frame : "", eng::ui::TextureResType::PLIST);
    };
    usePicture(_accept, rightFrame);
    if (leftFrame) usePicture(_decline, leftFrame);
    layOutButtons(leftFrame != nullptr);
    showNow();
}

void MsgBox::setTitleText(const char* text) {
    _title->setString(text ? text : "");
}

// The offset counts from the middle of the box, not from the last position: calling it twice with
// (0, 20) leaves the text where one call does.
void MsgBox::setOffsetContent(float dx, float dy) {
    const eng::Size& size = getContentSize();
    _content->setPosition(size.width / 2 + dx, size.height / 2 + dy);
}

void MsgBox::onBtTouch(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<eng::Node*>(sender);
    // The tag decides the answer: whatever does not carry kTagAccept, even a sender that is no
    // node, counts as declining.
    onAnswer(node && node->getTag() == kTagAccept);
}

void MsgBox::onAnswer(bool accepted) {
    util_playSound(Constants::ASS_SND_CLICK, false);
    // Held until the end of the frame rather than by an action on a node, which the callback may
    // remove (a new scene) before the action could let go.
    retain();
    autorelease();
    if (callback) callback(accepted);
    // Closing comes after the callback, so a box opened by the callback is already on the stack
    // when this one leaves it.
    DlgMgr::getInstance()->closeDlg(this, false);
}

// Gives an answer from code instead of from a button: the callback runs first, as in onAnswer, but
// no click is played.
void MsgBox::close(bool result) {
    if (callback) callback(result);
    DlgMgr::getInstance()->closeDlg(this, false);
}
