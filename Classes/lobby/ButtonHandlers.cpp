/*
 * Finds a layout's button by name and attaches a tap handler; a missing or different widget casts
 * to null, which onEnded ignores, so the calls chain.
 */
#include "ButtonHandlers.h"

#include "ui/Button.h"
#include "ui/Helper.h"

eng::ui::Button* buttonIn(eng::Node* root, const char* name) {
    return dynamic_cast<eng::ui::Button*>(eng::ui::Helper::seekWidgetByName(root, name));
}

void onEnded(eng::ui::Button* button, std::function<void()> handler) {
    if (!button) return;
    button->addTouchEventListener([handler](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::ENDED) handler();
    });
}
