/*
 * Checks how JSON layout files become widget trees, and what is reported when a file is wrong. The
 * reader finds a file, parses it into a description, keeps that description and builds new widgets
 * from it on each request. Some tests use prepared files such as table.json, others write their
 * own into a temporary folder or hand JSON text straight to the parser. Errors in a file's
 * structure give no tree at all, while a missing picture costs just that picture. Log lines and
 * error texts are compared because they are what leads a layout's editor to the mistake.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "WidgetFixture.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "resources/JsonFile.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/TextBMFont.h"

namespace eng::testing {
namespace {

using ui::Helper;
using ui::LayoutDescription;
using ui::LayoutReader;
using ui::Widget;

class LayoutReaderTest : public WidgetFixture {
  protected:
    // The reader is one shared instance, so a file parsed by one call is still cached for the next
    // one.
    LayoutReader* reader() { return LayoutReader::getInstance(); }
};

TEST_F(LayoutReaderTest, BuildsTheTreeWithNamesAndProperties) {
    Widget* root = reader()->widgetFromFile("table.json");  // found under ui/
    ASSERT_NE(root, nullptr);
    // The file's type names choose the class. The reader hands back a plain Widget, so the casts
    // here and below prove which class was built.
    auto* panel = dynamic_cast<ui::Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(1000, 600));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    // Counts direct children only. Widgets nested deeper, such as totalMoney1, are not among the
    // eight.
    EXPECT_EQ(root->getChildrenCount(), 8u);

    auto* pay = dynamic_cast<ui::Button*>(root->getChildByName("bt_pay"));
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->getTag(), 5);
    EXPECT_EQ(pay->getLocalZOrder(), 2);
    EXPECT_EQ(pay->getPosition(), Vec2(900, 60));
    EXPECT_EQ(pay->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(pay->getContentSize(), Size(200, 80));
    EXPECT_EQ(pay->getRendererNormal()->getSpriteFrameName(), "bt_green.png");
    EXPECT_TRUE(pay->hasPressedPicture());
    EXPECT_EQ(pay->getTitleText(), "AB");
    EXPECT_EQ(pay->getTitleRenderer()->getContentSize(), Size(46, 36));
    EXPECT_EQ(pay->getTitleColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(pay->isPressedActionEnabled());
    EXPECT_TRUE(pay->isTouchEnabled());

    auto* ava0 = dynamic_cast<ui::ImageView*>(root->getChildByName("avaNo0"));
    auto* ava1 = dynamic_cast<ui::ImageView*>(root->getChildByName("avaNo1"));
    ASSERT_TRUE(ava0 && ava1);
    EXPECT_TRUE(ava0->isTouchEnabled());
    EXPECT_EQ(ava0->getContentSize(), Size(96, 128));
    EXPECT_FALSE(ava1->isVisible());
    EXPECT_EQ(ava1->getOpacity(), 51);

    auto* box = dynamic_cast<ui::CheckBox*>(root->getChildByTag(11));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    // A box can be ticked and disabled at once: the tick comes from the file, not from a tap, so
    // the order in which the two are applied must not lose it.
    EXPECT_FALSE(box->isEnabled());

    auto* title = dynamic_cast<ui::Text*>(root->getChildByName("lblTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getContentSize(), Size(200, 40));
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(root->getChildren().front(), title);  // z -1 comes first

    auto* clip = dynamic_cast<ui::Layout*>(root->getChildByName("clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isClippingEnabled());
}

TEST_F(LayoutReaderTest, FindsNestedWidgetsByNameAndTag) {
    Widget* root = reader()->widgetFromFile("table.json");
    ASSERT_NE(root, nullptr);
    // getChildByName looks one level down. The Helper searches used below go through the whole
    // tree.
    EXPECT_EQ(root->getChildByName("totalMoney1"), nullptr);  // not a direct child

    char name[32];
    // Numbered widgets are looked up by a name put together at run time. "totalMoney1" takes 12
    // bytes with its closing zero, so it fits the buffer.
    snprintf(name, sizeof name, "%s%d", "totalMoney", 1);
    auto* money = dynamic_cast<ui::TextBMFont*>(Helper::seekWidgetByName(root, name));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getString(), "AB");
    EXPECT_EQ(money->getContentSize(), Size(46, 36));

    Node* card = Helper::seekNodeByName(root, "card1001");
    // The cast gives null both when nothing was found and when the node is of another class, so
    // the one assertion below covers both.
    auto* sprite = dynamic_cast<Sprite*>(card);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "card1001"), nullptr);  // a sprite is not a widget
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
    // The two axes have their own scales, so a mix-up of x and y would show. Both values are exact
    // in a float, which allows a plain comparison.
    EXPECT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_EQ(sprite->getScaleY(), 0.25f);
    EXPECT_EQ(sprite->getColor(), Color3B(166, 166, 166));

    // The search includes the node it starts from.
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    EXPECT_EQ(Helper::seekWidgetByName(root, "inner")->getParent()->getName(), "clip");
    EXPECT_EQ(Helper::seekWidgetByTag(root, 5)->getName(), "bt_pay");
    // An unknown name and a null starting node both give null, so a caller needs one check for
    // either case.
    EXPECT_EQ(Helper::seekWidgetByName(root, "nobody"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
}

TEST_F(LayoutReaderTest, AMissingFrameIsLoggedWithFileAndPathAndTheRestIsBuilt) {
    Widget* root = reader()->widgetFromFile("table.json");
    ASSERT_NE(root, nullptr);
    // The path counts children from 0, so /children/7 is the last of the eight. The message names
    // the file, the place and the frame, enough to find the entry without a debugger.
    EXPECT_TRUE(LogCapture::contains(
        "ui/table.json: /children/7/image: no sprite frame \"no_such_frame.png\" (is its atlas loaded?)"));
    auto* ghost = dynamic_cast<Sprite*>(root->getChildByName("ghost"));
    ASSERT_NE(ghost, nullptr);
    // The sprite is still in the tree, just without a picture, so code that looks it up by name
    // gets a node and not null.
    EXPECT_EQ(ghost->getSpriteFrame(), nullptr);
}

TEST_F(LayoutReaderTest, DrawsTheLayoutInItsOrderWithThePanelClip) {
    Widget* root = reader()->widgetFromFile("table.json");
    show(root);
    // The panel's colour first, then z -1, then arrival order with bt_pay (z 2) last. Hidden avaNo1,
    // the bare seat1 and clip nodes and the ghost sprite without a picture draw nothing; the check
    // box shows its box and its cross, the button its picture and its title.
    EXPECT_EQ(recorder().drawnNames(),
              (std::vector<std::string>{"root", "lblTitle", "avaNo0", "totalMoney1", "card1001", "chbx1",
                                        "chbx1", "inner", "bt_pay", "bt_pay"}));
    // World position is where the card ends up on the screen after its parents' positions are
    // added, not the position relative to its own parent.
    const RecordedDraw* card = recorder().findByName("card1001");
    EXPECT_EQ(card->record.worldPosition, Vec2(300, 300));
    // The clipped panel's picture is drawn with the panel's rectangle.
    bool sawClip = false;
    // The flag is needed because the check inside the loop never runs if no draw is clipped, and
    // the test would then pass without having compared anything.
    for (const RecordedDraw& d : recorder().getDraws())
        if (d.clipped) {
            EXPECT_EQ(d.clip, Rect(10, 10, 100, 100));
            sawClip = true;
        }
    EXPECT_TRUE(sawClip);
}

TEST_F(LayoutReaderTest, ABrokenFileGivesNullAndALogLineNamingFileAndPath) {
    EXPECT_EQ(reader()->widgetFromFile("broken_position.json"), nullptr);
    EXPECT_TRUE(
        LogCapture::contains("ui/broken_position.json: /children/3/position: expected array of 2 numbers"));
    // A failed file leaves nothing in the cache, so a later request is not answered from a
    // half-read layout.
    EXPECT_FALSE(reader()->isCached("broken_position.json"));

    // Cleared so that the next check can match only a line logged by the call below.
    LogCapture::clear();
    EXPECT_EQ(reader()->widgetFromFile("nowhere.json"), nullptr);
    EXPECT_TRUE(LogCapture::contains("nowhere.json: layout file not found"));
}

TEST_F(LayoutReaderTest, ReportsEveryKindOfMistakeWithItsPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row holds one mistake and the exact text expected for it. Mistakes in content give the
    // path of the value, with "/" for the root; mistakes in syntax give line and column, both
    // counted from 1. In the two-line example the stray brace follows two spaces, the six
    // characters of "name", a colon and a space, which makes it column 11. Values are not bent to
    // fit: 1.5 is no tag, 1 is no boolean, and 1e300 is refused because it is beyond the range of
    // a float.
    const Case cases[] = {
        {R"({"type": "Panel", "children": [{"type": "Buton"}]})",
         "/children/0/type: unknown widget type \"Buton\""},
        {R"({"name": "x"})", "/: missing key \"type\""},
        {R"([1, 2])", "/: expected an object"},
        {R"({"type": "Panel", "positon": [1, 2]})", "/positon: unknown key"},
        {R"({"type": "Panel", "text": "x"})", "/text: does not apply to Panel"},
        {R"({"type": "Node", "children": [{"type": "Sprite", "size": [1, 1]}]})",
         "/children/0/size: does not apply to Sprite"},
        {R"({"type": "Node", "position": [1]})", "/position: expected array of 2 numbers"},
        {R"({"type": "Node", "size": [-1, 5]})", "/size: expected a width and height of 0 or more"},
        {R"({"type": "Node", "scale": "big"})", "/scale: expected number or array of 2 numbers"},
        {R"({"type": "Node", "tag": 1.5})", "/tag: expected integer"},
        {R"({"type": "Node", "opacity": 300})", "/opacity: expected integer 0-255"},
        {R"({"type": "Node", "color": [255, 0]})", "/color: expected array of 3 integers 0-255"},
        {R"({"type": "Panel", "bgColor": [0, 0, 0, 256]})",
         "/bgColor: expected array of 3 or 4 integers 0-255"},
        {R"({"type": "Node", "visible": 1})", "/visible: expected true or false"},
        {R"({"type": "Node", "name": 7})", "/name: expected string"},
        {R"({"type": "Node", "children": {}})", "/children: expected array of widgets"},
        {R"({"type": "Node", "children": [3]})", "/children/0: expected an object"},
        {R"({"type": "Text", "alignment": "middle"})",
         "/alignment: expected \"left\", \"center\" or \"right\""},
        {R"({"type": "Button", "fontSize": 0})", "/fontSize: expected a size above 0"},
        {R"({"type": "Button", "capInsets": [1, 2, 3]})", "/capInsets: expected array of 4 numbers"},
        {R"({"type": "Node", "rotation": 1e300})", "/rotation: expected number"},
        {R"({"type": "Node", "z": 1, "z": 2})", "/z: duplicate key"},
        {R"({"type": "Sprite"})", "/type: the root must be a widget, not a Sprite"},
        {"{\"type\": \"Node\",\n  \"name\": }", "line 2, column 11: Invalid value."},
        {R"({"type": "Node"} extra)",
         "line 1, column 18: The document root must not be followed by other values."},
        {"", "line 1, column 1: The document is empty."},
    };
    for (const Case& c : cases) {
        // New for every case, so that an error text left by one row cannot satisfy the next.
        LayoutDescription layout;
        std::string error;
        EXPECT_FALSE(LayoutDescription::parse(c.json, &layout, &error)) << c.json;
        // The whole text is compared, not a part of it, so changing the wording of a message means
        // changing its row here.
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST_F(LayoutReaderTest, RunawayNestingIsRefused) {
    std::string json;
    // 100 nodes around one more make 101 levels, well past the limit of 64. Both loops must run
    // equally often: the JSON is then well formed and its depth is the one thing to refuse.
    for (int i = 0; i < 100; ++i) json += R"({"type": "Node", "children": [)";
    json += R"({"type": "Node"})";
    for (int i = 0; i < 100; ++i) json += "]}";
    LayoutDescription layout;
    std::string error;
    EXPECT_FALSE(LayoutDescription::parse(json, &layout, &error));
    EXPECT_NE(error.find("nesting deeper than 64 levels"), std::string::npos) << error;
}

TEST_F(LayoutReaderTest, OverLargeFileIsRefusedWithItsName) {
    TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the reader looks for it.
    std::ofstream(dir.path + "huge.json")
        << R"({"type": "Node", "name": ")" << std::string(JsonFile::kMaxBytes, 'x') << R"("})";
    FileUtils::getInstance()->addSearchPath(dir.path, true);
    EXPECT_EQ(reader()->widgetFromFile("huge.json"), nullptr);
    EXPECT_FALSE(reader()->isCached("huge.json"));
    // The text around the long name adds 28 bytes: 26 up to and including the opening quote, and 2
    // for the closing quote and brace. The name alone already fills the limit, so the file is 28
    // bytes over it.
    const std::string size = std::to_string(JsonFile::kMaxBytes + 28);
    EXPECT_TRUE(LogCapture::contains("huge.json: " + size + " bytes, more than the")) << size;
}

TEST_F(LayoutReaderTest, KeepsParsedFilesAndBuildsAFreshTreeEachTime) {
    TempDir dir;
    const std::string path = dir.path + "panel.json";
    // Replaces the file's whole content and closes it before returning, so the next read sees the
    // new text.
    auto write = [&](const char* text) { std::ofstream(path) << text; };
    write(R"({"type": "Panel", "name": "first", "size": [10, 10]})");
    FileUtils::getInstance()->addSearchPath(dir.path, true);

    // Parses and caches without building a widget. The name and size checked further down come
    // from this first version.
    EXPECT_TRUE(reader()->loadFile("panel.json"));
    EXPECT_TRUE(reader()->isCached("panel.json"));
    write(R"({"type": "Panel", "name": "second"})");  // not read again while cached

    Widget* a = reader()->widgetFromFile("panel.json");
    Widget* b = reader()->widgetFromFile("panel.json");
    ASSERT_TRUE(a && b);
    // Two separate trees from one cached description, so changing or removing one leaves the other
    // as it was.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getName(), "first");
    EXPECT_EQ(b->getContentSize(), Size(10, 10));
    // One load and two builds share a single entry.
    EXPECT_EQ(reader()->getCachedCount(), 1u);

    // Purging is what makes the reader go back to the disk, and only now does the second version
    // appear.
    reader()->purge();
    EXPECT_EQ(reader()->widgetFromFile("panel.json")->getName(), "second");
}

}  // namespace
}  // namespace eng::testing
