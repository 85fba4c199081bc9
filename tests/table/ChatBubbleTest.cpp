// Chat over the seats: the line rule (code points, not bytes), emoticon messages and their range
// checks, the bubble's placement by screen quarter and how long each kind of message stays.
#include <utf8.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "ChairUI.h"
#include "ChatBubble.h"
#include "ChatFixture.h"
#include "nodes/CreateWith.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    // The exact result, trailing spaces included: a space that ends a line stays in front of the
    // line break.
    const char* wrapped;
};

// The rows fix the limit at 13 code points. "hello world " is 12 long and "ab" would make 14, so
// it moves down. A word of 13 fits an empty line, while one of 14 is cut into pieces of 11. The
// last piece of a cut word gets a space after it even at the end of the text, as in "wxyzabcd ".
const WrapCase kWrapCases[] = {
    {"two words fit, the third does not", "hello world ab", "hello world \nab"},
    {"Vietnamese letters count as one each", "xin chào các bạn", "xin chào các \nbạn"},
    {"a 30-letter word is cut 11 + 11 + 8", "abcdefghijklmnopqrstuvwxyzabcd",
     "abcdefghijk\nlmnopqrstuv\nwxyzabcd "},
    {"a 13-letter word fits an empty line", "abcdefghijklm", "abcdefghijklm"},
    {"the next word after a full line starts a new one", "abcdefghijklm xy", "abcdefghijklm \nxy"},
    {"a 14-letter Vietnamese word is cut at 11 code points", "ạạạạạạạạạạạạạạ", "ạạạạạạạạạạạ\nạạạ "},
    {"13 Vietnamese letters fit though they take 39 bytes", "ạạạạạạạạạạạạạ", "ạạạạạạạạạạạạạ"},
    {"two spaces keep an empty word", "a  b", "a  b"},
    {"a trailing space is an empty last word", "ab ", "ab "},
    {"tabs and line breaks split like spaces", "a\tb\nc", "a b c"},
    {"an empty text stays empty", "", ""},
    {"a long word after a short one starts its own line", "hi abcdefghijklmnop", "hi \nabcdefghijk\nlmnop "},
};

}  // namespace

TEST(ChatWrap, LinesFollowTheCodePointRule) {
    for (const WrapCase& c : kWrapCases) {
        EXPECT_EQ(ChatBubble::wrapText(c.text), c.wrapped) << c.name;
    }
}

// Damaged bytes have to become U+FFFD before lines are measured, or the count and the cuts would
// work on broken sequences. The literals are split after \xff because C++ would otherwise read the
// letters c and d as more hex digits.
TEST(ChatWrap, InvalidUtf8IsShownReplacedAndCountedAsOneCharacter) {
    // A damaged byte in the middle, a lone lead at the end, a cut four-byte sequence.
    EXPECT_EQ(ChatBubble::validUTF8("ab\xff"
                                    "cd"),
              "ab\xEF\xBF\xBD"
              "cd");
    // Five characters: a, b, the replacement, c and d.
    EXPECT_EQ(_lenUTF("ab\xff"
                      "cd"),
              5);
    // Eight letters and spaces in 11 bytes, as ế takes three and ê takes two.
    EXPECT_EQ(_lenUTF("Tiến lên"), 8);
    EXPECT_EQ(_lenUTF(""), 0);
    // A null pointer counts as an empty text and is not read.
    EXPECT_EQ(_lenUTF(nullptr), 0);
    for (const char* text :
         {"\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3\xf2\xf1", "abc\xe1\xba", "\xf0\x9f\x98",
          "\xc0\xaf long \x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80 word"}) {
        const std::string wrapped = ChatBubble::wrapText(text);
        // A line cut inside a character would leave half a sequence on either side of the break
        // and fail here.
        EXPECT_TRUE(utf8::is_valid(wrapped.begin(), wrapped.end())) << wrapped;
        // Walks the lines between the breaks. The test is <= so that an empty line after a final
        // break is measured as well.
        for (size_t start = 0, end; start <= wrapped.size(); start = end + 1) {
            end = wrapped.find('\n', start);
            // The last line has no break. Without this, end + 1 would wrap from npos to 0 and the
            // loop would start over.
            if (end == std::string::npos) end = wrapped.size();
            // The extra one is the space a full line may carry: "abcdefghijklm " has 14 code
            // points.
            EXPECT_LE(_lenUTF(wrapped.substr(start, end - start).c_str()), ChatBubble::kLineLength + 1)
                << wrapped;
        }
    }
}

TEST(ChatWrap, RandomBytesNeverBreakTheRule) {
    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    srand48(7);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int length = static_cast<int>(lrand48() % 255);
        // Gives bytes from 1 to 255. Zero is left out because it would end the text early wherever
        // it is read as a C string.
        for (int i = 0; i < length; ++i) text += static_cast<char>(1 + lrand48() % 255);
        const std::string wrapped = ChatBubble::wrapText(text);
        ASSERT_TRUE(utf8::is_valid(wrapped.begin(), wrapped.end()));
    }
}

// The marker ~!# may stand anywhere in the text, but the number is read from the fourth byte on.
// In "hi ~!#" the first three bytes are "hi ", so the number is looked for in "~!#", where there
// is none, and the index is 0. A number too big for an int gives -1, which the range check in
// showChat then refuses.
TEST(ChatEmoticonMessage, TheIndexIsReadAfterTheFirstThreeBytes) {
    struct Case {
        const char* text;
        bool emoticon;
        int index;
    };
    const Case cases[] = {
        {"~!#0", true, 0},
        {"~!#24", true, 24},
        {"hi ~!#", true, 0},
        {"~!#12abc", true, 12},
        {"~!# 7", true, 7},
        {"~!#-3", true, -3},
        {"~!#99999999999999", true, -1},
        {"~!#", true, 0},
        {"hello", false, 0},
        {"~!", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 1234, so a parse that reports an emoticon without writing the index
        // fails.
        int index = 1234;
        EXPECT_EQ(ChatBubble::parseEmoticon(c.text, &index), c.emoticon) << c.text;
        // For plain text the return value alone is checked; the index is then left open.
        if (c.emoticon) {
            EXPECT_EQ(index, c.index) << c.text;
        }
    }
    EXPECT_FALSE(ChatBubble::parseEmoticon(nullptr, nullptr));
}

// Gives the tests seat boxes whose centre is the point they name: seatAt(300, 300) runs from 220
// to 380 both ways, and the node is expected at (300, 300).
class ChatBubbleTest : public ChatFixture {
  protected:
    // A seat box of the avatar size around a point of the screen.
    static eng::Rect seatAt(float x, float y) { return eng::Rect(x - 80, y - 80, 160, 160); }
    int childrenAt(int z) const {
        int n = 0;
        for (eng::Node* child : table->getChildren())
            if (child->getLocalZOrder() == z) ++n;
        return n;
    }
};

// The screen is 2560 x 1440, so its middle is (1280, 720) and the four seats fall into one quarter
// each. The picture is flipped sideways on the left half and upside down on the upper half, and
// the label is shifted towards the middle.
TEST_F(ChatBubbleTest, TheBubbleOpensTowardsTheMiddleOfTheScreen) {
    struct Case {
        const char* quarter;
        eng::Vec2 seat;
        bool flipX, flipY;
        // Offsets from the seat's centre. The bubble's anchor stays at its left edge in all four
        // rows, which is why a right-hand bubble is moved 330 to the left and a left-hand one 85.
        float anchorY, bubbleX, labelX, labelY;
    };
    const Case cases[] = {
        {"lower left", {300, 300}, true, false, 0.0f, -85, 127, 216},
        {"lower right", {2200, 300}, false, false, 0.0f, -330, -127, 216},
        {"upper left", {300, 1100}, true, true, 1.0f, -85, 127, -216},
        {"upper right", {2200, 1100}, false, true, 1.0f, -330, -127, -216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarter);
        eng::Node* node = ChatBubble::showChat(table, "xin chào các bạn", seatAt(c.seat.x, c.seat.y));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getParent(), table);
        EXPECT_EQ(node->getLocalZOrder(), ChatBubble::kZText);
        EXPECT_EQ(node->getPosition(), c.seat) << "the seat's centre";
        ASSERT_EQ(node->getChildrenCount(), 2u);
        auto* bubble = dynamic_cast<eng::Sprite*>(node->getChildren()[0]);
        auto* label = dynamic_cast<eng::Label*>(node->getChildren()[1]);
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(bubble->isFlippedX(), c.flipX);
        EXPECT_EQ(bubble->isFlippedY(), c.flipY);
        EXPECT_EQ(bubble->getAnchorPoint(), eng::Vec2(0.0f, c.anchorY));
        EXPECT_EQ(bubble->getPosition(), eng::Vec2(c.bubbleX, 0.0f));
        EXPECT_EQ(label->getPosition(), eng::Vec2(c.labelX, c.labelY));
        // The text was wrapped on its way to the label: "xin chào các " already has 13 code
        // points.
        EXPECT_EQ(label->getString(), "xin chào các \nbạn");
        EXPECT_EQ(label->getStringNumLines(), 2);
        EXPECT_LE(label->getContentSize().width, ChatBubble::kLabelWidth);
        // No frames run in this loop, so the bubble would not time out by itself and would still
        // be there in the next case.
        node->removeFromParent();
    }
}

TEST_F(ChatBubbleTest, ATextBubbleStaysThreeAndAHalfSecondsThenFades) {
    eng::Node* node = ChatBubble::showChat(table, "Chào cả nhà!", seatAt(1280, 200));
    ASSERT_NE(node, nullptr);
    // The bubble takes itself off the table later in the test. The extra reference keeps it alive
    // so its parent can still be read.
    node->retain();
    frames(139);  // 3.475 s
    EXPECT_EQ(node->getParent(), table);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    frames(10);  // 3.725 s: fading, the bubble and its text with it
    EXPECT_LT(node->getDisplayedOpacity(), 255);
    EXPECT_GT(node->getDisplayedOpacity(), 0);
    // The fade is set on the node, and the picture has to take it over.
    EXPECT_LT(node->getChildren()[0]->getDisplayedOpacity(), 255);
    // 139 + 10 + 12 frames make 161, or 4.025 s.
    frames(12);  // 4.025 s
    EXPECT_EQ(node->getParent(), nullptr) << "the bubble removed itself";
    node->release();
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_EMOTICON), 0);
}

TEST_F(ChatBubbleTest, AnAnimatedEmoticonPlaysItsFramesOverTheSeatThenFades) {
    loadEmoticons();
    eng::Node* node = ChatBubble::showChat(table, "~!#0", seatAt(1280, 200));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getLocalZOrder(), ChatBubble::kZEmoticon);
    EXPECT_EQ(node->getPosition(), eng::Vec2(1280, 200));
    // The scale comes from the entry of emoScales at the emoticon's own index.
    EXPECT_FLOAT_EQ(node->getScale(), util_getConfig("emoScales").asValueVector()[0].asFloat());
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_EMOTICON), 1);
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    ASSERT_NE(sprite, nullptr);
    // The sprite gives out a frame object without its name, so the four expected frames are looked
    // up first and mapped back to names.
    std::map<eng::SpriteFrame*, std::string> names;
    for (int k = 0; k < 4; ++k) {
        const std::string name = "ico_emo1_" + std::to_string(k) + ".png";
        names[eng::SpriteFrameCache::getInstance()->findSpriteFrame(name)] = name;
    }
    std::set<std::string> shown;
    node->retain();
    // Looks at the sprite after each single frame for one second, so that no picture of the cycle
    // is skipped between two looks.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        auto found = names.find(sprite->getSpriteFrame());
        shown.insert(found == names.end() ? "another picture" : found->second);
    }
    // Equal sets mean that all four pictures were shown and no other. The order is not checked.
    EXPECT_EQ(shown, (std::set<std::string>{"ico_emo1_0.png", "ico_emo1_1.png", "ico_emo1_2.png",
                                            "ico_emo1_3.png"}));
    // 40 + 96 frames make 3.4 s; the eight below bring it to 3.6 s.
    frames(96);  // 3.4 s
    EXPECT_EQ(node->getParent(), table);
    frames(8);  // 3.6 s
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_EMOTICON), 1);
}

TEST_F(ChatBubbleTest, WithoutTheEmoticonAtlasTheStillPictureBobsForThreeSeconds) {
    // The still pictures, loaded under another list name, so the animated art counts as absent.
    const std::string list = std::string(VANTO_ASSETS_DIR) + "/@4x/emo.plist";
    // Loading by full path registers the list under that path, so asking for "emo.plist" still
    // says it is not loaded, and showChat falls back to the still picture.
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(list));
    ASSERT_FALSE(eng::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("emo.plist"));
    eng::Node* node = ChatBubble::showChat(table, "hi ~!#", seatAt(1280, 200));
    ASSERT_NE(node, nullptr);
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    ASSERT_NE(sprite, nullptr);
    // Index 0 shows ico_emo1.png: the picture names count from 1, the messages from 0.
    EXPECT_EQ(sprite->getSpriteFrame(),
              eng::SpriteFrameCache::getInstance()->findSpriteFrame("ico_emo1.png"));
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_EMOTICON), 1);
    node->retain();
    float highest = 0;
    for (int i = 0; i < 110; ++i) {  // 2.75 s
        frames(1);
        highest = std::max(highest, node->getPositionY());
        // The picture starts at the seat's height of 200 and must not dip below it; the 0.01
        // allows for float rounding.
        EXPECT_GE(node->getPositionY(), 200.0f - 0.01f);
    }
    // The height is sampled every 25 ms and may miss the exact top, hence the tolerance of half a
    // unit.
    EXPECT_NEAR(highest, 210.0f, 0.5f) << "bobs 10 units up";
    EXPECT_EQ(node->getParent(), table);
    frames(12);  // 3.05 s
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
}

TEST_F(ChatBubbleTest, EmoticonNumbersNoEmoticonHasShowNothing) {
    loadEmoticons();
    const size_t before = table->getChildrenCount();
    // 25 is one past the last emoticon, 24. The others are a negative number, one that overflows
    // while parsing, and the two ends of the int range.
    for (const char* text : {"~!#25", "~!#-1", "~!#99999999999999", "~!#2147483647", "~!#-2147483648"}) {
        // Cleared for each text, or the message logged for the previous one would satisfy the
        // check.
        eng::LogCapture::clear();
        EXPECT_EQ(ChatBubble::showChat(table, text, seatAt(300, 300)), nullptr) << text;
        EXPECT_TRUE(eng::LogCapture::contains("is not one of the")) << text;
    }
    // The settings lists bound the animated emoticons too.
    setList("emoFrameTime", numbers(3, 0.15f));
    // With three frame times the valid indexes are 0 to 2, so 2 is shown and 3 is refused although
    // its pictures are loaded.
    EXPECT_NE(ChatBubble::showChat(table, "~!#2", seatAt(300, 300)), nullptr);
    EXPECT_EQ(ChatBubble::showChat(table, "~!#3", seatAt(300, 300)), nullptr);
    setList("emoScales", eng::ValueVector());
    // An empty list leaves no valid index, not even 0.
    EXPECT_EQ(ChatBubble::showChat(table, "~!#0", seatAt(300, 300)), nullptr);
    // Of all these messages "~!#2" alone added a node and played the sound.
    EXPECT_EQ(table->getChildrenCount(), before + 1);
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_EMOTICON), 1);
}

TEST_F(ChatBubbleTest, MissingArtShowsNothingAndDamagedTextIsShownReplaced) {
    // No emoticon pictures at all: the still lookup fails.
    EXPECT_EQ(ChatBubble::showChat(table, "~!#4", seatAt(300, 300)), nullptr);
    // The sound must wait until a picture has been found.
    EXPECT_EQ(soundsPlayed(Constants::ASS_SND_EMOTICON), 0);

    eng::Node* node = ChatBubble::showChat(table, "ok\xff\xfe then", seatAt(300, 300));
    ASSERT_NE(node, nullptr);
    auto* label = dynamic_cast<eng::Label*>(node->getChildren()[1]);
    ASSERT_NE(label, nullptr);
    const std::string shown = label->getString();
    EXPECT_TRUE(utf8::is_valid(shown.begin(), shown.end()));
    EXPECT_NE(shown.find("\xEF\xBF\xBD"), std::string::npos) << "a replacement character";
    EXPECT_EQ(ChatBubble::showChat(table, nullptr, seatAt(300, 300)), nullptr);
    EXPECT_EQ(ChatBubble::showChat(nullptr, "hi", seatAt(300, 300)), nullptr);

    // Takes the bubble picture out of the shared cache, so from here on a text message has nothing
    // to be drawn on.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(
        util_getAssetName(Constants::ASS_ICO_TEXT_BUBBLE));
    EXPECT_EQ(ChatBubble::showChat(table, "hello", seatAt(300, 300)), nullptr) << "no bubble picture";
}

// The table scene's chat goes through its seats panel: the chair's screen seat, that seat's box.
class SeatsAtCorners : public ChairUI {
  public:
    static SeatsAtCorners* create() {
        return eng::createWith(new (std::nothrow) SeatsAtCorners(),
                               [](SeatsAtCorners* p) { return p->init(); });
    }
    // The table turned so that chair c sits at screen seat (c + 3) % 4.
    int cChair(int chair) override { return (chair + 3) % 4; }
    eng::Rect getChairBoundingBox(int seat) override {
        asked.push_back(seat);
        const eng::Vec2 corners[4] = {{1280, 200}, {2300, 700}, {1280, 1200}, {260, 700}};
        return eng::Rect(corners[seat].x - 80, corners[seat].y - 80, 160, 160);
    }
    // The seats whose box was asked for, in order. The test reads it to see which seat a chair
    // became and that a refused chair never got this far.
    std::vector<int> asked;
};

// The chair must be checked before it is converted. cChair would turn each of the bad chairs into
// a real seat: -1 gives 2, 4 and 1000 give 3, and -2147483647 gives 0, so the message would show
// over someone else.
TEST_F(ChatBubbleTest, AChairsMessageShowsOverItsSeatAndAChairOffTheTableShowsNothing) {
    SeatsAtCorners* panel = SeatsAtCorners::create();
    ASSERT_NE(panel, nullptr);
    table->addChild(panel);
    eng::Node* node = ChatBubble::showForChair(table, panel, "hello", 1);
    ASSERT_NE(node, nullptr);
    // Chair 1 is the local player's: (1 + 3) % 4 = 0, the seat at the bottom of the screen.
    EXPECT_EQ(panel->asked, std::vector<int>{0});
    EXPECT_EQ(node->getPosition(), eng::Vec2(1280, 200));
    for (int chair : {-1, 4, 1000, -2147483647}) {
        eng::LogCapture::clear();
        EXPECT_EQ(ChatBubble::showForChair(table, panel, "hello", chair), nullptr) << chair;
        EXPECT_TRUE(eng::LogCapture::contains("not a seat of this table")) << chair;
    }
    // Still the single request made for chair 1.
    EXPECT_EQ(panel->asked.size(), 1u);
    EXPECT_EQ(ChatBubble::showForChair(table, nullptr, "hello", 1), nullptr)
        << "the slot table shows no chat";
}
