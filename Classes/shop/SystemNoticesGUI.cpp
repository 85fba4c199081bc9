/*
 * Shows the system mail as rows in a scroll list and opens a tapped message in that same list.
 * init() builds the fixed parts and ends with _refresh(), which fills the list or shows the
 * no-mail label. A tap passes through _onClickItemBegan() and _onClickItemEnded() to
 * openMessage(), which replaces the rows with the message's title and text. The refresh button
 * then turns into a back button, and pressing it runs _refresh() again to bring the rows back.
 */
#include "SystemNoticesGUI.h"

#include <new>

#include "Constants.h"
#include "DlgMgr.h"
#include "Util.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/VScrollList.h"

namespace {

const eng::Color3B kGrey(166, 166, 166);

eng::ui::Button* pictureButton(const char* picture) {
    return eng::ui::Button::create(util_getAssetName(picture), "", "", eng::ui::TextureResType::PLIST);
}

}  // namespace

// A reference to the mail store, not a copy: a message marked read here is marked there too, and a
// change in the store shows at the next _refresh().
std::vector<SystemMessageData>& SystemNoticesGUI::msgs = SystemMail::msgs;

SystemNoticesGUI* SystemNoticesGUI::create() {
    return eng::createWith(new (std::nothrow) SystemNoticesGUI(),
                           [](SystemNoticesGUI* d) { return d->init(); });
}

bool SystemNoticesGUI::init() {
    if (!Dlg::init()) return false;
    eng::Sprite* background = util_getSprite(Constants::ASS_BG_MSGBOX);
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    const eng::Size box = background->getContentSize();
    setContentSize(box);

    eng::Sprite* panel = util_getSprite(Constants::ASS_BG_PARAGRAPH);
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    panel->setPosition(box.width / 2, kPanelBottom);
    // Our panel picture is the footer of the smaller dialogs; stretched, it frames the list, and
    // the divider on its top edge runs above the first row rather than across a row.
    const eng::Size art = panel->getContentSize();
    // The panel reaches from its own bottom to the list's top edge. With a list 600 high standing
    // at 150 and a panel starting at 100, that is 150 + 600 - 100 = 650.
    const float panelHeight = kListY + kListHeight - kPanelBottom;
    // A picture without size would make the scales divide by zero, so it stays unscaled.
    if (art.width > 0.0f && art.height > 0.0f) {
        panel->setScaleX((box.width - kDividerMargin) / art.width);
        panel->setScaleY(panelHeight / art.height);
    }
    addChild(panel, 1);

    util_addClosedWhenClickOutside(this, true);
    util_addSwallowTouch(background);

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_HUGE, util_getText("mail"),
                                                     eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(box.width / 2, box.height - kTitleFromTop);
    addChild(title, 3);

    const eng::Size view(box.width - kListMargin, kListHeight);
    VScrollList* list = VScrollList::create();
    list->initView(view, 0.0f, kListTick, SCROLL_VERTICAL, -1, -1, false);
    list->setAnchorPoint(eng::Vec2::ZERO);
    list->setPosition(kListX, kListY);
    // The list and the no-mail label share one place and size; _refresh() shows one and hides the
    // other.
    list->setVisible(false);
    addChild(list, 1, kTagList);

    eng::Label* empty = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, util_getText("noMail"),
                                                     eng::TextHAlignment::CENTER);
    empty->setDimensions(view.width, view.height);
    empty->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    empty->setAnchorPoint(eng::Vec2::ZERO);
    empty->setPosition(kListX, kListY);
    addChild(empty, 2, kTagEmptyLabel);

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    divider->setPosition(box.width / 2, kPanelBottom + panelHeight);
    divider->setOpacity(kDividerOpacity);
    const float lineWidth = divider->getContentSize().width;
    if (lineWidth > 0.0f) divider->setScaleX((box.width - kDividerMargin) / lineWidth);
    addChild(divider, 1);

    eng::ui::Button* refresh = pictureButton(Constants::ASS_BT_LOBBY_REFRESH);
    refresh->setName(kNameRefresh);
    refresh->setPosition(eng::Vec2(box.width - kRefreshFromRight, box.height - kRefreshFromTop));
    refresh->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { _onRefreshBt(sender, type); });
    addChild(refresh, 2, kTagRefresh);

    // This has to follow the adding of the list and the label: _refresh() finds them by tag and
    // returns without filling anything if either is absent.
    _refresh();
    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

VScrollList* SystemNoticesGUI::getList() const {
    return dynamic_cast<VScrollList*>(getChildByTag(kTagList));
}

// Serves the first filling, the refresh button and the way back from an open message. It asks no
// server for mail; it only reads msgs again.
void SystemNoticesGUI::_refresh() {
    // The button's tag records the mode: kTagBack means a message is open. Picture and tag are put
    // back before the test for empty mail, so the button is right even if the mail has gone
    // meanwhile.
    if (auto* back = dynamic_cast<eng::ui::Button*>(getChildByTag(kTagBack))) {
        back->loadTextureNormal(util_getAssetName(Constants::ASS_BT_LOBBY_REFRESH),
                                eng::ui::TextureResType::PLIST);
        back->setTag(kTagRefresh);
    }
    VScrollList* list = getList();
    eng::Node* empty = getChildByTag(kTagEmptyLabel);
    if (!list || !empty) return;
    if (msgs.empty()) {
        empty->setVisible(true);
        list->setVisible(false);
        return;
    }
    empty->setVisible(false);
    list->setVisible(true);
    // Removes the old rows or the open message; without it the new rows would be added after them.
    list->clearAllItems();
    // Each row keeps its position in msgs as its tag, and a tap opens the message by that number.
    // Code that reorders or removes messages must therefore call _refresh() before the rows are
    // tapped again.
    for (size_t i = 0; i < msgs.size(); ++i) list->addAutoPosItem(_createItem(msgs[i], static_cast<int>(i)));
}

void SystemNoticesGUI::_onRefreshBt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    _refresh();
}

std::string SystemNoticesGUI::itemTitle(const SystemMessageData& message) {
    return util_shortenNameString(message.title, kTitleChars, true);
}

std::string SystemNoticesGUI::itemPreview(const SystemMessageData& message) {
    // The preview is the first line only. Without a newline, find() returns npos and substr()
    // takes the whole content; content that starts with a newline gives an empty preview.
    return util_shortenNameString(message.content.substr(0, message.content.find('\n')), kPreviewChars, true);
}

eng::Node* SystemNoticesGUI::_createItem(const SystemMessageData& message, int index) {
    eng::Node* item = eng::Node::create();
    item->setContentSize(eng::Size(kItemWidth, kItemHeight));
    item->setTag(index);

    eng::Sprite* mark =
        util_getSprite(message.read ? Constants::ASS_ICO_SYSMAIL_READ : Constants::ASS_ICO_SYSMAIL_UNREAD);
    mark->setColor(message.read ? kGrey : eng::Color3B::WHITE);
    mark->setPosition(kMarkX, kMarkY);
    item->addChild(mark, 1);

    eng::Sprite* divider = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    divider->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    divider->setPosition(kItemWidth / 2, 0);
    item->addChild(divider, 1);

    eng::Label* title = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, itemTitle(message));
    title->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    title->setPosition(kItemTitleX, kItemTitleY);
    item->addChild(title, 3);

    eng::Label* preview = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, itemPreview(message));
    preview->setColor(kGrey);
    preview->setAnchorPoint(eng::Vec2::ZERO);
    preview->setPosition(kPreviewX, kPreviewY);
    item->addChild(preview, 2);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return _onClickItemBegan(touch, event);
    };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        _onClickItemEnded(touch, event);
    };
    // The listener is bound to the row, which is how the two handlers get the touched row from
    // getCurrentTarget().
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               item);
    return item;
}

bool SystemNoticesGUI::_onClickItemBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* item = event ? event->getCurrentTarget() : nullptr;
    VScrollList* list = getList();
    // Hitting the row is not enough: a row scrolled partly out of view still extends past the
    // list's edge, so the touch must also lie inside the list. Returning false leaves the touch to
    // others, and no ended call follows for this row.
    return item && list && util_checkHit(touch, item) && list->checkItemVisible(item) &&
           list->checkTouchInsideRect(touch);
}

void SystemNoticesGUI::_onClickItemEnded(eng::Touch* touch, eng::Event* event) {
    // A finger that ends kTapSlop or more from where it started was scrolling, not tapping. Only
    // the two end points count, so one that wanders and returns still opens the message.
    if (touch->getLocation().distance(touch->getStartLocation()) >= kTapSlop) return;
    eng::Node* item = event ? event->getCurrentTarget() : nullptr;
    if (!item) return;
    event->stopPropagation();
    // Opening the message empties the list, this row with it: it lives to the frame's end.
    item->retain();
    item->autorelease();
    openMessage(item->getTag());
}

void SystemNoticesGUI::openMessage(int index) {
    // The index comes from a row's tag and may lie past the end if the mail has shrunk since the
    // rows were built; such a tap does nothing.
    if (index < 0 || static_cast<size_t>(index) >= msgs.size()) return;
    VScrollList* list = getList();
    if (!list) return;
    // Taken by reference so that the read mark set below lands in the store. It points into msgs,
    // not into the row, so it stays valid when the rows are cleared.
    SystemMessageData& message = msgs[static_cast<size_t>(index)];
    const float width = list->getContentSize().width;
    // The list's rows (this row among them) go; nothing below may use the row any more.
    list->clearAllItems();

    eng::Label* title =
        eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, message.title, eng::TextHAlignment::CENTER);
    title->setDimensions(width, kOpenTitleHeight);
    title->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2::ZERO);
    list->addAutoPosItem(title);

    // The content wraps at the list's width and grows as tall as its text, while the title has a
    // fixed height. The two added newlines leave blank space under the last line.
    eng::Label* content = eng::Label::createWithBMFont(Constants::ASS_FONT_NORMAL, message.content + "\n\n",
                                                       eng::TextHAlignment::LEFT, width);
    content->setAnchorPoint(eng::Vec2::ZERO);
    list->addAutoPosItem(content);
    list->updateView();

    // Only the first opening stores the mark and notifies; opening the message again skips both.
    // The flag is set and stored before the callback runs, so a listener that counts unread mail
    // already sees this one as read.
    if (!message.read) {
        message.read = true;
        storeReadMsg(message.id);
        if (onReadChanged) onReadChanged();
    }
    // If the button is already in back mode, no child has kTagRefresh and nothing changes. The new
    // tag is what lets _refresh() find the button and turn it back.
    if (auto* refresh = dynamic_cast<eng::ui::Button*>(getChildByTag(kTagRefresh))) {
        refresh->loadTextureNormal(util_getAssetName(Constants::ASS_BT_LOBBY_BACK),
                                   eng::ui::TextureResType::PLIST);
        refresh->setTag(kTagBack);
    }
}
