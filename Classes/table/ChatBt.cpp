/*
 * Drives a chat button and the panel it opens. The panel is built once in init, retained by the
 * button for its whole life, and is a child of the current scene only while open. Its touch
 * listeners and the edit box delegate point back to the button, so teardown has to cut those ties
 * before the button is gone. A tapped preset line travels through the edit box, and sending reads
 * the same edit box once the tap animation ends. Closing after a send detaches the panel without
 * cleanup, which keeps its listeners working for the next opening.
 */
#include "ChatBt.h"

#include <algorithm>
#include <new>

#include "BaseScene.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "MessengerCombo.h"
#include "UtilAsset.h"
#include "UtilNode.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/ExEditBox.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color3B kLineFlash(250, 250, 128);

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

}  // namespace

ChatBt* ChatBt::create() {
    return eng::createWith(new (std::nothrow) ChatBt(), [](ChatBt* b) { return b->init(); });
}

bool ChatBt::init() {
    if (!Button::init()) return false;
    setName("btChat");
    loadTextureNormal(util_getAssetName(Constants::ASS_BT_CHAT), eng::ui::TextureResType::PLIST);
    addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { onTouchBt(sender, type); });
    buildPanel();
    return chatPanel != nullptr;
}

ChatBt::~ChatBt() {
    if (editBox) {
        // The delegate is this button, so it is cleared first. The edit box is owned by the panel,
        // not retained here, and must be handled before the panel is released below.
        editBox->setDelegate(nullptr);
        editBox->removeFromParent();
    }
    // Null when Button::init failed and buildPanel never ran; then there is no retain to balance.
    if (!chatPanel) return;
    // A panel still on a scene never calls a button that is gone.
    chatPanel->cleanup();
    // Balances the retain in buildPanel.
    chatPanel->release();
}

// An open panel is a child of the scene, not of the button, so removing the button alone would
// leave it on screen.
void ChatBt::cleanup() {
    // The panel's touches call this button; it does not outlive it on the scene.
    if (chatPanel) chatPanel->removeFromParent();
    Button::cleanup();
}

void ChatBt::buildPanel() {
    const eng::Size screen = util_getScreenSize();
    chatPanel = eng::Node::create();
    // The panel has no parent until the first opening, and none again after each close. Without
    // this reference it would be freed in between.
    chatPanel->retain();
    chatPanel->setName("chatPanel");
    // The height is the screen's at build time; onTouchBt compares it with the screen's height at
    // each opening.
    chatPanel->setContentSize(eng::Size(kPanelWidth, screen.height));

    // The background pictures, stacked until they cover the panel's height.
    eng::Node* background = eng::Node::create();
    chatPanel->addChild(background);
    // Each piece overlaps the one below by 1 unit, so no seam shows. On a screen 1080 high, pieces
    // of 400 sit at 0, 399 and 798, and the last reaches 1198. A piece of height 1 or less would
    // never move y forward, hence the early break.
    for (float y = 0.0f; y < screen.height;) {
        eng::Sprite* piece = util_getSprite(Constants::ASS_BG_CHAT_PANNEL);
        piece->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        piece->setPosition(eng::Vec2(0.0f, y));
        background->addChild(piece);
        const float h = piece->getContentSize().height;
        if (h <= 1.0f) break;
        if (y + h >= screen.height) break;
        y += h - 1.0f;
    }

    eng::Sprite* inputBg = util_getSprite(Constants::ASS_BG_TEXT_CHAT);
    inputBg->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    inputBg->setPosition(eng::Vec2(40.0f, 40.0f));
    chatPanel->addChild(inputBg, 1);
    // The size of the input picture sets the place of the field, the send button, the divider and
    // the list.
    const eng::Size input = inputBg->getContentSize();

    // 30 narrower than its picture and placed 15 further in, so the text keeps a margin of 15 on
    // both sides.
    editBox = ExEditBox::create(eng::Size(input.width - 30.0f, input.height), util_getAssetName("blank"),
                                eng::ui::TextureResType::PLIST);
    editBox->setName("chatInput");
    editBox->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    editBox->setPosition(eng::Vec2(40.0f + 15.0f, 40.0f));
    editBox->setMaxLength(kMaxInput);
    editBox->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
    editBox->setInputFlag(eng::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    editBox->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
    editBox->setPlaceHolder(util_getText("emptyTextChat"));
    // Our engine has no system fonts: the field writes in the big bitmap font.
    editBox->setFont(Constants::ASS_FONT_BIG, 72.0f);
    editBox->setPlaceholderFont(Constants::ASS_FONT_BIG, 72.0f);
    editBox->setFontColor(eng::Color3B::BLACK);
    editBox->setDelegate(this);
    chatPanel->addChild(editBox, 1);

    eng::Sprite* send = util_getSprite(Constants::ASS_BT_SEND);
    send->setName("btSend");
    send->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    send->setPosition(eng::Vec2(40.0f + input.width + 20.0f, 40.0f));
    send->setTag(kTagSend);
    chatPanel->addChild(send, 1);
    eng::Label* caption = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText("send"));
    caption->setColor(eng::Color3B::BLACK);
    // The caption is a child of the send sprite: its position is in the sprite's own space, and it
    // shrinks with it on a tap.
    caption->setPosition(eng::Vec2(send->getContentSize().width / 2, send->getContentSize().height / 2));
    send->addChild(caption);
    eng::EventListenerTouchOneByOne* sendListener = eng::EventListenerTouchOneByOne::create();
    sendListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onSendBegan(t, e); };
    sendListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onSendEnded(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(sendListener, send);

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    divider->setPosition(eng::Vec2(0.0f, input.height + 70.0f));
    chatPanel->addChild(divider, 1);

    VScrollList* list = VScrollList::create();
    list->setName("chatPresetList");
    // The height fits between the divider and the panel's top. With a screen of 1080 and an input
    // of 120, the list is 860 high, starts at 200 and ends at 1060, 20 below the top.
    list->initView(eng::Size(kPanelWidth - 60.0f, screen.height - input.height - 100.0f), 40.0f, 0.05f,
                   SCROLL_VERTICAL, 0, 0, false);
    list->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    list->setPosition(eng::Vec2(30.0f, input.height + 80.0f));
    chatPanel->addChild(list, 1);
    const eng::ValueVector lines = util_getConfig("chatPreset").asValueVector();
    for (size_t i = 0; i < lines.size(); ++i)
        list->addAutoPosItem(createChatPresetItem(lines[i].asString(), static_cast<int>(i), list, true));

    util_addClosedWhenClickOutside(chatPanel, false);
}

// The row's tag is its index in "chatPreset", and onLineEnded uses it to look the text up again,
// so tags must follow the order of that list. The touch listener holds the list as a bare pointer,
// so a row must not take touches after its list is gone.
eng::Node* ChatBt::createChatPresetItem(const std::string& text, int index, VScrollList* list,
                                        bool withLine) {
    eng::Node* row = eng::Node::create();
    row->setName("chatPreset" + std::to_string(index));
    row->setContentSize(eng::Size(kRowWidth, kRowHeight));
    row->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    row->setTag(index);
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text);
    label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    label->setPosition(eng::Vec2(50.0f, 34.0f));
    label->setTag(kTagLineLabel);
    row->addChild(label, 1);
    if (withLine) {
        eng::Sprite* line = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
        line->setOpacity(170);
        line->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        line->setScale(0.7f);
        line->setPosition(eng::Vec2(0.0f, kRowHeight));
        row->addChild(line, 0);
    }
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, list](eng::Touch* t, eng::Event* e) { return onLineBegan(t, e, list); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onLineEnded(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, row);
    return row;
}

bool ChatBt::onLineBegan(eng::Touch* touch, eng::Event* event, VScrollList* list) {
    eng::Node* row = event->getCurrentTarget();
    // A false result leaves the touch unclaimed, so onLineEnded does not run for it. The list is
    // asked too, because a row scrolled out of view still has a position that a touch could hit.
    return row && util_checkHit(touch, row) && list->checkItemVisible(row);
}

void ChatBt::onLineEnded(eng::Touch* touch, eng::Event* event) {
    if (!util_checkTouchStill(touch, static_cast<int>(kTapDistance))) return;
    eng::Node* row = event->getCurrentTarget();
    const eng::ValueVector lines = util_getConfig("chatPreset").asValueVector();
    // The config is read afresh here, so the tag is checked against its present size. The size is
    // cast to int to keep the comparison signed.
    if (!row || row->getTag() < 0 || row->getTag() >= static_cast<int>(lines.size())) return;
    // The field holds what it can; the send cuts the rest to the chat field.
    editBox->setText(lines[static_cast<size_t>(row->getTag())].asString());
    if (eng::Node* label = row->getChildByTag(kTagLineLabel)) {
        label->setColor(kLineFlash);
        // Drops the pending reset of an earlier tap. With taps at 0 and 0.3 s, the first reset
        // would end the second flash at 0.5 s instead of 0.8 s.
        label->stopAllActions();
        label->runAction(
            eng::Sequence::create(eng::DelayTime::create(kFlashSeconds),
                                  eng::CallFunc::create([label] { label->setColor(eng::Color3B::WHITE); })));
    }
    event->stopPropagation();
}

void ChatBt::onTouchBt(eng::Ref*, TouchEventType type) {
    // A panel with a parent is already open, and a node must not be added to a second parent.
    if (type != TouchEventType::ENDED || chatPanel->getParent()) return;
    if (!GlobalVar::curScene) {
        eng::log("chat: no scene to open the chat panel on");
        return;
    }
    const eng::Size screen = util_getScreenSize();
    // The anchor is the screen corner the panel sits in, so the scaling below shrinks it towards
    // that edge and leaves no gap there.
    if (alignRight) {
        chatPanel->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
        chatPanel->setPosition(eng::Vec2(screen.width, 0.0f));
    } else {
        chatPanel->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        chatPanel->setPosition(eng::Vec2(0.0f, 0.0f));
    }
    const float height = chatPanel->getContentSize().height;
    // Shrinks only. A panel built 1080 high on a screen now 810 high gets 0.75, and its width of
    // 1600 shows as 1200.
    chatPanel->setScale(screen.height < height ? screen.height / height : 1.0f);
    GlobalVar::curScene->addChild(chatPanel, kZPanel);
}

bool ChatBt::onSendBegan(eng::Touch* touch, eng::Event* event) {
    return util_checkHit(touch, event->getCurrentTarget());
}

void ChatBt::onSendEnded(eng::Touch* touch, eng::Event* event) {
    if (!util_checkTouchStill(touch, static_cast<int>(kTapDistance))) return;
    eng::Node* send = event->getCurrentTarget();
    if (!send) return;
    // A second tap during the animation also cancels the send waiting at its end, so two quick
    // taps send once. The scale is reset because the stopped animation may have left the sprite
    // small.
    send->stopAllActions();
    send->setScale(1.0f);
    send->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.9f), eng::ScaleTo::create(0.1f, 1.0f),
                                          eng::CallFunc::create([this] { _sendChatMsg(); })));
}

void ChatBt::_sendChatMsg() {
    // Without a seat nothing changes: the text stays and the panel remains open.
    if (!MessengerCombo::isSeated()) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    std::string text = editBox->getText();
    // A copy used only for the emptiness test; text keeps its spaces here. Three spaces give an
    // empty copy, so the field is cleared and the panel stays open, while "hi you" passes. Only
    // the plain space counts as blank.
    std::string bare = text;
    bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
    if (bare.empty()) {
        editBox->setText("");
        return;
    }
    util_trimSpace(text, false);
    MessengerCombo::sendChat(text);
    // Kept by the button with its touches, for the next time it opens.
    chatPanel->removeFromParentAndCleanup(false);
    util_setBtEnable(this, false, kRestOpacity);
    // The timer runs on the button, because the panel has just left the scene and actions on its
    // nodes no longer advance.
    runAction(eng::Sequence::create(eng::DelayTime::create(kRestSeconds),
                                    eng::CallFunc::create([this] { util_setBtEnable(this, true, 1.0f); })));
    editBox->setText("");
}
