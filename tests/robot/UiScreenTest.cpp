// The robot's eyes and finger on a small screen: what it finds by name, tag chain and caption,
// what it counts as on screen and touchable, taps through the engine's touch dispatch (and drags
// that are no taps), the back key, and the card pictures it reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScreen.h"
#include "UtilNode.h"
#include "WidgetFixture.h"
#include "events/EventListenerKeyboard.h"
#include "nodes/Label.h"
#include "scene/Scene.h"
#include "ui/Button.h"

namespace eng::testing {
namespace {

using robot::UiScreen;

// A panel (tag 7) moved off the origin with a button "ok" (tag 3, titled "OK") and a caption
// label; and a plain node that reacts to taps as the client's clickable nodes do.
class UiScreenTest : public WidgetFixture {
  protected:
    // Panel children go in as button, caption, pad, and shownTexts() is expected to list the two
    // captions in that same order, so keep it when adding nodes.
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = Node::create();
        panel->setTag(7);
        panel->setPosition(300, 200);
        ok = ui::Button::create("bt_green.png", "bt_green_pressed.png", "", ui::TextureResType::PLIST);
        ok->setName("ok");
        ok->setTag(3);
        ok->setTitleText("OK");
        // Positions are local to the panel, so with the panel at (300, 200) the button sits at
        // (700, 500) in the panel's parent. A lookup or tap that forgot the parent's offset would
        // miss it.
        ok->setPosition(Vec2(400, 300));
        ok->addClickEventListener([this](Ref*) { ++okClicks; });
        panel->addChild(ok);
        caption = Label::createWithBMFont("test.fnt", "Bàn 12");
        caption->setName("caption");
        panel->addChild(caption);
        pad = Node::create();
        // The pad reaches 200 units from its centre to each side, so the 80-unit drag tested below
        // still ends inside it. Only the distance moved can then decide between tap and drag.
        pad->setContentSize(Size(400, 400));
        pad->setPosition(1500, 600);
        util_addNodeClickCallback(
            pad, [this] { ++padTaps; }, true);
        panel->addChild(pad);
        show(panel);
    }

    Node* panel = nullptr;
    ui::Button* ok = nullptr;
    Label* caption = nullptr;
    Node* pad = nullptr;
    int okClicks = 0;
    int padTaps = 0;
};

TEST_F(UiScreenTest, FindsByNameTagChainAndShownCaption) {
    EXPECT_EQ(UiScreen::findByName("ok"), ok);
    EXPECT_EQ(UiScreen::findByTagPath({7, 3}), ok);
    EXPECT_EQ(UiScreen::findByTagPath({3, 7}), nullptr) << "the chain runs downwards only";
    EXPECT_EQ(UiScreen::findShownText("OK"), ok) << "a title gives its button";
    EXPECT_EQ(UiScreen::findShownText("Bàn 12"), caption);
    EXPECT_EQ(UiScreen::findShownText(""), nullptr);
    EXPECT_EQ(UiScreen::shownTexts(), (std::vector<std::string>{"OK", "Bàn 12"}));

    // Only the panel's flag changes and the button's own stays visible, so shown() has to look at
    // the ancestors too.
    panel->setVisible(false);
    EXPECT_EQ(UiScreen::findByName("ok"), ok) << "a name is found even when hidden";
    EXPECT_FALSE(UiScreen::shown(ok));
    EXPECT_EQ(UiScreen::findShownText("OK"), nullptr) << "a hidden caption cannot be read";
    EXPECT_TRUE(UiScreen::shownTexts().empty());
    // The log is read last so that it covers the misses above: the reversed chain, the empty
    // caption and the hidden one.
    EXPECT_TRUE(LogCapture::lines().empty()) << "looking for what is not there logs nothing";
}

TEST_F(UiScreenTest, TapsOnlyWhatAPlayerCouldTouch) {
    EXPECT_TRUE(UiScreen::tap(ok));
    EXPECT_TRUE(UiScreen::tapName("ok"));
    // Counting the clicks shows that both taps reached the button's listener, which the true
    // results alone would not prove.
    EXPECT_EQ(okClicks, 2);

    ok->setVisible(false);
    EXPECT_FALSE(UiScreen::tap(ok));
    ok->setVisible(true);
    EXPECT_FALSE(UiScreen::tapName("noSuchButton"));
    EXPECT_FALSE(UiScreen::tap(nullptr));

    // A node outside the running scene is not on screen, wherever it would sit.
    ui::Button* loose = ui::Button::create("bt_green.png", "", "", ui::TextureResType::PLIST);
    // This is the button's local position, copied to a node with no parent, so the refusal cannot
    // come from an odd place.
    loose->setPosition(ok->getPosition());
    EXPECT_FALSE(UiScreen::shown(loose));
    EXPECT_FALSE(UiScreen::tap(loose));
    // Still the count from before the refusals, so the taps on the hidden, unknown, null and loose
    // targets clicked nothing.
    EXPECT_EQ(okClicks, 2);
}

TEST_F(UiScreenTest, TouchableMeansShownEnabledAndDrawnInFull) {
    struct Case {
        const char* what;
        bool enabled;
        uint8_t opacity;
        bool touchable;
    };
    // Full opacity is an exact bound: 255 passes and 254 already fails, so a button can be touched
    // only once its fade has ended.
    const Case cases[] = {
        {"a plain button", true, 255, true},
        {"a disabled button", false, 255, false},
        {"a dimmed button (the action bar's 64)", true, 64, false},
        {"a button still fading in", true, 254, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ok->setEnabled(c.enabled);
        ok->setOpacity(c.opacity);
        EXPECT_EQ(UiScreen::touchable(ok), c.touchable);
    }
    // The last row leaves the opacity at 254. Without this reset the check below would pass
    // because of the fade, not because of the hidden panel.
    ok->setEnabled(true);
    ok->setOpacity(255);
    panel->setVisible(false);
    EXPECT_FALSE(UiScreen::touchable(ok)) << "hidden under its panel";
}

// The slop itself is excluded: with kTapSlop at 80, a move of 80 leaves padTaps at 0 and a move of
// 79 raises it to 1. The tapAt() that follows does not move at all and makes it 2.
TEST_F(UiScreenTest, ADragOfTheTapSlopIsNoTap) {
    const Vec2 centre = UiScreen::centreOf(pad);
    UiScreen::drag(centre, Vec2(centre.x + UiScreen::kTapSlop, centre.y));
    EXPECT_EQ(padTaps, 0) << "a touch that moved 80 units is a drag";
    UiScreen::drag(centre, Vec2(centre.x + UiScreen::kTapSlop - 1, centre.y));
    EXPECT_EQ(padTaps, 1) << "one that moved 79 is a tap";
    UiScreen::tapAt(centre);
    EXPECT_EQ(padTaps, 2);
}

TEST_F(UiScreenTest, TheBackKeyIsPressedAndReleased) {
    int released = 0;
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    // The lambda holds the counter by reference, so keys must be sent while this body runs. Only
    // the release is counted, which means a press without a release would leave it at 0.
    keys->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) ++released;
    };
    // Scene graph priority ties the listener to the panel: it hears keys only while the panel is
    // in the running scene.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, panel);
    UiScreen::back();
    EXPECT_EQ(released, 1);
}

TEST(UiScreenCards, ReadsThePokerCardIdOfACardPicture) {
    struct Case {
        const char* picture;
        int card;
    };
    // A picture is a card only if "ico_card" is followed by nothing but a number from 0 to 51,
    // with or without ".png". So 52 is out of range, and "1x" fails although it starts with a
    // digit.
    const Case cases[] = {
        {"ico_card0.png", 0},
        {"ico_card51.png", 51},
        {"ico_card12", 12},
        {"ico_card52.png", -1},
        {"ico_cardmini3.png", -1},
        {"ico_card_back.png", -1},
        {"ico_card_back_golden.png", -1},
        {"ico_card1x.png", -1},
        {"bt_green.png", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(UiScreen::cardOfPicture(c.picture), c.card) << c.picture;
}

TEST_F(UiScreenTest, ReadsThePictureAWidgetShows) {
    // The button was also given a pressed picture; at rest the normal one is reported. Nodes that
    // are no picture widgets give an empty string.
    EXPECT_EQ(UiScreen::pictureOf(ok), "bt_green.png");
    EXPECT_EQ(UiScreen::pictureOf(caption), "");
    EXPECT_EQ(UiScreen::pictureOf(pad), "");
}

}  // namespace
}  // namespace eng::testing
