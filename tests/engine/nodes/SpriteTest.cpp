/*
 * Checks how sprites, nine-slice sprites, batches and frame animations take their picture, size
 * and name from sprite frames or picture files. Nodes are put on screen with show(), and the tests
 * that look at drawing then search the recorder by node name, so the name has to be set before the
 * node is shown. The animation tests advance time in fixed steps through frames() and read the
 * current frame name back from the sprite.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "nodes/Animation.h"
#include "nodes/Scale9Sprite.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteBatchNode.h"
#include "resources/SpriteFrame.h"

namespace eng::testing {
namespace {

class SpriteTest : public WidgetFixture {
  protected:
    // Hands back the frame cache's own pointer without a retain. Two lookups of one name can
    // therefore be compared as pointers, which the reverse check in the last test relies on.
    SpriteFrame* frame(const char* name) { return SpriteFrameCache::getInstance()->findSpriteFrame(name); }
};

TEST_F(SpriteTest, AMissingFrameOrFileGivesNull) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such.png"), nullptr);
    // Checked before the Scale9Sprite call below, which uses the same name and could otherwise be
    // the source of the log line.
    EXPECT_TRUE(LogCapture::contains("no_such.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::create("no_such_file.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such.png"), nullptr);
}

TEST_F(SpriteTest, TakesSizeRectAndRotationFromItsFrame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("card_back.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(96, 128));  // untrimmed size
    // The trimmed rect is 90 by 120 while the content size stays 96 by 128, so layout does not
    // shift when a picture's transparent border is cut off.
    EXPECT_EQ(sprite->getTextureRect(), Rect(250, 0, 90, 120));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getSpriteFrameName(), "card_back.png");
    // The frame list's texture, named without loading it.
    EXPECT_NE(sprite->getTextureName().find("widgets.png"), std::string::npos);

    sprite->setSpriteFrame("timer_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    EXPECT_FALSE(sprite->isTextureRectRotated());
    sprite->setSpriteFrame("no_such.png");  // logged, picture kept
    EXPECT_EQ(sprite->getSpriteFrameName(), "timer_1.png");

    // The slider's fill: a shorter texture rect shows part of the picture.
    sprite->setTextureRect(Rect(340, 0, 12, 30));
    // The content size follows the new rect: the width drops from 30 to 12 and the height stays
    // 30.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 30));
}

TEST_F(SpriteTest, LoadsAPictureFileThroughTheTextureCache) {
    Sprite* sprite = Sprite::create("avatar.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 48));
    // A sprite made from a file has a texture but no sprite frame, so code that asks for the frame
    // must accept null here.
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    sprite->setName("avatar");
    sprite->setFlippedX(true);
    show(sprite);
    const RecordedDraw* draw = recorder().findByName("avatar");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->record.kind, DrawKind::Sprite);
    EXPECT_NE(draw->record.textureName.find("avatar.png"), std::string::npos);
}

TEST_F(SpriteTest, AnEmptySpriteDrawsNothing) {
    Sprite* sprite = Sprite::create();
    sprite->setName("empty");
    show(sprite);
    // The lookup is by name, so this null means something only because the name was set before
    // show().
    EXPECT_EQ(recorder().findByName("empty"), nullptr);
}

TEST_F(SpriteTest, NineSliceSpriteKeepsItsSizeAcrossPictures) {
    Scale9Sprite* s9 = Scale9Sprite::createWithSpriteFrameName("panel_bg.png", Rect(57, 57, 10, 57));
    ASSERT_NE(s9, nullptr);
    EXPECT_EQ(s9->getContentSize(), Size(300, 200));
    EXPECT_EQ(s9->getCapInsets(), Rect(57, 57, 10, 57));
    // Set before the picture changes, because the point is that an explicit size of 850 by 130
    // outlives the swap, while the original size below moves to the new picture's 200 by 80.
    s9->setPreferredSize(Size(850, 130));
    s9->setSpriteFrame(frame("bt_green.png"));
    EXPECT_EQ(s9->getContentSize(), Size(850, 130));
    EXPECT_EQ(s9->getOriginalSize(), Size(200, 80));
    s9->setName("s9");
    show(s9);
    const RecordedDraw* draw = recorder().findByName("s9");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->record.nodeType, "Scale9Sprite");
    EXPECT_EQ(draw->record.size, Size(850, 130));
}

TEST_F(SpriteTest, BatchKeepsItsTextureAndAMissingOneIsLogged) {
    SpriteBatchNode* batch = SpriteBatchNode::create("avatar.png", 29);
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getCapacity(), 29);
    batch->addChild(Sprite::createWithSpriteFrameName("timer_1.png"));
    EXPECT_EQ(batch->getChildrenCount(), 1u);

    SpriteBatchNode* bare = SpriteBatchNode::create("no_such_file.png");
    // Unlike Sprite::create, which gives null for a missing file, the batch node is still created
    // and only its texture is null.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_TRUE(LogCapture::contains("SpriteBatchNode: no texture"));
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelayAndLoops) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("card_back.png");
    show(sprite);
    Animation* animation = Animation::createWithSpriteFrames(
        {frame("timer_1.png"), frame("timer_2.png"), frame("timer_3.png")}, 0.1f, 2);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    // Three frames of 0.1 s played twice: 3 * 0.1 * 2 = 0.6 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);

    // Frame k shows during [0.1 k, 0.1 (k + 1)); checked in the middle of each unit (4 frames of
    // 0.025 s per unit; the first step counts no time).
    const char* expected[] = {"timer_1.png", "timer_2.png", "timer_3.png",
                              "timer_1.png", "timer_2.png", "timer_3.png"};
    // The first step adds nothing and the next two add 0.05 s, the middle of unit 0. Each further
    // 4 steps move on 0.1 s, to 0.15, 0.25 and so on, which keeps the checks away from the frame
    // boundaries where rounding could decide. After the loop 0.65 s have passed, beyond the 0.6 s
    // duration, so the action has ended and been removed.
    frames(3);
    for (int unit = 0; unit < 6; ++unit) {
        EXPECT_EQ(sprite->getSpriteFrameName(), expected[unit]) << "unit " << unit;
        frames(4);
    }
    EXPECT_EQ(sprite->getSpriteFrameName(), "timer_3.png");  // ends on the last one
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(SpriteTest, AnimateCanRestoreTheOriginalPictureWhenStopped) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("card_back.png");
    show(sprite);
    Animation* animation =
        Animation::createWithSpriteFrames({frame("timer_1.png"), frame("timer_2.png")}, 1.0f);
    animation->setRestoreOriginalFrame(true);
    animation->retain();  // kept across the frames below
    sprite->runAction(Animate::create(animation));
    // One step without time and one of 0.025 s, well inside the 1 s delay of the first frame, so
    // the animation is stopped midway rather than finished.
    frames(2);
    EXPECT_EQ(sprite->getSpriteFrameName(), "timer_1.png");
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getSpriteFrameName(), "card_back.png");

    Animate* reversed = Animate::create(animation)->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getAnimation()->getFrames().front(), frame("timer_2.png"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // Balances the retain above. It comes last because the animation is used again to build the
    // reversed action.
    animation->release();
}

}  // namespace
}  // namespace eng::testing
