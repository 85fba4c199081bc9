/*
 * Searches the running scene graph and plays a finger on it. Lookups by name, tag or text all end
 * in one depth-first walk, and they start from the running scene when no root is given. Whether a
 * node counts as visible is decided by climbing its parents, and the tap on a node relies on that
 * check before it sends anything. Touches and keys go to the engine's dispatcher as points and key
 * codes, so what reacts is decided there. No state is kept between calls.
 */
#include "UiScreen.h"

#include <cstdlib>

#include "events/EventDispatcher.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

namespace robot {

namespace {

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// The starting node itself is never tested, only what lies below it. A child is tested before its
// own children, so the outermost match of a branch wins.
eng::Node* walk(eng::Node* node, const std::function<bool(eng::Node*)>& test) {
    if (!node) return nullptr;
    for (eng::Node* child : node->getChildren()) {
        if (test(child)) return child;
        if (eng::Node* found = walk(child, test)) return found;
    }
    return nullptr;
}

// A hidden node ends its whole branch. Only the node's own flag is read here, because the caller
// has already checked the parents of the start.
void collectTexts(eng::Node* node, std::vector<std::string>& out) {
    if (!node || !node->isVisible()) return;
    const std::string text = UiScreen::textOf(node);
    if (!text.empty()) out.push_back(text);
    for (eng::Node* child : node->getChildren()) collectTexts(child, out);
}

}  // namespace

eng::Node* UiScreen::scene() {
    return eng::Director::getInstance()->getRunningScene();
}

// Hidden nodes are found too, so a caller that means to touch the result has to check that it is
// shown.
eng::Node* UiScreen::findIf(const std::function<bool(eng::Node*)>& test, eng::Node* root) {
    return walk(root ? root : scene(), test);
}

eng::Node* UiScreen::findByName(const std::string& name, eng::Node* root) {
    return findIf([&](eng::Node* n) { return n->getName() == name; }, root);
}

eng::Node* UiScreen::findByTag(int tag, eng::Node* root) {
    return findIf([&](eng::Node* n) { return n->getTag() == tag; }, root);
}

// Each step keeps the first match and never goes back to try a second node with the same tag. An
// empty path gives the start itself.
eng::Node* UiScreen::findByTagPath(const std::vector<int>& tags, eng::Node* root) {
    eng::Node* node = root ? root : scene();
    for (int tag : tags) {
        node = findByTag(tag, node);
        if (!node) return nullptr;
    }
    return node;
}

eng::Node* UiScreen::findShownText(const std::string& text, eng::Node* root) {
    // Nodes without text read as empty, so an empty caption would match the first shown one of
    // them.
    if (text.empty()) return nullptr;
    return findIf([&](eng::Node* n) { return textOf(n) == text && shown(n); }, root);
}

bool UiScreen::shown(const eng::Node* node) {
    if (!node) return false;
    const eng::Node* top = node;
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        top = node;
    }
    // The climb ends at the topmost parent. A node detached from the running scene ends elsewhere
    // and is not shown, even with every flag visible.
    return top == scene();
}

bool UiScreen::touchable(const eng::Node* node) {
    if (!shown(node)) return false;
    // A node that is no widget, such as a card sprite, is judged by visibility and opacity alone.
    const auto* widget = dynamic_cast<const eng::ui::Widget*>(node);
    if (widget && (!widget->isEnabled() || !widget->isTouchEnabled())) return false;
    return node->getDisplayedOpacity() == 255;
}

std::string UiScreen::textOf(const eng::Node* node) {
    if (const auto* label = dynamic_cast<const eng::Label*>(node)) return label->getString();
    if (const auto* text = dynamic_cast<const eng::ui::Text*>(node)) return text->getString();
    if (const auto* button = dynamic_cast<const eng::ui::Button*>(node)) return button->getTitleText();
    return std::string();
}

std::vector<std::string> UiScreen::shownTexts(eng::Node* root) {
    std::vector<std::string> texts;
    eng::Node* start = root ? root : scene();
    if (start && shown(start)) collectTexts(start, texts);
    return texts;
}

std::string UiScreen::pictureOf(eng::Node* node) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) return sprite->getSpriteFrameName();
    if (auto* button = dynamic_cast<eng::ui::Button*>(node))
        return button->getRendererNormal() ? button->getRendererNormal()->getSpriteFrameName()
                                           : std::string();
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node)) {
        eng::Node* renderer = widget->getVirtualRenderer();
        // The renderer is read by the same rules; the comparison stops a widget that is its own
        // renderer from recursing forever.
        if (renderer && renderer != node) return pictureOf(renderer);
    }
    return std::string();
}

int UiScreen::cardOfPicture(const std::string& picture) {
    static const std::string kPrefix = "ico_card";
    if (picture.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
    const char* digits = picture.c_str() + kPrefix.size();
    // strtol would skip blanks and accept a sign, so the first character must already be a digit.
    if (*digits < '0' || *digits > '9') return -1;  // "ico_cardmini..", "ico_card_back.."
    char* end = nullptr;
    const long id = std::strtol(digits, &end, 10);
    if (std::string(end) != ".png" && *end != '\0') return -1;
    // "ico_card51.png" gives 51 and "ico_card52.png" gives -1; a number too long for strtol is
    // clamped and fails here too.
    return id >= 0 && id < 52 ? static_cast<int>(id) : -1;
}

eng::Vec2 UiScreen::centreOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

// True means the touch was sent, not that this node took it: only the point is passed on.
bool UiScreen::tap(eng::Node* node) {
    if (!shown(node)) return false;
    tapAt(centreOf(node));
    return true;
}

bool UiScreen::tapName(const std::string& name) {
    return tap(findByName(name));
}

void UiScreen::tapAt(const eng::Vec2& point) {
    dispatcher()->injectTap(point, kFinger);
}

void UiScreen::drag(const eng::Vec2& from, const eng::Vec2& to, int steps) {
    eng::EventDispatcher* events = dispatcher();
    events->injectTouchBegan(kFinger, from);
    if (steps < 1) steps = 1;
    // Counting starts at 1 because the finger is already down at the start. From x 0 to 120 in 6
    // steps, the moves land on 20, 40 and so on up to 120.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        events->injectTouchMoved(kFinger,
                                 eng::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    }
    events->injectTouchEnded(kFinger, to);
}

void UiScreen::back() {
    eng::EventDispatcher* events = dispatcher();
    events->injectKeyPressed(eng::EventKeyboard::KeyCode::KEY_BACK);
    events->injectKeyReleased(eng::EventKeyboard::KeyCode::KEY_BACK);
}

}  // namespace robot
