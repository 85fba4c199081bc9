// The scroll list: where items go, how far a drag may pull, where a release leaves the content,
// the easing on the list's own tick, and what a tap on the list hides from nodes beneath it.
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "events/EventListenerTouchOneByOne.h"
#include "nodes/Sprite.h"
#include "ui/VScrollList.h"

namespace {

constexpr float kListX = 100;
constexpr float kListY = 100;
constexpr float kTick = 0.05f;

eng::Node* item(float w, float h) {
    eng::Node* n = eng::Node::create();
    n->setContentSize(eng::Size(w, h));
    return n;
}

}  // namespace

class VScrollListTest : public UiFixture {
  protected:
    VScrollList* makeList(SCROLL_TYPE type, eng::Size view, int items, eng::Size itemSize,
                          float spacing = 0) {
        VScrollList* list = VScrollList::create();
        list->initView(view, spacing, kTick, type, -1, -1, false);
        list->setPosition(kListX, kListY);
        layer->addChild(list);
        for (int i = 0; i < items; ++i) list->addAutoPosItem(item(itemSize.width, itemSize.height));
        return list;
    }
    static eng::Vec2 middle(VScrollList* list) {
        return eng::Vec2(kListX + list->getContentSize().width / 2,
                         kListY + list->getContentSize().height / 2);
    }
};

TEST_F(VScrollListTest, VerticalListShowsTheFirstItemAtTheTopAndReadsDownward) {
    VScrollList* list = makeList(SCROLL_VERTICAL, eng::Size(1000, 1000), 5, eng::Size(1000, 300), 10);
    EXPECT_FLOAT_EQ(list->getRealSize().height, 5 * 300 + 4 * 10);
    EXPECT_FLOAT_EQ(list->getTargetOffset().y, 1000 - 1540);
    seconds(1);
    const auto& items = list->getContainer()->getChildren();
    // The first item added sits at the top of the view, the others below it in order.
    EXPECT_FLOAT_EQ(items[0]->convertToWorldSpace(eng::Vec2(0, 300)).y, kListY + 1000);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_FLOAT_EQ(items[i - 1]->getPositionY() - items[i]->getPositionY(), 310) << i;
}

TEST_F(VScrollListTest, HorizontalListLaysItemsLeftToRightSpacingApart) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 300), 3, eng::Size(200, 300), 50);
    const auto& items = list->getContainer()->getChildren();
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 250);
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), 500);
    EXPECT_FLOAT_EQ(list->getRealSize().width, 700);
    EXPECT_FLOAT_EQ(list->getTargetOffset().x, 0);
}

TEST_F(VScrollListTest, ClearingThenAddingPlacesTheItemAtItsAnchorOffset) {
    VScrollList* list = makeList(SCROLL_VERTICAL, eng::Size(1000, 1000), 4, eng::Size(1000, 300));
    list->clearAllItems();
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(list->getRealSize().height, 0);
    eng::Node* n = item(100, 50);
    n->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    list->addAutoPosItem(n);
    EXPECT_EQ(n->getPosition(), eng::Vec2(50, 25));
    EXPECT_FLOAT_EQ(list->getTargetOffset().y, 1000 - 50);
}

// How far a held drag may pull, and where the content rests after a slow release.
struct DragCase {
    const char* name;
    SCROLL_TYPE type;
    int items;      // of 100 x 100, spacing 0
    float drag;     // along the list's axis
    float heldAt;   // the target while the finger is down
    float restsAt;  // the target after release
};

class VScrollListDragTest : public VScrollListTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(VScrollListDragTest, DragIsHeldWithinTheOverscrollAndReleaseReturnsToAnEnd) {
    const DragCase& c = GetParam();
    const bool vertical = c.type == SCROLL_VERTICAL;
    const eng::Size view = vertical ? eng::Size(100, 1000) : eng::Size(1000, 100);
    VScrollList* list = makeList(c.type, view, c.items, eng::Size(100, 100));
    const eng::Vec2 from = middle(list);
    const eng::Vec2 to = from + (vertical ? eng::Vec2(0, c.drag) : eng::Vec2(c.drag, 0));
    touches()->injectTouchBegan(1, from);
    // Slowly: 80 frames of 0.025 s, so the release throws less far than the finger went.
    for (int i = 1; i <= 80; ++i) {
        frames(1);
        touches()->injectTouchMoved(1, from + (to - from) * (static_cast<float>(i) / 80.0f));
    }
    const eng::Vec2 held = list->getTargetOffset();
    EXPECT_FLOAT_EQ(vertical ? held.y : held.x, c.heldAt);
    touches()->injectTouchEnded(1, to);
    EXPECT_FLOAT_EQ(vertical ? list->getTargetOffset().y : list->getTargetOffset().x, c.restsAt);
    seconds(3);
    EXPECT_FLOAT_EQ(vertical ? list->getCurrentOffset().y : list->getCurrentOffset().x, c.restsAt);
}

INSTANTIATE_TEST_SUITE_P(Cases, VScrollListDragTest,
                         ::testing::Values(
                             // 3000 long in a view of 1000: the ends are 0 and -2000.
                             DragCase{"longPastTheEnd", SCROLL_HORIZONTAL, 30, -3000, -2850, -2000},
                             DragCase{"longPastTheStart", SCROLL_HORIZONTAL, 30, 1000, 850, 0},
                             DragCase{"longWithin", SCROLL_HORIZONTAL, 30, -400, -400, -400},
                             DragCase{"verticalPastTheTop", SCROLL_VERTICAL, 30, -1000, -2850, -2000},
                             DragCase{"verticalPastTheBottom", SCROLL_VERTICAL, 30, 3000, 850, 0},
                             // Content far shorter than the view: the pull stays 850 beyond the resting place
                             // and the list goes back to the left, or the top.
                             DragCase{"shortRight", SCROLL_HORIZONTAL, 1, 2500, 1750, 0},
                             DragCase{"shortLeft", SCROLL_HORIZONTAL, 1, -2500, -850, 0},
                             DragCase{"shortVerticalUp", SCROLL_VERTICAL, 1, 2500, 1750, 900},
                             DragCase{"shortVerticalDown", SCROLL_VERTICAL, 1, -2500, -850, 900}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(VScrollListTest, QuickFlickThrowsFurtherThanTheFingerWent) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 100), 50, eng::Size(100, 100));
    const eng::Vec2 from = middle(list);
    touches()->injectTouchBegan(1, from);
    frames(2);  // 0.05 s: one tick of the list
    touches()->injectTouchMoved(1, from + eng::Vec2(-300, 0));
    touches()->injectTouchEnded(1, from + eng::Vec2(-300, 0));
    // 300 units in 0.05 s is 6000 units a second: four times the drag.
    EXPECT_NEAR(list->getTargetOffset().x, -1200, 1);
}

TEST_F(VScrollListTest, QuickFlickPastTheEndStopsAtTheEnd) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 100), 15, eng::Size(100, 100));
    const eng::Vec2 from = middle(list);
    touches()->injectTouchBegan(1, from);
    touches()->injectTouchMoved(1, from + eng::Vec2(-400, 0));
    touches()->injectTouchEnded(1, from + eng::Vec2(-400, 0));
    EXPECT_FLOAT_EQ(list->getTargetOffset().x, -500);
}

TEST_F(VScrollListTest, EachTickClosesAFifthOfTheWayAndSnapsWhenClose) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 100), 30, eng::Size(100, 100));
    const eng::Vec2 from = middle(list);
    touches()->injectTouchBegan(1, from);
    touches()->injectTouchMoved(1, from + eng::Vec2(-500, 0));
    list->updateView();
    EXPECT_FLOAT_EQ(list->getCurrentOffset().x, -100);
    list->updateView();
    EXPECT_FLOAT_EQ(list->getCurrentOffset().x, -180);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionX(), -180);
    int ticks = 2;
    while (list->getCurrentOffset().x != -500 && ticks < 100) {
        const float before = list->getCurrentOffset().x;
        list->updateView();
        ++ticks;
        if (std::fabs(-500 - before) > 2.0f) {
            EXPECT_NEAR(list->getCurrentOffset().x - before, (-500 - before) * 0.2f, 1e-3) << ticks;
        } else {
            EXPECT_FLOAT_EQ(list->getCurrentOffset().x, -500) << ticks;
        }
    }
    EXPECT_FLOAT_EQ(list->getCurrentOffset().x, -500);
    EXPECT_LT(ticks, 40);
}

TEST_F(VScrollListTest, TheListMovesOnlyOnItsOwnTick) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 100), 30, eng::Size(100, 100));
    const eng::Vec2 from = middle(list);
    touches()->injectTouchBegan(1, from);
    touches()->injectTouchMoved(1, from + eng::Vec2(-500, 0));
    // The list's first frame starts its tick; one tick is 0.05 s, two frames.
    frames(2);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionX(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionX(), -100);
    frames(1);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionX(), -100);
    frames(1);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionX(), -180);
}

TEST_F(VScrollListTest, ItemVisibilityFollowsTheTargetNotTheCurrentOffset) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 100), 30, eng::Size(100, 100));
    eng::Node* far = list->getContainer()->getChildren()[21];  // x 2100
    eng::Node* first = list->getContainer()->getChildren()[0];
    EXPECT_FALSE(list->checkItemVisible(far));
    EXPECT_TRUE(list->checkItemVisible(first));
    const eng::Vec2 from = middle(list);
    touches()->injectTouchBegan(1, from);
    touches()->injectTouchMoved(1, from + eng::Vec2(-1500, 0));
    EXPECT_FLOAT_EQ(list->getCurrentOffset().x, 0);
    EXPECT_TRUE(list->checkItemVisible(far));
    EXPECT_FALSE(list->checkItemVisible(first));
    EXPECT_FALSE(list->checkItemVisible(nullptr));
}

TEST_F(VScrollListTest, ATapReachesTheItemsButNotWhatLiesBeneathTheList) {
    int beneathEnded = 0;
    int itemEnded = 0;
    eng::Node* beneath = item(kW, kH);
    layer->addChild(beneath, -1);
    auto* low = eng::EventListenerTouchOneByOne::create();
    low->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    low->onTouchEnded = [&](eng::Touch*, eng::Event*) { ++beneathEnded; };
    touches()->addEventListenerWithSceneGraphPriority(low, beneath);

    VScrollList* list = makeList(SCROLL_VERTICAL, eng::Size(1000, 1000), 3, eng::Size(1000, 300));
    auto* onItem = eng::EventListenerTouchOneByOne::create();
    onItem->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    onItem->onTouchEnded = [&](eng::Touch*, eng::Event*) { ++itemEnded; };
    touches()->addEventListenerWithSceneGraphPriority(onItem, list->getContainer()->getChildren()[0]);
    frames(1);

    const eng::Vec2 p = middle(list);
    touches()->injectTouchBegan(1, p);
    touches()->injectTouchMoved(1, p + eng::Vec2(0, 79.9f));
    touches()->injectTouchEnded(1, p + eng::Vec2(0, 79.9f));
    EXPECT_EQ(itemEnded, 1);
    EXPECT_EQ(beneathEnded, 0);

    // A drag is no tap: what lies beneath sees its end.
    touches()->injectTouchBegan(2, p);
    touches()->injectTouchMoved(2, p + eng::Vec2(0, 80));
    touches()->injectTouchEnded(2, p + eng::Vec2(0, 80));
    EXPECT_EQ(beneathEnded, 1);
}

TEST_F(VScrollListTest, ATouchBesideTheListIsNotClaimed) {
    VScrollList* list = makeList(SCROLL_HORIZONTAL, eng::Size(1000, 100), 30, eng::Size(100, 100));
    const eng::Vec2 beside(kListX + 1200, kListY + 50);
    touches()->injectTouchBegan(1, beside);
    touches()->injectTouchMoved(1, beside + eng::Vec2(-500, 0));
    touches()->injectTouchEnded(1, beside + eng::Vec2(-500, 0));
    EXPECT_FLOAT_EQ(list->getTargetOffset().x, 0);
}

TEST_F(VScrollListTest, BadInputIsLoggedNotFollowed) {
    VScrollList* unset = VScrollList::create();
    unset->addAutoPosItem(item(10, 10));
    VScrollList* list = VScrollList::create();
    list->initView(eng::Size(100, 100), 0, 0.0f, SCROLL_VERTICAL, -1, -1, false);
    layer->addChild(list);
    list->addAutoPosItem(nullptr);
    frames(4);
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 0u);
    EXPECT_GT(list->getTick(), 0.0f);
    EXPECT_TRUE(eng::LogCapture::contains("VScrollList::addAutoPosItem"));
    EXPECT_TRUE(eng::LogCapture::contains("VScrollList::initView: tick"));
}

// Many items placed at once land exactly where adding them one by one puts them, on an empty list
// and after items already there.
struct BatchCase {
    const char* name;
    SCROLL_TYPE type;
    float spacing;
    int before;  // items added one by one first
    eng::Vec2 anchor;
    float scale;
};

class VScrollListBatchTest : public VScrollListTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(VScrollListBatchTest, PlacingManyAtOnceMatchesPlacingThemInTurn) {
    const BatchCase& c = GetParam();
    auto made = [&](int i) {
        eng::Node* n = item(100 + 10 * (i % 3), 50 + 20 * (i % 4));
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scale);
        return n;
    };
    VScrollList* single = makeList(c.type, eng::Size(500, 500), 0, eng::Size(), c.spacing);
    VScrollList* batch = makeList(c.type, eng::Size(500, 500), 0, eng::Size(), c.spacing);
    for (int i = 0; i < c.before; ++i) {
        single->addAutoPosItem(made(i));
        batch->addAutoPosItem(made(i));
    }
    std::vector<eng::Node*> rest;
    for (int i = c.before; i < 12; ++i) {
        single->addAutoPosItem(made(i));
        rest.push_back(made(i));
    }
    batch->addAutoPosItems(rest);
    const auto& a = single->getContainer()->getChildren();
    const auto& b = batch->getContainer()->getChildren();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i]->getPositionX(), b[i]->getPositionX()) << i;
        EXPECT_FLOAT_EQ(a[i]->getPositionY(), b[i]->getPositionY()) << i;
    }
    EXPECT_EQ(single->getRealSize(), batch->getRealSize());
    EXPECT_EQ(single->getTargetOffset(), batch->getTargetOffset());
    EXPECT_EQ(single->getCurrentOffset(), batch->getCurrentOffset());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VScrollListBatchTest,
    ::testing::Values(BatchCase{"verticalEmpty", SCROLL_VERTICAL, 10, 0, {0, 0}, 1},
                      BatchCase{"verticalAfterSome", SCROLL_VERTICAL, 10, 4, {0, 0}, 1},
                      BatchCase{"verticalAnchoredScaled", SCROLL_VERTICAL, 0, 0, {0.5f, 0.5f}, 1.5f},
                      BatchCase{"horizontalEmpty", SCROLL_HORIZONTAL, 25, 0, {0, 0}, 1},
                      BatchCase{"horizontalAfterSome", SCROLL_HORIZONTAL, 25, 5, {0.5f, 1}, 0.5f}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST_F(VScrollListTest, PlacingNothingOrNullsChangesNothing) {
    VScrollList* list = makeList(SCROLL_VERTICAL, eng::Size(500, 500), 2, eng::Size(500, 100));
    const eng::Vec2 top = list->getContainer()->getChildren()[0]->getPosition();
    list->addAutoPosItems({});
    list->addAutoPosItems({nullptr});
    EXPECT_EQ(list->getContainer()->getChildrenCount(), 2u);
    EXPECT_EQ(list->getContainer()->getChildren()[0]->getPosition(), top);
    EXPECT_TRUE(eng::LogCapture::contains("no item"));
}

// A long list draws the items that meet its window and the half window around it, and none
// further; scrolling brings the others in. An item without a size is always drawn.
TEST_F(VScrollListTest, OnlyItemsNearTheWindowAreDrawn) {
    seedFrame("row", 1000, 100);
    VScrollList* list = makeList(SCROLL_VERTICAL, eng::Size(1000, 400), 0, eng::Size());
    std::vector<eng::Node*> rows;
    for (int i = 0; i < 100; ++i) rows.push_back(eng::Sprite::createWithSpriteFrameName("row.png"));
    for (eng::Node* row : rows) row->setAnchorPoint(eng::Vec2::ZERO);
    eng::Node* holder = eng::Node::create();  // no size: its child may be anywhere
    eng::Sprite* held = eng::Sprite::createWithSpriteFrameName("row.png");
    holder->addChild(held);
    rows.push_back(holder);
    list->addAutoPosItems(rows);
    // Row i spans [9900 - 100 i, 10000 - 100 i] in the container; the window with its margins
    // spans [-200, 600] in the list, so [-y - 200, -y + 600] in a container at height y.
    auto expectNearRowsDrawn = [&](const char* when) {
        const float y = list->getContainer()->getPositionY();
        for (int i = 0; i < 100; ++i) {
            const float bottom = rows[i]->getPositionY(), top = bottom + 100;
            const bool near = top > -y - 200 && bottom < -y + 600;
            EXPECT_EQ(recorder.wasDrawn(rows[i]), near) << when << ": row " << i << ", container at " << y;
        }
        EXPECT_TRUE(recorder.wasDrawn(held)) << when;
    };
    seconds(0.5f);
    // The top of the content shows: rows 0-3 in the window, 4 and 5 in the half window below it.
    ASSERT_FLOAT_EQ(list->getContainer()->getPositionY(), 400 - 10000);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(recorder.wasDrawn(rows[i])) << i;
    EXPECT_FALSE(recorder.wasDrawn(rows[6]));
    expectNearRowsDrawn("at the top");

    // Slowly five thousand units down the content: it stays where the finger left it.
    drag(middle(list), middle(list) + eng::Vec2(0, 5000), 200);
    seconds(3);
    ASSERT_FLOAT_EQ(list->getContainer()->getPositionY(), 400 - 10000 + 5000);
    expectNearRowsDrawn("dragged");
}
