#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreenCheck.h"
#include "WidgetFixture.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "ui/Button.h"

namespace eng::testing {
namespace {

using testsupport::screenProblems;

// A tiny screen on the fixture's 2560 x 1440 visible units: a panel picture holding a caption,
// and two buttons side by side, which the check finds clean; each case breaks one rule.
class ScreenCheckTest : public WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        root = Node::create();
        root->setName("screen");
        LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 128), 2560, 1440);  // a dialog's dimming
        root->addChild(dim);
        panel = Sprite::createWithSpriteFrameName("bt_green.png");
        panel->setName("panel");
        panel->setScale(8.0f);
        panel->setPosition(1280, 720);
        root->addChild(panel);
        caption = Label::createWithSystemFont("Ván", "", 24);
        caption->setName("caption");
        caption->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
        caption->setScale(0.1f);
        panel->addChild(caption);
        ok = button("ok", "OK", {400, 300});
        cancel = button("cancel", "Huỷ", {700, 300});
        show(root);
    }

    ui::Button* button(const std::string& name, const std::string& title, const Vec2& at) {
        ui::Button* b = ui::Button::create("bt_green.png", "", "", ui::TextureResType::PLIST);
        b->setName(name);
        b->setTitleText(title);
        b->setPosition(at);
        root->addChild(b);
        return b;
    }

    std::vector<std::string> problems() { return screenProblems(); }

  public:
    Node* root = nullptr;
    Sprite* panel = nullptr;
    Label* caption = nullptr;
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
};

TEST_F(ScreenCheckTest, ACleanScreenHasNoProblem) {
    EXPECT_EQ(problems(), std::vector<std::string>{});
    testsupport::expectScreenClean("the tiny screen");
}

TEST_F(ScreenCheckTest, EachBrokenRuleIsNamedWithItsWidgets) {
    struct Case {
        const char* what;
        std::function<void(ScreenCheckTest&)> breakIt;
        const char* expected;  // the start of the one problem line
    };
    const Case cases[] = {
        {"a button past the right edge", [](ScreenCheckTest& t) { t.cancel->setPositionX(2560); },
         "off screen: Scale9Sprite bt_green.png [screen/cancel]"},
        {"a caption running out of its panel",
         [](ScreenCheckTest& t) {
             t.caption->setString("Một dòng chữ rất dài chạy ra ngoài khung");
             t.caption->setScale(0.5f);
         },
         "text outside its holder: text \"Một dòng chữ rất dài"},
        {"two texts on one another",
         [](ScreenCheckTest& t) {
             Label* other = Label::createWithSystemFont("Ván", "", 24);
             other->setName("other");
             other->setPosition(t.ok->getPosition());
             t.root->addChild(other);
         },
         "texts overlap: text \"OK\" [screen/ok] and text \"Ván\" [screen/other]"},
        {"two buttons on one another",
         [](ScreenCheckTest& t) { t.cancel->setPosition(t.ok->getPosition() + Vec2(150, 0)); },
         "buttons overlap: screen/ok and screen/cancel"},
        {"a touch area larger than its picture",
         [](ScreenCheckTest& t) {
             t.ok->getRendererNormal()->setScale(0.4f);
             t.ok->setTitleText("");
         },
         "touch area off its picture: screen/ok"},
        {"a button whose picture was not found",
         [](ScreenCheckTest& t) {
             t.ok->loadTextureNormal("");
             t.ok->setTitleText("");
         },
         "button draws nothing: screen/ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.breakIt(*this);
        // The first problem is the one expected, and every other one is of the same rule (a
        // button past the edge takes its title along).
        const std::vector<std::string> found = problems();
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].rfind(c.expected, 0), 0u) << found[0];
        const std::string rule = std::string(c.expected).substr(0, std::string(c.expected).find(':'));
        for (const std::string& line : found) EXPECT_EQ(line.rfind(rule + ":", 0), 0u) << line;
    }
}

TEST_F(ScreenCheckTest, WhatCoversTheScreenOrIsExemptOrUnseenIsNotChecked) {
    // A background larger than the screen, a hidden button past the edge, a transparent one.
    Sprite* background = Sprite::createWithSpriteFrameName("bt_green.png");
    background->setScale(200.0f);
    background->setPosition(1280, 720);
    root->addChild(background, -1);
    cancel->setPositionX(3000);
    cancel->setVisible(false);
    ok->setOpacity(0);
    EXPECT_EQ(problems(), std::vector<std::string>{});

    cancel->setVisible(true);
    EXPECT_FALSE(problems().empty());
    testsupport::ScreenCheckOptions options;
    options.exempt = {"cancel"};
    EXPECT_EQ(screenProblems(options), std::vector<std::string>{});
}

TEST_F(ScreenCheckTest, WhatLiesOnAPanelOverAnotherIsNoClash) {
    // A dialog's panel without a backdrop over part of a long caption and of a button, its own
    // title and button on the panel just where those lie beneath: the panel hides them there.
    Label* under = Label::createWithSystemFont("Duy Cảnh và những người bạn", "", 24);
    under->setName("seatName");
    under->setPosition(1700, 1200);
    root->addChild(under);
    ui::Button* seat = button("seat", "", {1850, 500});
    Sprite* dialogPanel = Sprite::createWithSpriteFrameName("bt_green.png");
    dialogPanel->setName("dialogPanel");
    dialogPanel->setPosition(1850, 1200);
    root->addChild(dialogPanel);
    Sprite* lowerPanel = Sprite::createWithSpriteFrameName("bt_green.png");
    lowerPanel->setName("lowerPanel");
    lowerPanel->setScale(3.0f);
    lowerPanel->setPosition(1850, 500);
    root->addChild(lowerPanel);
    Label* title = Label::createWithSystemFont("-", "", 24);
    title->setName("minus");
    title->setPosition(1850, 1200);
    root->addChild(title);
    ui::Button* plus = button("plus", "+", {1850, 500});
    frames(1);
    EXPECT_EQ(problems(), std::vector<std::string>{});
    // Without the panels between them the texts clash, and so do the buttons.
    dialogPanel->setVisible(false);
    lowerPanel->setVisible(false);
    frames(1);
    const std::vector<std::string> found = problems();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].find("texts overlap"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("buttons overlap: screen/seat and screen/plus"), std::string::npos) << found[1];
    (void)seat;
    (void)plus;
}

}  // namespace
}  // namespace eng::testing
