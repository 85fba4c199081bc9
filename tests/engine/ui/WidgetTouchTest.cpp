/*
 * Checks which touches a widget claims and which callbacks follow. Buttons write their callbacks
 * as short words into a list, and each test compares the whole list, so a missing, extra or
 * misplaced call fails it. Touches enter either step by step through touchDown, touchMove and
 * touchUp, or as a complete tap through the event dispatcher. The cases cover taps against drags,
 * overlapping and hidden widgets, removal during a callback, and the image view and check box that
 * build on the same touch handling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "events/EventListenerTouchOneByOne.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"

namespace eng::testing {
namespace {

using ui::Button;
using ui::Widget;
using Type = Widget::TouchEventType;

// The switch has no default, which lets a compiler warn when an enumerator is left out. The "?" is
// reached just for a value outside the four.
const char* name(Type type) {
    switch (type) {
        case Type::BEGAN:
            return "began";
        case Type::MOVED:
            return "moved";
        case Type::ENDED:
            return "ended";
        case Type::CANCELED:
            return "canceled";
    }
    return "?";
}

// A 200 x 80 button centred on (500, 500): x 400-600, y 460-540.
class WidgetTouchTest : public WidgetFixture {
  protected:
    // Both listeners write into the same list, which is how the tests see that a click comes after
    // "ended". They keep the bare pointer, so the list must live as long as the button can be
    // touched; the name is copied into each listener.
    Button* makeButton(const std::string& buttonName, std::vector<std::string>* events) {
        Button* button = Button::create("bt_green.png", "", "", ui::TextureResType::PLIST);
        button->setName(buttonName);
        button->setPosition(500, 500);
        button->addTouchEventListener(
            [events, buttonName](Ref*, Type type) { events->push_back(buttonName + " " + name(type)); });
        button->addClickEventListener(
            [events, buttonName](Ref*) { events->push_back(buttonName + " click"); });
        return button;
    }
};

TEST_F(WidgetTouchTest, ClickFiresOnlyForATapReleasedInside) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves;
        Vec2 end;
        std::vector<std::string> events;
    };
    // Distance is measured from the touch down at x 500: 79 units is still a tap and 80 is not,
    // though 580 lies well inside the button, which reaches to 600. Coming back does not repair a
    // drag: in "out and back" the finger lifts 10 units from the start, but it had been 200 away.
    // A touch ends with either "ended" and a click or with "canceled", never both.
    const Case cases[] = {
        {"tap", {}, {500, 500}, {"b began", "b ended", "b click"}},
        {"small move inside", {{530, 510}}, {540, 510}, {"b began", "b moved", "b ended", "b click"}},
        {"ends outside", {}, {700, 500}, {"b began", "b canceled"}},
        {"out and back",
         {{700, 500}, {510, 500}},
         {510, 500},
         {"b began", "b moved", "b moved", "b canceled"}},
        // Inside the button all along, but moved beyond the tap distance: a drag, not a tap.
        {"drag inside", {{590, 500}}, {590, 500}, {"b began", "b moved", "b canceled"}},
        {"79 units", {}, {579, 500}, {"b began", "b ended", "b click"}},
        {"80 units", {}, {580, 500}, {"b began", "b canceled"}},
    };
    Scene* scene = runScene();
    for (const Case& c : cases) {
        std::vector<std::string> events;
        Button* button = makeButton("b", &events);
        scene->addChild(button);
        touchDown({500, 500});
        EXPECT_TRUE(button->isHighlighted()) << c.what;
        for (const Vec2& p : c.moves) touchMove(p);
        touchUp(c.end);
        EXPECT_EQ(events, c.events) << c.what;
        // The highlight has to go after a cancelled touch as well, or the button would keep its
        // pressed look.
        EXPECT_FALSE(button->isHighlighted()) << c.what;
        // Taken off the scene so that the next case has a single button under the touch, and
        // because this case's list is about to go out of scope.
        button->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, TouchesBesideTheWidgetAreNotClaimed) {
    std::vector<std::string> events;
    Button* button = makeButton("b", &events);
    Scene* scene = show(button);
    bool belowHeard = false;
    auto* below = EventListenerTouchOneByOne::create();
    // The assignment's value is true, so the listener notes the touch and claims it in one
    // expression.
    below->onTouchBegan = [&](Touch*, Event*) { return belowHeard = true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene);

    // The button's right edge is at x 600, one unit short of this touch.
    touchDown({601, 500});  // just beside
    touchUp({601, 500});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(belowHeard);
}

TEST_F(WidgetTouchTest, ASwallowingWidgetOnTopStopsTheTouchForTheOneBelow) {
    Scene* scene = runScene();
    std::vector<std::string> events;
    Button* below = makeButton("below", &events);
    // Added to the scene after the other, so it lies on top. Moved to x 520 it covers 420-620, and
    // the tap at 510 falls on both buttons.
    Button* top = makeButton("top", &events);
    top->setPosition(520, 500);  // overlapping
    scene->addChild(below);
    scene->addChild(top);
    frames(1);

    director->getEventDispatcher()->injectTap({510, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"top began", "top ended", "top click"}));

    events.clear();
    top->setSwallowTouches(false);
    director->getEventDispatcher()->injectTap({510, 500});
    // Without swallowing both buttons get the touch, the top one first. The order goes by phase:
    // both begin before either ends.
    EXPECT_EQ(events, (std::vector<std::string>{"top began", "below began", "top ended", "top click",
                                                "below ended", "below click"}));

    // Hidden, disabled or touch-disabled widgets let the touch through.
    const std::function<void()> blockers[] = {
        [&] { top->setVisible(false); },
        [&] { top->setEnabled(false); },
        [&] { top->setTouchEnabled(false); },
    };
    // Everything is restored before each blocker, so just one property is off at a time.
    // Swallowing is back on, which shows that a blocked widget does not stop the touch even then.
    for (const auto& block : blockers) {
        top->setSwallowTouches(true);
        top->setVisible(true);
        top->setEnabled(true);
        top->setTouchEnabled(true);
        block();
        events.clear();
        director->getEventDispatcher()->injectTap({510, 500});
        EXPECT_EQ(events, (std::vector<std::string>{"below began", "below ended", "below click"}));
    }
}

TEST_F(WidgetTouchTest, AWidgetInAHiddenParentIsNotTouched) {
    std::vector<std::string> events;
    Button* button = makeButton("b", &events);
    Node* holder = Node::create();
    holder->addChild(button);
    show(holder);
    // The button itself stays visible. It is the parent's state that must keep the touch away, so
    // a check of the widget's own flag would not be enough.
    holder->setVisible(false);
    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveItsWidget) {
    std::vector<std::string> events;
    Button* button = makeButton("b", &events);
    // Replaces the click listener set by makeButton, which is why no "b click" is expected. It
    // goes on writing to the list after the removal, so the callback has to survive its widget
    // leaving the scene.
    button->addClickEventListener([&](Ref* sender) {
        static_cast<Node*>(sender)->removeFromParent();
        events.push_back("removed");
    });
    Scene* scene = show(button);
    director->getEventDispatcher()->injectTap({500, 500});
    frames(1);  // the pool drains: the button is gone
    EXPECT_EQ(events, (std::vector<std::string>{"b began", "b ended", "removed"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTouchTest, AWidgetPutBackAfterRemovalHearsAgain) {
    std::vector<std::string> events;
    Button* button = makeButton("b", &events);
    Scene* scene = show(button);
    // Holds the button while it has no parent. The reference is given back once the scene owns the
    // button again.
    button->retain();
    button->removeFromParent();  // clean-up drops its listener
    scene->addChild(button);
    button->release();
    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"b began", "b ended", "b click"}));
}

TEST_F(WidgetTouchTest, ImageViewsHearOnlyWhenTouchIsEnabled) {
    int clicks = 0;
    ui::ImageView* image = ui::ImageView::create("card_back.png", ui::TextureResType::PLIST);
    image->setPosition(500, 500);
    image->addClickEventListener([&](Ref*) { ++clicks; });
    show(image);
    // Setting a click listener does not switch touch on: an image ignores taps until it is asked
    // to take them, even when it is already on the screen.
    EXPECT_FALSE(image->isTouchEnabled());
    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_EQ(clicks, 0);
    image->setTouchEnabled(true);
    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, CheckBoxFlipsOnATapAndReportsTheNewState) {
    ui::CheckBox* box = ui::CheckBox::create("chbox_off.png", "chbox_on.png", ui::TextureResType::PLIST);
    box->setPosition(500, 500);
    std::vector<ui::CheckBox::EventType> events;
    box->addEventListener([&](Ref*, ui::CheckBox::EventType type) { events.push_back(type); });
    show(box);
    EXPECT_EQ(box->getContentSize(), Size(50, 50));

    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_TRUE(box->isSelected());
    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::SELECTED,
                                                            ui::CheckBox::EventType::UNSELECTED}));

    box->setSelected(true);  // silent
    EXPECT_EQ(events.size(), 2u);
    // A tap on the disabled box neither flips the tick nor reports anything, so the count stays at
    // the two events of the earlier taps.
    box->setEnabled(false);
    director->getEventDispatcher()->injectTap({500, 500});
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace eng::testing
