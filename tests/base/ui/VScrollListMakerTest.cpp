// The scroll list that builds its items only as they come near its window: what opening builds,
// that it places, drags, throws, bounces and draws as the same list given every item at once,
// that a built item is kept, and what a bad maker or a mixed use gets.
#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "nodes/Sprite.h"
#include "ui/VScrollList.h"

namespace {

constexpr float kTick = 0.05f;

}  // namespace

class VScrollListMakerTest : public UiFixture {
  protected:
    VScrollList* makeList(const eng::Vec2& at, const eng::Size& view, float spacing = 0,
                          SCROLL_TYPE type = SCROLL_VERTICAL) {
        VScrollList* list = VScrollList::create();
        list->initView(view, spacing, kTick, type, -1, -1, false);
        list->setPosition(at);
        layer->addChild(list);
        return list;
    }
    // Sprites of the seeded frame "row.png", anchored and scaled alike; each call is noted.
    VScrollList::ItemMaker maker(const eng::Vec2& anchor = eng::Vec2::ZERO, float scale = 1.0f) {
        return [this, anchor, scale](size_t index) -> eng::Node* {
            asked.push_back(index);
            eng::Sprite* item = eng::Sprite::createWithSpriteFrameName("row.png");
            item->setAnchorPoint(anchor);
            item->setScale(scale);
            return item;
        };
    }
    static std::vector<size_t> built(VScrollList* list) {
        std::vector<size_t> out;
        for (size_t i = 0; i < list->getItemCount(); ++i)
            if (list->findItem(i)) out.push_back(i);
        return out;
    }
    static eng::Vec2 middle(VScrollList* list) {
        return list->convertToWorldSpace(
            eng::Vec2(list->getContentSize().width / 2, list->getContentSize().height / 2));
    }

    std::vector<size_t> asked;
};

TEST_F(VScrollListMakerTest, OpeningBuildsOnlyTheWindowAndItsMargin) {
    seedFrame("row", 1000, 100);
    VScrollList* list = makeList(eng::Vec2(100, 100), eng::Size(1000, 400));
    list->setItemMaker(1000, maker());
    // Rows 0-3 fill the window, 4 and 5 the half window below it; nothing is above the top.
    EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5}), built(list));
    EXPECT_EQ(6u, asked.size()) << "each item is asked for once";
    EXPECT_EQ(1000u, list->getItemCount());
    EXPECT_EQ(eng::Size(1000, 100000), list->getRealSize());
    EXPECT_FLOAT_EQ(400 - 100000, list->getTargetOffset().y);
    EXPECT_FLOAT_EQ(400 - 100000, list->getContainer()->getPositionY()) << "the top shows at once";
    // Asked for by index, an item far down is built where it belongs, once.
    eng::Node* far = list->getItem(500);
    ASSERT_NE(nullptr, far);
    EXPECT_EQ(eng::Vec2(0, 499 * 100), far->getPosition());
    EXPECT_EQ(far, list->getItem(500));
    EXPECT_EQ(7u, asked.size());
    EXPECT_EQ(nullptr, list->getItem(1000));
    frames(4);
    EXPECT_EQ(7u, asked.size()) << "frames at rest build nothing more";
}

// The same items given at once and built on demand, side by side, moved by the same fingers:
// each step leaves both at the same offsets, with the same items at the same places, drawn alike.
struct MakerCase {
    const char* name;
    float spacing;
    eng::Vec2 anchor;
    float scale;
};

class VScrollListMakerSameTest : public VScrollListMakerTest,
                                 public ::testing::WithParamInterface<MakerCase> {};

TEST_P(VScrollListMakerSameTest, PlacesScrollsThrowsAndBouncesAsTheListGivenEveryItem) {
    const MakerCase& c = GetParam();
    seedFrame("row", 1000, 100);
    constexpr size_t kItems = 60;
    VScrollList* given = makeList(eng::Vec2(100, 100), eng::Size(1000, 800), c.spacing);
    VScrollList* built = makeList(eng::Vec2(1300, 100), eng::Size(1000, 800), c.spacing);
    VScrollList::ItemMaker make = maker(c.anchor, c.scale);
    std::vector<eng::Node*> all;
    for (size_t i = 0; i < kItems; ++i) all.push_back(make(i));
    given->addAutoPosItems(all);
    built->setItemMaker(kItems, maker(c.anchor, c.scale));
    frames(3);  // the given list's container reaches the top on the first tick

    auto expectSame = [&](const char* when) {
        EXPECT_EQ(given->getRealSize(), built->getRealSize()) << when;
        EXPECT_EQ(given->getTargetOffset(), built->getTargetOffset()) << when;
        EXPECT_EQ(given->getCurrentOffset(), built->getCurrentOffset()) << when;
        for (size_t i = 0; i < kItems; ++i) {
            eng::Node* mine = built->findItem(i);
            const bool drawn = recorder.wasDrawn(all[i]);
            EXPECT_EQ(drawn, mine && recorder.wasDrawn(mine)) << when << ": item " << i;
            if (!mine) continue;
            EXPECT_FLOAT_EQ(all[i]->getPositionX(), mine->getPositionX()) << when << ": item " << i;
            EXPECT_FLOAT_EQ(all[i]->getPositionY(), mine->getPositionY()) << when << ": item " << i;
        }
    };
    expectSame("opened");
    struct Move {
        const char* name;
        float dy;
        int frames;  // held this long before the release: 0 throws
    };
    for (Move m :
         {Move{"slowly down", 1500, 60}, Move{"thrown down", 900, 0}, Move{"past the end", 20000, 40},
          Move{"thrown back", -1200, 0}, Move{"past the top", -20000, 40}}) {
        // One finger on each list.
        int finger = 1;
        for (VScrollList* list : {given, built}) {
            const eng::Vec2 from = middle(list) - eng::Vec2(0, 200);
            touches()->injectTouchBegan(finger, from);
            touches()->injectTouchMoved(finger++, from + eng::Vec2(0, m.dy));
        }
        frames(m.frames);
        expectSame(m.name);
        finger = 1;
        for (VScrollList* list : {given, built})
            touches()->injectTouchEnded(finger++, middle(list) - eng::Vec2(0, 200) + eng::Vec2(0, m.dy));
        seconds(3);
        expectSame(m.name);
    }
    // Every item of the built list, asked for, sits where the given list put it.
    for (size_t i = 0; i < kItems; ++i) {
        ASSERT_NE(nullptr, built->getItem(i));
        EXPECT_EQ(all[i]->getPosition(), built->getItem(i)->getPosition()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VScrollListMakerSameTest,
                         ::testing::Values(MakerCase{"plain", 0, {0, 0}, 1},
                                           MakerCase{"spaced", 30, {0, 0}, 1},
                                           MakerCase{"anchoredScaled", 10, {0.5f, 0.5f}, 0.75f},
                                           MakerCase{"anchoredTop", 0, {0, 1}, 1}),
                         [](const ::testing::TestParamInfo<MakerCase>& info) {
                             return std::string(info.param.name);
                         });

// Scrolled slowly a long way, the list builds what passes its window, keeps what it built, and
// draws only what is near the window.
TEST_F(VScrollListMakerTest, BuiltItemsAreKeptAndOnlyThoseNearTheWindowDrawn) {
    seedFrame("row", 1000, 100);
    VScrollList* list = makeList(eng::Vec2(100, 100), eng::Size(1000, 400));
    list->setItemMaker(1000, maker());
    eng::Node* top = list->findItem(0);
    drag(middle(list), middle(list) + eng::Vec2(0, 5000), 200);
    seconds(3);
    const float y = list->getContainer()->getPositionY();
    ASSERT_FLOAT_EQ(400 - 100000 + 5000, y);
    EXPECT_EQ(top, list->findItem(0)) << "the top item is kept";
    // Item i spans [99900 - 100 i, 100000 - 100 i] in the container; the window and its margins
    // [-y - 200, -y + 600].
    for (size_t i = 0; i < 1000; ++i) {
        const float bottom = 99900.0f - 100.0f * static_cast<float>(i), high = bottom + 100;
        const bool near = high > -y - 200 && bottom < -y + 600;
        eng::Node* item = list->findItem(i);
        EXPECT_EQ(near, item && recorder.wasDrawn(item)) << "item " << i;
        if (near) {
            EXPECT_NE(nullptr, item) << i;
        }
    }
    EXPECT_LT(built(list).size(), 80u) << "the items the window passed, and no more";
    EXPECT_EQ(built(list).size(), asked.size());
}

TEST_F(VScrollListMakerTest, BadMakersAndMixedUseAreLoggedNotFollowed) {
    seedFrame("row", 1000, 100);
    VScrollList* unset = VScrollList::create();
    unset->setItemMaker(3, maker());
    EXPECT_TRUE(eng::LogCapture::contains("setItemMaker: the list is not set up"));

    VScrollList* list = makeList(eng::Vec2(100, 100), eng::Size(1000, 400));
    list->setItemMaker(5, nullptr);
    EXPECT_EQ(0u, list->getItemCount());
    EXPECT_TRUE(eng::LogCapture::contains("no maker for 5 items"));
    list->setItemMaker(5, [](size_t) -> eng::Node* { return nullptr; });
    EXPECT_EQ(0u, list->getItemCount());
    EXPECT_TRUE(eng::LogCapture::contains("built no first item"));

    // A hole in the list: logged once, its neighbours shown.
    VScrollList::ItemMaker rows = maker();
    int holeAsked = 0;
    list->setItemMaker(20, [&rows, &holeAsked](size_t i) -> eng::Node* {
        if (i != 2) return rows(i);
        ++holeAsked;
        return nullptr;
    });
    frames(6);
    EXPECT_EQ(nullptr, list->findItem(2));
    EXPECT_NE(nullptr, list->findItem(3));
    EXPECT_EQ(1, holeAsked) << "a hole is asked for once";
    EXPECT_TRUE(eng::LogCapture::contains("built no item 2"));

    // The list builds its own items: none may be slipped in.
    const size_t children = list->getContainer()->getChildrenCount();
    list->addAutoPosItem(eng::Node::create());
    list->addItem(eng::Node::create(), eng::Vec2::ZERO);
    EXPECT_EQ(children, list->getContainer()->getChildrenCount());
    EXPECT_TRUE(eng::LogCapture::contains("the list builds its own items"));

    // Cleared, the maker is dropped: frames ask for nothing.
    list->clearAllItems();
    asked.clear();
    frames(4);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(0u, list->getItemCount());
    list->addAutoPosItem(eng::Node::create());
    EXPECT_EQ(1u, list->getItemCount()) << "a cleared list takes items again";

    // Across, every item is built at once, where addAutoPosItems puts it.
    VScrollList* across = makeList(eng::Vec2(100, 600), eng::Size(1000, 100), 20, SCROLL_HORIZONTAL);
    asked.clear();
    across->setItemMaker(30, maker());
    EXPECT_EQ(30u, asked.size());
    EXPECT_EQ(30u, across->getItemCount());
    EXPECT_FLOAT_EQ(29 * 1020, across->getItem(29)->getPositionX());
}
