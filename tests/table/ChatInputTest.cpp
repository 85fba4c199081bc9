// The chat button pair driven by touches: the emoticon grid, its taps and drags, the chat panel,
// its ready-made lines and the send with its trimming, limits and rests; a watcher sends nothing.
#include <utf8.h>

#include <string>

#include "ChatBt.h"
#include "ChatFixture.h"
#include "Emoticons.h"
#include "MessengerCombo.h"
#include "events/EventDispatcher.h"
#include "nodes/Label.h"
#include "resources/UserDefault.h"
#include "ui/ExEditBox.h"
#include "ui/VScrollList.h"

// These tests drive the chat controls the way a finger does and read the result in two places: the
// nodes on the table and the requests the base fixture collects in sent. Touches go through the
// event dispatcher at world positions, so a control has to be visible and in its place before it
// can be tapped. Most flows go from a button to the grid or panel it opens, then to a tap that
// sends, and end with the button resting. After each touch a frame is run, and longer waits are
// counted in frames of 25 ms. The helpers look everything up through combo, so a test that makes
// another pair must store it there.
class ChatInputTest : public ChatFixture {
  protected:
    void SetUp() override {
        ChatFixture::SetUp();
        loadEmoticons();
        combo = MessengerCombo::create();
        ASSERT_NE(combo, nullptr);
        // The tables keep it hidden; a table that showed it would put it at its foot.
        combo->setPosition(eng::Vec2(1000, 0));
        // A new combo is hidden, so it has to be shown before the tests can tap its buttons.
        combo->setVisible(true);
        table->addChild(combo, 5);
        frames(1);
    }

    // Takes the middle in the node's own units and converts it, so the position of its parents is
    // counted in.
    eng::Vec2 centreOf(eng::Node* node) const {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    void touch(const eng::Vec2& from, const eng::Vec2& to) {
        eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
        d->injectTouchBegan(0, from);
        // A tap sends no move at all; a drag sends one, straight to its end point.
        if (to != from) d->injectTouchMoved(0, to);
        d->injectTouchEnded(0, to);
        frames(1);
    }
    void tap(eng::Node* node) { touch(centreOf(node), centreOf(node)); }
    // Needs the grid, which exists once the emoticon button has been tapped.
    eng::Node* emoticon(int n) const { return picker()->getChildByName("emo" + std::to_string(n)); }
    eng::Node* picker() const { return combo->getEmoticons()->getPicker(); }
    ChatBt* chat() const { return combo->getChatBt(); }
    eng::Node* panel() const { return chat()->getChatPanel(); }
    eng::Node* sendButton() const { return panel()->getChildByName("btSend"); }
    eng::Node* presetRow(int i) const {
        auto* list = dynamic_cast<VScrollList*>(panel()->getChildByName("chatPresetList"));
        // Gives null if the panel has no such list or the list has no such row; tests assert on it
        // before they tap.
        return list ? list->getContainer()->getChildByName("chatPreset" + std::to_string(i)) : nullptr;
    }
    void openPanel() {
        tap(chat());
        // A failed assert leaves this helper but not the test that called it.
        ASSERT_EQ(panel()->getParent(), table);
    }
    void typeAndSend(const std::string& text) {
        // Sets the text directly, without the keyboard, so the send button is the one thing that
        // can send it.
        chat()->getEditBox()->setText(text);
        tap(sendButton());
        frames(10);  // the press effect, then the send
    }

    MessengerCombo* combo = nullptr;
};

TEST_F(ChatInputTest, TheComboHoldsBothButtonsSideBySideAndStartsHidden) {
    MessengerCombo* fresh = MessengerCombo::create();
    EXPECT_FALSE(fresh->isVisible());
    const eng::Size emo = fresh->getEmoticons()->getContentSize();
    EXPECT_GT(emo.width, 0);
    EXPECT_EQ(fresh->getChatBt()->getPosition(), eng::Vec2(emo.width, 0));
    EXPECT_EQ(fresh->getContentSize(),
              eng::Size(emo.width + fresh->getChatBt()->getContentSize().width, emo.height));
}

// The grid has five columns of 230, which makes 1150 wide, and eight pictures need two rows, 460
// high. Picture 7 is in column 2 of row 1, with its centre at (575, 345); rows are counted from
// the bottom up.
TEST_F(ChatInputTest, EightPicturesMakeTwoRowsAndTheFirstSendsIndexZero) {
    // Done before the first tap, because the grid is built then and kept. The number of scales
    // decides how many pictures it gets.
    setList("emoScales", numbers(8, 1.0f));
    tap(combo->getEmoticons());
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->getParent(), table);
    EXPECT_EQ(picker()->getLocalZOrder(), Emoticons::kZPicker);
    EXPECT_EQ(picker()->getContentSize(), eng::Size(1150, 460));
    EXPECT_EQ(picker()->getPosition(), eng::Vec2(2560 - 1150, 0)) << "at the screen's right edge";
    EXPECT_EQ(emoticon(7)->getPosition(), eng::Vec2(2 * 230 + 115, 230 + 115));
    EXPECT_EQ(emoticon(8), nullptr);
    EXPECT_NEAR(emoticon(0)->getBoundingBox().size.height, 230.0f, 0.5f);

    tap(emoticon(0));
    EXPECT_EQ(sentTexts(), std::vector<std::string>{"~!#0"});
    // The request carries the local player's chair from the room.
    EXPECT_EQ(sent[0].chair, 1);
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_CLICK), 1);
    // The button rests 4 s at 30 %.
    EXPECT_FALSE(combo->getEmoticons()->isEnabled());
    // The cast drops the fraction: 0.3 of 255 is 76.5 and becomes 76.
    EXPECT_EQ(combo->getEmoticons()->getOpacity(), static_cast<uint8_t>(0.3f * 255));
    frames(150);  // 3.75 s
    EXPECT_FALSE(combo->getEmoticons()->isEnabled());
    // 162 frames make 4.05 s, just past the rest.
    frames(12);
    EXPECT_TRUE(combo->getEmoticons()->isEnabled());
    EXPECT_EQ(combo->getEmoticons()->getOpacity(), 255);
}

TEST_F(ChatInputTest, TheButtonTogglesTheGridAndATouchOutsideHidesIt) {
    tap(combo->getEmoticons());
    ASSERT_NE(picker(), nullptr);
    eng::Node* first = picker();
    // 25 emoticons fill five rows of five, so the grid is square.
    EXPECT_EQ(picker()->getContentSize(), eng::Size(1150, 1150)) << "25 emoticons";
    tap(combo->getEmoticons());
    EXPECT_FALSE(picker()->isVisible());
    tap(combo->getEmoticons());
    EXPECT_TRUE(picker()->isVisible());
    EXPECT_EQ(picker(), first) << "built once";
    // The grid covers x from 1410 to 2560 and y up to 1150, so this point is outside it both ways.
    touch(eng::Vec2(100, 1300), eng::Vec2(100, 1300));
    EXPECT_FALSE(picker()->isVisible());
    EXPECT_TRUE(sent.empty());
}

// What cancels a tap is the distance from where the finger went down, judged when it lifts. Ending
// 60 away sends nothing, while 90 away and back to 50 still sends. Both ends lie on the same
// picture, whose cell reaches 115 from its centre, so leaving the picture is not the reason.
TEST_F(ChatInputTest, AFingerThatWandersSendsNothingUnlessItComesBack) {
    tap(combo->getEmoticons());
    const eng::Vec2 at = centreOf(emoticon(6));
    touch(at, at + eng::Vec2(60, 0));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(picker()->isVisible()) << "the grid stays open";

    // Written out because touch() makes a single move, and this drag has to go out and come back.
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    d->injectTouchBegan(0, at);
    d->injectTouchMoved(0, at + eng::Vec2(0, 90));
    d->injectTouchMoved(0, at + eng::Vec2(0, 50));
    d->injectTouchEnded(0, at + eng::Vec2(0, 50));
    frames(1);
    EXPECT_EQ(sentTexts(), std::vector<std::string>{"~!#6"});
}

TEST_F(ChatInputTest, AWatcherSendsNothing) {
    // The seats are numbered 0 to 3, so a chair of 4 means that the local player has none.
    room->myChair = room->getMaxUser();
    tap(combo->getEmoticons());
    tap(emoticon(3));
    EXPECT_FALSE(picker()->isVisible());
    // The grid closes on the tap, but the rest is for a message that was sent, so the button stays
    // usable.
    EXPECT_TRUE(combo->getEmoticons()->isEnabled());

    openPanel();
    typeAndSend("hello");
    EXPECT_EQ(chat()->getEditBox()->getText(), "hello") << "the text stays";
    EXPECT_EQ(panel()->getParent(), table);
    EXPECT_TRUE(chat()->isEnabled());
    // Neither attempt clicks: the sound belongs to a player's tap, not a watcher's.
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_CLICK), 0);
    EXPECT_TRUE(sent.empty());
    // The refusal sits in sendChat itself, so it also holds for a caller that goes round the
    // buttons.
    EXPECT_FALSE(MessengerCombo::sendChat("hello"));
}

TEST_F(ChatInputTest, ThePanelOpensAtTheLeftEdgeWithTheField) {
    openPanel();
    EXPECT_EQ(panel()->getLocalZOrder(), ChatBt::kZPanel);
    EXPECT_EQ(panel()->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(panel()->getPosition(), eng::Vec2(0, 0));
    // The panel is as high as the screen and reaches x = 1600, so the touch at x = 2000 below
    // lands outside it.
    EXPECT_EQ(panel()->getContentSize(), eng::Size(1600, 1440));
    ExEditBox* field = chat()->getEditBox();
    EXPECT_EQ(field->getMaxLength(), ChatBt::kMaxInput);
    EXPECT_EQ(field->getPlaceHolder(), util_getText("emptyTextChat"));
    EXPECT_EQ(field->getDelegate(), chat());
    EXPECT_EQ(sendButton()->getTag(), ChatBt::kTagSend);
    // The return key sends nothing.
    field->openKeyboard();
    // Typed through the keyboard this time, so closing it runs the field's delegate, which must
    // not send.
    field->insertText("xin chào");
    field->closeKeyboard();
    frames(2);
    EXPECT_TRUE(sent.empty());
    // A touch outside the panel closes it; the button opens it again.
    touch(eng::Vec2(2000, 700), eng::Vec2(2000, 700));
    EXPECT_EQ(panel()->getParent(), nullptr);
    openPanel();
}

// Spaces at both ends go, a run of spaces becomes one, and a tab becomes a space. A sent message
// closes the panel, empties the field and starts the rest.
TEST_F(ChatInputTest, SendingTrimsTheTextClosesThePanelAndRestsTheButton) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"  hi   there ", "hi there"},
        {"Tiến lên\tnào", "Tiến lên nào"},
        {"ok", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, since the comparison below expects exactly one message.
        sent.clear();
        openPanel();
        typeAndSend(c.typed);
        EXPECT_EQ(sentTexts(), std::vector<std::string>{c.sent});
        EXPECT_EQ(panel()->getParent(), nullptr);
        EXPECT_EQ(chat()->getEditBox()->getText(), "");
        EXPECT_FALSE(chat()->isEnabled());
        frames(232);  // 5.8 s
        EXPECT_FALSE(chat()->isEnabled());
        // 244 frames make 6.1 s. The rest has to be over before the next case, which opens the
        // panel with the same button.
        frames(12);
        EXPECT_TRUE(chat()->isEnabled()) << "rested 6 s";
    }
}

TEST_F(ChatInputTest, OnlySpacesClearTheFieldAndKeepThePanel) {
    openPanel();
    typeAndSend("     ");
    EXPECT_TRUE(sent.empty());
    // The button clicks although there is nothing to send; unlike a watcher, a seated player gets
    // the sound.
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_CLICK), 1);
    EXPECT_EQ(chat()->getEditBox()->getText(), "");
    EXPECT_EQ(panel()->getParent(), table);
    // Nothing was sent, so there is no rest either.
    EXPECT_TRUE(chat()->isEnabled());
}

TEST_F(ChatInputTest, ATappedLineFillsTheFieldAndSendSendsIt) {
    openPanel();
    const eng::ValueVector lines = util_getConfig("chatPreset").asValueVector();
    // Row 2 is used below, so the list must have at least three lines.
    ASSERT_GE(lines.size(), 3u);
    eng::Node* row = presetRow(2);
    ASSERT_NE(row, nullptr);
    tap(row);
    EXPECT_EQ(chat()->getEditBox()->getText(), lines[2].asString());
    EXPECT_TRUE(sent.empty()) << "not sent yet";
    EXPECT_EQ(row->getChildByTag(ChatBt::kTagLineLabel)->getColor(), eng::Color3B(250, 250, 128));
    // The tapped line is tinted for a moment; 21 frames, a little over half a second, are enough
    // for it to turn white again.
    frames(21);
    EXPECT_EQ(row->getChildByTag(ChatBt::kTagLineLabel)->getColor(), eng::Color3B::WHITE);
    tap(sendButton());
    frames(10);
    EXPECT_EQ(sentTexts(), std::vector<std::string>{lines[2].asString()});
    EXPECT_EQ(panel()->getParent(), nullptr);
    EXPECT_FALSE(chat()->isEnabled());
}

TEST_F(ChatInputTest, TheReadyMadeLinesFitTheFieldInBothLanguages) {
    for (const char* lang : {"vn", "en"}) {
        // The language is looked up when a setting is read, so changing it here is enough for the
        // calls below.
        eng::UserDefault::getInstance()->setStringForKey("lang", lang);
        const eng::ValueVector lines = util_getConfig("chatPreset").asValueVector();
        EXPECT_GE(lines.size(), 6u) << lang;
        for (const eng::Value& line : lines) {
            const std::string text = line.asString();
            EXPECT_LE(_lenUTF(text.c_str()), ChatBt::kMaxInput) << text;
            EXPECT_FALSE(text.empty());
        }
        // The three lists must have the same length. An emoticon needs an entry at its index in
        // each of them, and a shorter list would make showChat refuse the last ones.
        EXPECT_EQ(util_getConfig("emoScales").asValueVector().size(), 25u) << lang;
        EXPECT_EQ(util_getConfig("emoFrames").asValueVector().size(), 25u) << lang;
        EXPECT_EQ(util_getConfig("emoFrameTime").asValueVector().size(), 25u) << lang;
    }
}

TEST_F(ChatInputTest, ALineLongerThanTheChatFieldIsCutOnACharacterBoundary) {
    // A ready-made line too long for the field: the field keeps its first 32 characters.
    std::string longLine;
    // The letter takes three bytes, so limits in characters and limits in bytes give different
    // results.
    for (int i = 0; i < 120; ++i) longLine += "ạ";  // 360 bytes
    setList("chatPreset", eng::ValueVector{eng::Value(longLine)});
    // Made after the list has changed, so that its panel is built from the one long line.
    MessengerCombo* fresh = MessengerCombo::create();
    table->addChild(fresh);
    fresh->setVisible(true);
    fresh->setPosition(eng::Vec2(1000, 300));
    combo->removeFromParent();
    // The old pair is off the table, and the helpers must find the new one.
    combo = fresh;
    frames(1);
    openPanel();
    tap(presetRow(0));
    EXPECT_EQ(_lenUTF(chat()->getEditBox()->getText().c_str()), ChatBt::kMaxInput);

    // Whatever reaches the request is cut to the field's 255 bytes, never inside a character.
    ASSERT_TRUE(MessengerCombo::sendChat(longLine));
    ASSERT_EQ(sent.size(), 1u);
    const std::string text = sent[0].text;
    // 255 is exactly 85 letters of three bytes, so this cut falls on a boundary by itself. The
    // short texts below cover a limit inside a letter.
    EXPECT_EQ(text.size(), 255u);
    EXPECT_TRUE(utf8::is_valid(text.begin(), text.end()));
    // The text is 2 + 3 bytes. A limit of 4 falls inside the last letter, which is dropped whole
    // and leaves 2 bytes; a limit of 5 keeps it.
    EXPECT_EQ(MessengerCombo::cutToBytes("ab\xE1\xBA\xA1", 4), "ab");
    EXPECT_EQ(MessengerCombo::cutToBytes("ab\xE1\xBA\xA1", 5), "ab\xE1\xBA\xA1");
    // The damaged byte grows to the three bytes of U+FFFD, which makes 5 in all and stays under
    // 10.
    EXPECT_EQ(MessengerCombo::cutToBytes("a\xff"
                                         "b",
                                         10),
              "a\xEF\xBF\xBD"
              "b");
}

// The grid and the panel are children of the table and not of the combo, so removing the combo has
// to take them off as well.
TEST_F(ChatInputTest, LeavingTheTableTakesTheGridAndThePanelWithTheButtons) {
    tap(combo->getEmoticons());
    openPanel();
    eng::Node* grid = picker();
    eng::Node* open = panel();
    // Keeps both alive after the combo is gone, so that their parents can be read.
    grid->retain();
    open->retain();
    combo->removeFromParent();
    EXPECT_EQ(grid->getParent(), nullptr);
    EXPECT_EQ(open->getParent(), nullptr);
    frames(2);
    grid->release();
    open->release();
    // A touch where they were reaches nothing that is gone.
    touch(eng::Vec2(300, 300), eng::Vec2(300, 300));
    // The first touch falls where the panel was, this one where the grid was.
    touch(eng::Vec2(2300, 300), eng::Vec2(2300, 300));
    EXPECT_TRUE(sent.empty());
}

// The case the test above leaves out: the clean-up is skipped, so the grid and the panel stay on
// the table after their buttons are freed. A touch on them must then do nothing and must not reach
// the freed buttons.
TEST_F(ChatInputTest, ButtonsGoneWithoutACleanUpLeaveNothingThatCallsThem) {
    tap(combo->getEmoticons());
    openPanel();
    // Fetched now, because picker() and panel() go through combo, which must not be used once it
    // has been removed.
    eng::Node* grid = picker();
    eng::Node* open = panel();
    grid->retain();
    open->retain();
    // Taken off the table without its clean-up, then freed.
    combo->removeFromParentAndCleanup(false);
    frames(2);
    // If they had left the table, the touches below would hit nothing and prove nothing.
    ASSERT_EQ(grid->getParent(), table);
    ASSERT_EQ(open->getParent(), table);
    tap(grid->getChildByName("emo0"));
    // A point inside the panel; the next one is outside it, where a touch would normally close the
    // panel.
    touch(eng::Vec2(100, 60), eng::Vec2(100, 60));
    touch(eng::Vec2(2000, 700), eng::Vec2(2000, 700));
    EXPECT_TRUE(sent.empty());
    // Their buttons can no longer take them off, so the test does it before giving up its
    // references.
    grid->removeFromParent();
    open->removeFromParent();
    grid->release();
    open->release();
}
