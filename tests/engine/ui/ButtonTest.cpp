/*
 * Checks buttons, a panel and edit boxes through what the screen would show and how touches change
 * it. A typical test builds a widget, puts it on the screen with show(), acts on it and then reads
 * its state or the recorded draws. Where draws are compared as a list their order counts, because
 * it tells what is painted over what. The size and title tests ask the button directly and need no
 * show(). The edit box tests drive the keyboard calls and collect the delegate's callbacks in a
 * list, so the order of the reports is checked too.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "nodes/Label.h"
#include "nodes/Scale9Sprite.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/Layout.h"
#include "ui/TextBMFont.h"

namespace eng::testing {
namespace {

using ui::Button;
using ui::TextureResType;

class ButtonTest : public WidgetFixture {
  protected:
    // The normal picture is 200 x 80 and the anchor is the middle, so the button covers x 400-600
    // and y 460-540, and a touch at (500, 500) hits its centre. It is not on the screen yet: a
    // test that sends touches calls show() first.
    Button* greenButton() {
        Button* button = Button::create("bt_green.png", "bt_green_pressed.png", "bt_green_disabled.png",
                                        TextureResType::PLIST);
        button->setPosition(500, 500);
        return button;
    }
    // The virtual renderer is whichever picture stands for the current state, so its frame name
    // tells the state apart. The unchecked cast relies on button pictures being Scale9Sprite
    // nodes.
    std::string shownPicture(Button* button) {
        return static_cast<Scale9Sprite*>(button->getVirtualRenderer())->getSpriteFrameName();
    }
};

TEST_F(ButtonTest, InternalRenderersStayApartFromTheChildren) {
    Button* button = greenButton();
    button->setTitleText("OK");
    Label* caption = Label::createWithBMFont("test.fnt", "caption");
    button->addChild(caption, 1, "lbl");
    button->addChild(Node::create(), 0, 11);

    // Nodes added by the caller are counted apart from the button's own renderers: two here,
    // although the button holds six nodes in all.
    EXPECT_EQ(button->getChildrenCount(), 2u);
    EXPECT_EQ(button->getChildByName("lbl"), caption);
    EXPECT_NE(button->getChildByTag(11), nullptr);
    EXPECT_EQ(button->getProtectedChildren().size(), 4u);  // three pictures and the title

    button->removeAllChildren();  // a message box's picture buttons lose their children
    EXPECT_EQ(button->getChildrenCount(), 0u);
    EXPECT_EQ(button->getProtectedChildren().size(), 4u);
    EXPECT_EQ(button->getTitleText(), "OK");

    button->setName("ok");
    show(button);
    std::vector<std::string> types;
    // Each draw becomes "type:frame". A label has no sprite frame, so its entry ends at the colon.
    // Two entries are expected: one picture, since the other two states are not drawn, and the
    // title above it. The caption went with removeAllChildren and must not appear.
    for (const RecordedDraw& d : recorder().getDraws())
        types.push_back(d.record.nodeType + ":" + d.record.frameName);
    EXPECT_EQ(types, (std::vector<std::string>{"Scale9Sprite:bt_green.png", "Label:"}));
}

TEST_F(ButtonTest, ShowsThePictureOfItsState) {
    Button* button = greenButton();
    show(button);
    EXPECT_EQ(shownPicture(button), "bt_green.png");
    touchDown({500, 500});
    EXPECT_EQ(shownPicture(button), "bt_green_pressed.png");
    touchUp({500, 500});
    EXPECT_EQ(shownPicture(button), "bt_green.png");
    button->setEnabled(false);
    EXPECT_EQ(shownPicture(button), "bt_green_disabled.png");
    // Enabling first separates the two switches: the disabled picture that follows comes from
    // setBright(false) alone, on a button that is enabled.
    button->setEnabled(true);
    button->setBright(false);
    EXPECT_EQ(shownPicture(button), "bt_green_disabled.png");

    // Without pressed and disabled pictures the normal one stands in; empty names are allowed.
    Button* plain = Button::create("bt_green.png", "", "", TextureResType::PLIST);
    plain->setEnabled(false);
    EXPECT_EQ(static_cast<Scale9Sprite*>(plain->getVirtualRenderer())->getSpriteFrameName(), "bt_green.png");
}

TEST_F(ButtonTest, ZoomsWhilePressedOnlyWithThePressedAction) {
    Button* button = greenButton();
    show(button);
    touchDown({500, 500});
    // The pressed action is off by default, so a press changes the picture but not the scale.
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.0f);
    touchUp({500, 500});

    button->setPressedActionEnabled(true);
    // The zoom is added to the normal scale: 1 + 0.1 gives the 1.1 expected below.
    button->setZoomScale(0.1f);
    touchDown({500, 500});
    // While pressed the pressed picture is the one on show, so it is the one measured, and the
    // title grows with it. The comparison allows for rounding because 1.1 has no exact float
    // value.
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScale(), 1.1f);
    EXPECT_EQ(button->getScale(), 1.0f);  // the button itself keeps its scale
    touchUp({500, 500});
    // The release has to undo the zoom, otherwise repeated presses would leave the button
    // enlarged.
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.0f);
}

TEST_F(ButtonTest, SizeFollowsTheNormalPictureUntilOneIsSet) {
    Button* button = greenButton();
    // Nobody has set a size yet, so the button takes the 200 x 80 of its normal picture.
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));

    button->setScale9Enabled(true);
    button->setCapInsets(Rect(57, 57, 57, 57));
    // From here the size belongs to the caller. The 50 x 50 picture loaded next is stretched to
    // 850 x 130 instead of shrinking the button, and the cap insets survive the reload too.
    button->setContentSize(Size(850, 130));
    button->loadTextureNormal("chbox_off.png", TextureResType::PLIST);  // a reload keeps the size
    EXPECT_EQ(button->getContentSize(), Size(850, 130));
    EXPECT_EQ(button->getRendererNormal()->getContentSize(), Size(850, 130));
    EXPECT_EQ(button->getRendererNormal()->getCapInsets(), Rect(57, 57, 57, 57));
    // 850 wide around x 500 reaches from 75 to 925, so 920 is just inside. Going by the loaded
    // picture's own 50 units the touch area would end at 525.
    EXPECT_TRUE(button->hitTest(Vec2(500 + 420, 500)));  // the whole set size is touchable

    // A frame that cannot be found leaves the picture that was there before.
    button->loadTextureNormal("no_such.png", TextureResType::PLIST);
    EXPECT_EQ(button->getRendererNormal()->getSpriteFrameName(), "chbox_off.png");
    // Handing the size back to the picture gives 50 x 50, the size of chbox_off.png, and not the
    // 200 x 80 the button began with.
    button->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(button->getContentSize(), Size(50, 50));
}

TEST_F(ButtonTest, TitleTakesFontColourAndKeepsItsColourUnderATint) {
    Button* button = greenButton();
    button->setTitleFontName("test.fnt");
    button->setTitleText("AB");
    button->setTitleColor(Color3B(50, 50, 50));
    // The tint reaches the picture but not the title, which keeps the 50, 50, 50 set for it.
    // Opacity behaves differently: further down, one value reaches both.
    button->setColor(Color3B(166, 166, 166));
    EXPECT_EQ(button->getTitleRenderer()->getContentSize(), Size(46, 36));
    EXPECT_EQ(button->getTitleRenderer()->getColor(), Color3B(50, 50, 50));
    EXPECT_EQ(button->getRendererNormal()->getColor(), Color3B(166, 166, 166));
    // The title sits in the middle of the button in the button's own coordinates: half of 200 x 80
    // is (100, 40), wherever the button stands.
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2(100, 40));

    button->setOpacity(51);  // the client dims disabled buttons
    EXPECT_EQ(button->getRendererNormal()->getOpacity(), 51);
    EXPECT_EQ(button->getTitleRenderer()->getOpacity(), 51);

    Button* titleOnly = Button::create();
    titleOnly->setTitleFontName("Arial");
    titleOnly->setTitleFontSize(20);
    titleOnly->setTitleText("Go");
    // With no picture to measure, the button takes its size from the title.
    EXPECT_EQ(titleOnly->getContentSize(), Size(20, 20));
}

TEST_F(ButtonTest, PanelDrawsItsBackgroundAndClipsItsChildren) {
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(300, 200));
    panel->setPosition(100, 100);
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(0, 0, 0));
    panel->setBackGroundColorOpacity(153);
    panel->setBackGroundImage("panel_bg.png", TextureResType::PLIST);
    panel->setClippingEnabled(true);
    QuadNode* child = QuadNode::create("child");
    panel->addChild(child);
    show(panel);
    std::vector<std::string> types;
    for (const RecordedDraw& d : recorder().getDraws()) types.push_back(d.record.nodeType);
    // Colour, then picture, then children: a child painted before the background would be hidden
    // by it.
    EXPECT_EQ(types, (std::vector<std::string>{"LayerGradient", "Scale9Sprite", "QuadNode"}));
    // The opacity of 153 belongs to the colour layer, which is the first draw. The second draw is
    // the picture, stretched to the panel's full 300 x 200.
    EXPECT_EQ(recorder().getDraws()[0].record.opacity, 153);
    EXPECT_EQ(recorder().getDraws()[1].record.size, Size(300, 200));
    const RecordedDraw* c = recorder().findByName("child");
    ASSERT_TRUE(c && c->clipped);
    // The clip is in world coordinates. The panel's lower left corner stands at (100, 100), so its
    // own 300 x 200 area starts there.
    EXPECT_EQ(c->clip, Rect(100, 100, 300, 200));
}

// Writes the callbacks down in the order they arrive. The return entry reads the text from the box
// itself, so it also shows what the box held at that moment.
class Recorder : public ui::EditBoxDelegate {
  public:
    void editBoxEditingDidBegin(ui::EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(ui::EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(ui::EditBox*, const std::string& text) override {
        calls.push_back("changed " + text);
    }
    void editBoxReturn(ui::EditBox* box) override { calls.push_back("return " + box->getText()); }
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, EditBoxHoldsAtMostItsLengthAndReportsEditing) {
    ui::EditBox* box = ui::EditBox::create(Size(600, 100), "panel_bg.png", TextureResType::PLIST);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(600, 100));
    box->setPlaceHolder("type here");
    box->setMaxLength(4);
    EXPECT_EQ(box->getDisplayedText(), "type here");

    box->setText("M\xE1\xBA\xA1u binh");  // four characters, the second three bytes long
    // The limit counts characters, not bytes: M, the three-byte letter, u and the space are four
    // characters in six bytes. A cut at four bytes would have dropped the u and the space.
    EXPECT_EQ(box->getText(), "M\xE1\xBA\xA1u ");
    box->setText("ab\xFF");  // broken UTF-8 is replaced, never kept
    EXPECT_EQ(box->getText(), "ab\xEF\xBF\xBD");
    box->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
    // One star per character: a, b and the replacement character make three, though the text is
    // five bytes long.
    EXPECT_EQ(box->getDisplayedText(), "***");
    // Emptied because the limit of four counts what is already in the box, and the typing below
    // must start from nothing.
    box->setText("");

    Recorder delegate;
    box->setDelegate(&delegate);
    box->setPosition(500, 500);
    show(box);
    director->getEventDispatcher()->injectTap({500, 500});  // a tap opens the keyboard
    EXPECT_TRUE(box->isEditing());
    box->insertText("12");
    box->insertText("345");
    box->closeKeyboard();
    // "12" and "345" would make five characters, so the last one is dropped and the text stops at
    // 1234. Each change reports the whole text, not the part just typed, and the end of editing
    // comes before the return.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"begin", "changed 12", "changed 1234", "end", "return 1234"}));

    box->setEnabled(false);
    EXPECT_FALSE(box->openKeyboard());
    // The delegate is a local variable and dies with the test body, while the box is still on the
    // scene. Letting go of it here keeps the box from calling a dead object later.
    box->setDelegate(nullptr);
}

TEST_F(ButtonTest, EditBoxTypesInTheCaseItsFlagAsks) {
    ui::EditBox* box = ui::EditBox::create(Size(600, 100), "panel_bg.png", TextureResType::PLIST);
    ASSERT_NE(box, nullptr);
    box->setMaxLength(20);
    show(box);
    struct Case {
        ui::EditBox::InputFlag flag;
        const char* typed;
        const char* kept;
    };
    // The sentence flag leaves typed text as it is. In the last row m and u become capitals while
    // the three bytes between them stay untouched, since changing single bytes would break the
    // letter.
    const Case cases[] = {
        {ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS, "ab12Cd", "AB12CD"},
        {ui::EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS, "AB12cD", "ab12cd"},
        {ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE, "aB1", "aB1"},
        // Letters beyond the Latin alphabet pass as typed, never broken.
        {ui::EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS, "m\xE1\xBA\xA1u", "M\xE1\xBA\xA1U"},
    };
    for (const Case& c : cases) {
        // One box serves all the cases, so it is emptied first; otherwise the new letters would be
        // added to those of the case before.
        box->setText("");
        box->setInputFlag(c.flag);
        ASSERT_TRUE(box->openKeyboard());
        box->insertText(c.typed);
        box->closeKeyboard();
        EXPECT_EQ(box->getText(), c.kept) << c.typed;
    }
}

// One keyboard: the box being edited takes what is typed, backspace takes back one character
// (a whole Vietnamese letter), a second box or leaving the screen ends the first one's editing.
TEST_F(ButtonTest, EditBoxOneKeyboardTypesIntoTheBoxBeingEdited) {
    ui::EditBox* first = ui::EditBox::create(Size(600, 100), "panel_bg.png", TextureResType::PLIST);
    ui::EditBox* second = ui::EditBox::create(Size(600, 100), "panel_bg.png", TextureResType::PLIST);
    Node* holder = Node::create();
    holder->addChild(first);
    holder->addChild(second);
    show(holder);
    EXPECT_EQ(ui::EditBox::getEditingBox(), nullptr);
    Recorder delegate;
    first->setDelegate(&delegate);
    ASSERT_TRUE(first->openKeyboard());
    EXPECT_EQ(ui::EditBox::getEditingBox(), first);
    first->insertText("b\xE1\xBA\xA1n");
    // Takes the n. The next call must take all three bytes of the accented letter at once, for
    // removing a single byte would leave broken UTF-8.
    first->deleteBackward();
    EXPECT_EQ(first->getText(), "b\xE1\xBA\xA1");
    first->deleteBackward();
    first->deleteBackward();
    first->deleteBackward();  // nothing left to take
    EXPECT_EQ(first->getText(), "");
    first->insertText("ok");
    // Opening the second box closes the first one in full: its delegate hears the return with the
    // typed text, just as after closeKeyboard().
    ASSERT_TRUE(second->openKeyboard());
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(ui::EditBox::getEditingBox(), second);
    EXPECT_EQ(delegate.calls.back(), "return ok");
    // No closeKeyboard() here: removal alone has to end the editing, or the shared pointer would
    // still name a box that may be destroyed.
    second->removeFromParent();
    EXPECT_EQ(ui::EditBox::getEditingBox(), nullptr) << "a box off the screen types nothing";
    first->setDelegate(nullptr);
}

// A bitmap font name draws the field's text and placeholder with that font.
TEST_F(ButtonTest, EditBoxWritesInABitmapFont) {
    ui::EditBox* box = ui::EditBox::create(Size(600, 100), "panel_bg.png", TextureResType::PLIST);
    box->setFont("test.fnt", 72);
    box->setPlaceholderFont("test.fnt", 72);
    // No text is set, so the placeholder is what gets drawn, and the loop below can find the draw
    // by that word.
    box->setPlaceHolder("type");
    show(box);
    const RecordedDraw* text = nullptr;
    for (const RecordedDraw& draw : recorder().getDraws())
        if (draw.record.text == "type") text = &draw;
    ASSERT_NE(text, nullptr);
    // A system font has no page: its characters are blocks.
    EXPECT_NE(text->record.textureName.find("test"), std::string::npos) << "drawn from the font's page";
}

}  // namespace
}  // namespace eng::testing
