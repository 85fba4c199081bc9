/*
 * Draws the scratch-card dialog and carries a card from the two input fields to the card service,
 * then the service's answer to FakeServer. init lays out the price table and the fields,
 * editBoxReturn stores the cleaned texts in serial and pin, and onBtTouch sends them through
 * requestCardOffline. The inputs then stay locked until handleTopupResult brings the outcome,
 * which unlocks them or, after the last failed attempt, removes the window. The answer callback is
 * static and holds no window, so an answer may arrive after the dialog has gone.
 * util_sendCardTopup is a separate route over the command channel.
 */
#include "TopupCardWindow.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Command.pb.h"
#include "CommandIds.h"
#include "Constants.h"
#include "DlgMgr.h"
#include "FakeServer.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "ShopPicture.h"
#include "Util.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"

// Does not own the window: create sets the pointer, and the destructor or the last failed attempt
// clears it, so whoever uses it has to test for null.
TopupCardWindow* TopupCardWindow::currentWindow = nullptr;

namespace {

// The FromTop values are subtracted from the window's height, while kLowerLineY, kSendY and the
// two box values count from the bottom edge. At a height of 1200 the upper line lies at 1200 - 184
// = 1016.
constexpr float kTitleFromTop = 30.0f;
constexpr float kUpperLineFromTop = 184.0f;
constexpr float kLowerLineY = 300.0f;
constexpr float kVerticalLineLength = 616.0f;
constexpr float kVerticalLineAboveMiddle = 70.0f;
constexpr float kCoinX = 540.0f;
constexpr float kCoinFromTop = 310.0f;
constexpr float kCoinStep = 98.0f;
constexpr int kPriceRows = 6;
constexpr float kPriceGap = 4.0f;  // between a coin and the texts beside it
constexpr float kChipsX = 585.0f;
constexpr float kRightColumn = 50.0f;  // the right column starts this far right of the middle
constexpr float kLabelScale = 0.9f;
constexpr float kSerialLabelFromTop = 516.0f;
constexpr float kPinLabelFromTop = 276.0f;
constexpr float kMessageFromTop = 750.0f;
constexpr float kMessageWidth = 750.0f;
constexpr float kSerialBoxY = 560.0f;
constexpr float kPinBoxY = 800.0f;
const eng::Size kBoxSize(600.0f, 100.0f);
constexpr float kSendFromRight = 100.0f;
constexpr float kSendY = 40.0f;
const eng::Color3B kChipsColour(255, 247, 162);
const eng::Color3B kSendTitle(30, 30, 30);
const eng::Color3B kDisabled(166, 166, 166);
const eng::Color3B kInputText(30, 30, 30);

// Parallel to kChips: the same index gives the price and the chips of one row. Both need exactly
// kPriceRows texts, since a shorter list would still compile and leave a null pointer for addLabel
// to turn into a string.
const char* const kPrices[kPriceRows] = {
    "10K đ = ", "20K đ = ", "50K đ = ", "100K đ = ", "200K đ = ", "500K đ = "};
const char* const kChips[kPriceRows] = {"640k", "1.3M", "3.4M", "7M", "14.3M", "37.5M"};
constexpr const char* kSerialCaption = "Nhập số seri thẻ";
constexpr const char* kPinCaption = "Nhập mã cào thẻ";

// Returns the label so that the caller can still set its scale, colour or tag. The anchor decides
// which point of the text sits at the position: (1, 0.5) makes the text end there, (0, 0.5) makes
// it begin there.
eng::Label* addLabel(eng::Node* parent, const std::string& text, eng::TextHAlignment alignment,
                     const eng::Vec2& anchor, const eng::Vec2& position, int z) {
    eng::Label* label = eng::Label::createWithBMFont(Constants::ASS_FONT_BIG, text, alignment);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, z);
    return label;
}

}  // namespace

TopupCardWindow* TopupCardWindow::create(int cardType) {
    // The type is checked before anything is built because it becomes part of the title's text key
    // and of the request. Types 0, 1 and 2 pass; -1 or 3 gives null.
    if (cardType < 0 || cardType >= kCardTypeCount) {
        eng::log("shop: no scratch-card window for card type %d (0..%d)", cardType, kCardTypeCount - 1);
        return nullptr;
    }
    TopupCardWindow* window = eng::createWith(new (std::nothrow) TopupCardWindow(cardType),
                                              [](TopupCardWindow* w) { return w->init(); });
    // Set only once init has succeeded, so a window that could not be built leaves the earlier
    // currentWindow in place.
    if (window) currentWindow = window;
    return window;
}

TopupCardWindow::~TopupCardWindow() {
    // The boxes hold this window as a plain pointer to their delegate, so it is taken back before
    // the window's memory goes.
    if (serialBox) serialBox->setDelegate(nullptr);
    if (pinBox) pinBox->setDelegate(nullptr);
    // A newer window may have taken currentWindow over in create; its entry must survive the end
    // of this one.
    if (currentWindow == this) currentWindow = nullptr;
}

bool TopupCardWindow::init() {
    if (!Dlg::init()) return false;
    eng::Node* background = shop_pictureAtLeast(Constants::ASS_BG_MSGBOX, eng::Size(0, kHeight));
    const float w = background->getContentSize().width;
    const float h = background->getContentSize().height;
    background->setAnchorPoint(eng::Vec2::ZERO);
    addChild(background, 1);
    util_addSwallowTouch(background);
    // The touch handlers test hits against the window itself, not the picture, so the window has
    // to be given the picture's size.
    setContentSize(eng::Size(w, h));

    eng::EventListenerTouchOneByOne* outside = eng::EventListenerTouchOneByOne::create();
    // Swallowing applies to touches that onTouchBegan accepts, which are those starting outside
    // the window. They do not reach what lies beneath, while touches inside go on to the fields
    // and the button.
    outside->setSwallowTouches(true);
    outside->onTouchBegan = [this](eng::Touch* touch, eng::Event*) { return onCardWindowTouchBegan(touch); };
    outside->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onCardWindowTouchEnded(touch); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(outside, this);

    eng::Label* title = eng::Label::createWithBMFont(
        Constants::ASS_FONT_HUGE, util_getText(Constants::STR_TOPUP_PREFIX + std::to_string(cardType)),
        eng::TextHAlignment::CENTER);
    title->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    title->setPosition(w / 2, h - kTitleFromTop);
    addChild(title, 3);

    eng::Sprite* upper = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    upper->setPosition(w / 2, h - kUpperLineFromTop);
    addChild(upper, 1);
    eng::Sprite* lower = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    lower->setPosition(w / 2, kLowerLineY);
    addChild(lower, 1);
    eng::Sprite* vertical = util_getSprite(Constants::ASS_ICO_HORIZON_LINE);
    vertical->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The divider is the horizontal line's picture turned by 90 degrees, so its length is still
    // set through the X scale: a picture 308 wide gets 616 / 308 = 2. The test keeps an empty
    // picture from dividing by zero.
    if (vertical->getContentSize().width > 0.0f)
        vertical->setScaleX(kVerticalLineLength / vertical->getContentSize().width);
    vertical->setRotation(90.0f);
    vertical->setPosition(w / 2, h / 2 + kVerticalLineAboveMiddle);
    addChild(vertical, 1);

    addPriceTable(w, h);
    addInputs(w, h);

    closeCountdown = 0;
    setScale(Constants::CONST_SCALE_DLG);
    return true;
}

void TopupCardWindow::addPriceTable(float /*w*/, float h) {
    // One row per coin: the price, the coin after its "=", the chips. (The table was one label per
    // column, whose lines met the coins only with a font of the coins' spacing.)
    for (int i = 0; i < kPriceRows; ++i) {
        // Rows run downwards in steps of 98: at a height of 1200 the first is at 1200 - 310 = 890
        // and the sixth at 890 - 5 * 98 = 400.
        const float y = h - kCoinFromTop - kCoinStep * i;
        eng::Sprite* coin = util_getSprite(Constants::ASS_ICO_COIN_BIG);
        coin->setName("priceCoin" + std::to_string(i));
        coin->setPosition(kCoinX, y);
        addChild(coin, 1);
        const float coinLeft = kCoinX - coin->getContentSize().width / 2;
        addLabel(this, kPrices[i], eng::TextHAlignment::RIGHT, eng::Vec2(1.0f, 0.5f),
                 eng::Vec2(coinLeft - kPriceGap, y), 2);
        // The chips texts line up at 585 unless the coin is too wide for that. A coin 80 wide asks
        // for 540 + 40 + 4 = 584 and leaves 585; one 100 wide pushes the text to 594.
        const float chipsX = std::max(kChipsX, kCoinX + coin->getContentSize().width / 2 + kPriceGap);
        addLabel(this, kChips[i], eng::TextHAlignment::LEFT, eng::Vec2(0.0f, 0.5f), eng::Vec2(chipsX, y), 2)
            ->setColor(kChipsColour);
    }
}

void TopupCardWindow::addInputs(float w, float h) {
    const float x = w / 2 + kRightColumn;
    const eng::Vec2 topLeft(0.0f, 1.0f);
    // Captions are placed from the top and the fields from the bottom, so they fit together only
    // at the height of 1200. There the serial caption starts at 684 and the PIN caption at 924,
    // each 124 above the middle of its field.
    addLabel(this, kSerialCaption, eng::TextHAlignment::LEFT, topLeft, eng::Vec2(x, h - kSerialLabelFromTop),
             2)
        ->setScale(kLabelScale);
    addLabel(this, kPinCaption, eng::TextHAlignment::LEFT, topLeft, eng::Vec2(x, h - kPinLabelFromTop), 2)
        ->setScale(kLabelScale);
    // Starts empty and is found again by its tag when showSvrMsg has something to show.
    eng::Label* message =
        addLabel(this, "", eng::TextHAlignment::LEFT, topLeft, eng::Vec2(x, h - kMessageFromTop), 2);
    message->setScale(kLabelScale);
    message->setMaxLineWidth(kMessageWidth);
    message->setTag(kTagMessage);
    message->setName("cardMessage");

    // Each entry holds the address of the member pointer it fills, so one loop builds both fields
    // and still leaves serialBox and pinBox set for the other methods. editBoxReturn tells the
    // fields apart by these tags.
    const struct {
        int tag;
        const char* name;
        float y;
        int maxLength;
        eng::ui::EditBox** box;
    } boxes[] = {{kTagSerial, "cardSerial", kSerialBoxY, kSerialMaxLength, &serialBox},
                 {kTagPin, "cardPin", kPinBoxY, kPinMaxLength, &pinBox}};
    for (const auto& field : boxes) {
        eng::ui::EditBox* box = eng::ui::EditBox::create(
            kBoxSize, std::string(Constants::ASS_BG_TF) + Constants::ASS_SUFFIX_IMAGE,
            eng::ui::TextureResType::PLIST);
        box->setTag(field.tag);
        box->setName(field.name);
        box->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        box->setPosition(eng::Vec2(x, field.y));
        box->setMaxLength(field.maxLength);
        box->setInputMode(eng::ui::EditBox::InputMode::DECIMAL);
        box->setInputFlag(eng::ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS);
        box->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
        // The engine has no system fonts: the fields write in the big bitmap font.
        box->setFont(Constants::ASS_FONT_BIG, 0.0f);
        box->setFontColor(kInputText);
        box->setDelegate(this);
        addChild(box, 1);
        *field.box = box;
    }

    sendButton = util_getButtonAlternative(
        "charge", [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { onBtTouch(sender, type); },
        kSendTitle);
    sendButton->setTag(kTagSend);
    sendButton->setName("cardSend");
    sendButton->setAnchorPoint(eng::Vec2(1.0f, 0.0f));
    sendButton->setPosition(eng::Vec2(w - kSendFromRight, kSendY));
    addChild(sendButton, 1);
}

void TopupCardWindow::onBtTouch(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    util_playSound(Constants::ASS_SND_CLICK, false);
    // serial and pin hold what editBoxReturn stored, already cleaned, so a field with nothing but
    // spaces and hyphens counts as empty. The tap then does nothing beyond its sound.
    if (serial.empty() || pin.empty()) return;
    // A refused address leaves the inputs usable and costs no attempt, since only
    // handleTopupResult counts attempts.
    if (!requestCardOffline(static_cast<unsigned>(cardType), serial, pin)) {
        showSvrMsg(util_getText("cardServiceUnavailable"));
        return;
    }
    // Locks the fields and the button while the answer is awaited, so the same window cannot send
    // a second card meanwhile. handleTopupResult unlocks them.
    setInputsEnabled(false);
    showSvrMsg(util_getText("requestFileInfo"));
}

std::string TopupCardWindow::cleanInput(const std::string& text) {
    std::string out;
    // For example "1234-5678 90" becomes "1234567890". Other characters stay, including letters
    // and tabs.
    for (char c : text)
        if (c != ' ' && c != '-') out += c;
    return out;
}

std::string TopupCardWindow::encodeCardText(const std::string& text) {
    return util_encodeURL(text);
}

std::string TopupCardWindow::buildRequestAddress(const std::string& addressTemplate, unsigned type,
                                                 const std::string& serial, const std::string& pin) {
    // The PIN travels in the address: never over an unencrypted connection.
    if (addressTemplate.compare(0, 8, "https://") != 0) return "";
    // With type 1, serial 12 and PIN 34, a template part "t=%d&c=%s" becomes "t=1&c=12,34". The
    // comma is added after the encoding, so it stays a plain separator, while a comma typed into a
    // field arrives encoded.
    std::string address = addressTemplate;
    const std::string card = encodeCardText(serial) + "," + encodeCardText(pin);
    // The type goes in before the card. Encoded card text may itself contain percent signs, and a
    // later search for "%d" could match inside it. Only the first place of each kind is filled,
    // and a missing one is passed over.
    const size_t typeAt = address.find("%d");
    if (typeAt != std::string::npos) address.replace(typeAt, 2, std::to_string(type));
    const size_t cardAt = address.find("%s");
    if (cardAt != std::string::npos) address.replace(cardAt, 2, card);
    return address;
}

bool TopupCardWindow::requestCardOffline(unsigned type, const std::string& serial, const std::string& pin) {
    const std::string address = buildRequestAddress(Constants::CONST_URL_CARD_SERVICE, type, serial, pin);
    if (address.empty()) {
        eng::log("shop: the card service address is not an https address; no card is sent");
        return false;
    }
    // The callback captures nothing, neither the window nor the card, so closing the dialog during
    // the download leaves no dangling pointer behind.
    util_downloadData(
        address,
        [](const unsigned char* data, size_t length) {
            onRequestCardOffline(reinterpret_cast<const char*>(data), static_cast<unsigned>(length));
        },
        true, false);
    return true;
}

int64_t TopupCardWindow::parseAnswer(const std::string& body) {
    size_t at = 0;
    while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at]))) ++at;
    const char* start = body.c_str() + at;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good answer look out of range.
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    // No digits were read, as with an empty body or plain text. " 250000 ok" gives 250000, "abc"
    // gives 0, and "3000000000" passes here but fails the 32-bit test below.
    if (end == start) return 0;
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        eng::log("shop: the card service's answer is out of range; counted as a failure");
        return 0;
    }
    return value;
}

void TopupCardWindow::onRequestCardOffline(const char* data, unsigned length) {
    // The bytes are copied by length because the buffer need not end in a zero, which
    // parseAnswer's strtoll relies on. Null data becomes an empty body, which is handed on as 0.
    const std::string body = data ? std::string(data, length) : std::string();
    FakeServer::getInstance()->onCardResult(parseAnswer(body));
}

void TopupCardWindow::showSvrMsg(const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kTagMessage))) label->setString(text);
}

// A success clears the card and restores all the attempts. A failure keeps the typed card for
// correction and takes one attempt: the count goes 3, 2, 1, and the third failure in a row reaches
// 0 and closes the window.
void TopupCardWindow::handleTopupResult(bool ok) {
    if (ok) {
        serial.clear();
        pin.clear();
        if (serialBox) serialBox->setText("");
        if (pinBox) pinBox->setText("");
        attemptsLeft = kAttempts;
    } else if (--attemptsLeft <= 0) {
        if (MsgBox* box = MsgBox::create()) {
            box->show(util_getText("penaltyCard").c_str(), false, 0);
            if (box->getParent()) box->setLocalZOrder(kZOrderTopup);
        }
        // Cleared at once rather than in the destructor, because the object lives on until the end
        // of the frame and must not be handed another result.
        currentWindow = nullptr;
        // The caller may still be running on this window: it goes at the end of the frame.
        retain();
        // Without the extra reference taken above, leaving the parent could destroy the window
        // while this method is still running on it. autorelease gives that reference back later.
        removeFromParent();
        autorelease();
        return;
    }
    setInputsEnabled(true);
}

// The pointers are tested because they stay null until addInputs has run. White is the button's
// untinted colour.
void TopupCardWindow::setInputsEnabled(bool enabled) {
    if (sendButton) {
        sendButton->setEnabled(enabled);
        sendButton->setColor(enabled ? eng::Color3B::WHITE : kDisabled);
    }
    if (serialBox) serialBox->setEnabled(enabled);
    if (pinBox) pinBox->setEnabled(enabled);
}

void TopupCardWindow::editBoxEditingDidBegin(eng::ui::EditBox*) {
    // Gives the window one spare touch after a field was opened: the next outside touch takes the
    // count from 2 to 1 and closes nothing, the one after it reaches 0 and closes. With no field
    // opened, the first outside touch goes from 0 to -1 and closes.
    closeCountdown = 2;
}

void TopupCardWindow::editBoxReturn(eng::ui::EditBox* box) {
    if (!box) return;
    // Typed text reaches serial and pin only here, when a field returns, and the button reads
    // those members rather than the fields.
    if (box->getTag() == kTagSerial)
        serial = cleanInput(box->getText());
    else if (box->getTag() == kTagPin)
        pin = cleanInput(box->getText());
}

bool TopupCardWindow::onCardWindowTouchBegan(eng::Touch* touch) {
    // Accepts only touches that start outside the window; onCardWindowTouchEnded is called for
    // these alone.
    return !util_checkHit(touch, this);
}

void TopupCardWindow::onCardWindowTouchEnded(eng::Touch* touch) {
    --closeCountdown;
    eng::log("^^^^^^^ close %i", closeCountdown);
    if (closeCountdown > 0) return;
    // A touch that began outside but was dragged onto the window does not close it, though it has
    // already used up one count.
    if (util_checkHit(touch, this)) return;
    removeFromParent();
}

bool util_sendCardTopup(unsigned type, const std::string& serial, const std::string& pin) {
    const std::string card = serial + "," + pin;
    // Must come before the copy below, which has no bound of its own. The limit includes the
    // comma, so serial and PIN may have 385 bytes together. The texts go as they are, without the
    // encoding used for the address.
    if (card.size() > kCardDataMaxBytes) {
        // The log never carries the card itself: only its length.
        eng::log("shop: a card of %zu bytes does not fit the card request; nothing is sent", card.size());
        return false;
    }
    CommandRequestCardTopup request = CommandRequestCardTopup_init_zero;
    request.cmdId = kCmdRequestCardTopup;
    request.cardType = type;
    request.cardData.size = static_cast<pb_size_t>(card.size());
    std::copy(card.begin(), card.end(), request.cardData.bytes);
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestCardTopup_fields,
                                                     kCardTopupMaxSize);
    return true;
}
