/*
 * Checks the view's arithmetic and state without the engine fixture. One part fits a design
 * resolution to a frame size, giving the scales and the visible area, and refits it when the frame
 * changes. Another treats scissor rectangles as a stack in which a push can only narrow the
 * current area. The context attributes are static, so the test that changes them has to put the
 * defaults back.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "scene/GLView.h"

namespace eng {
namespace {

// One row of the table: the frame, design size and policy going in, then the scales and visible
// size that must come out. The text in what is printed on failure to tell the rows apart.
struct PolicyCase {
    const char* what;
    Size frame, design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Size visible;
};

TEST(GLViewTest, DesignResolutionPolicies) {
    // Fixed height takes one scale from the heights and widens the design to fill the frame: 1080
    // / 1440 = 0.75, then 1920 / 0.75 = 2560. In the rounding row the scale is 1000 / 100 = 10,
    // and 1001 / 10 = 100.1 becomes 101. Exact fit scales each axis on its own and keeps the
    // design size.
    const PolicyCase cases[] = {
        {"fixed height, 16:9 phone",
         {1920, 1080},
         {1920, 1440},
         ResolutionPolicy::FIXED_HEIGHT,
         0.75f,
         0.75f,
         {2560, 1440}},
        {"fixed height, 4:3 tablet",
         {2048, 1536},
         {1920, 1440},
         ResolutionPolicy::FIXED_HEIGHT,
         1.0666667f,
         1.0666667f,
         {1920, 1440}},
        {"fixed height rounds the width up",
         {1001, 1000},
         {100, 100},
         ResolutionPolicy::FIXED_HEIGHT,
         10,
         10,
         {101, 100}},
        {"exact fit", {1920, 1080}, {1920, 1440}, ResolutionPolicy::EXACT_FIT, 1.0f, 0.75f, {1920, 1440}},
    };
    for (const PolicyCase& c : cases) {
        GLView* view = GLView::create("t");
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.what;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.what;
        EXPECT_EQ(view->getVisibleSize(), c.visible) << c.what;
        EXPECT_EQ(view->getVisibleOrigin(), Vec2(0, 0)) << c.what;
    }
}

TEST(GLViewTest, FrameChangeRefitsTheDesign) {
    GLView* view = GLView::create("t");
    view->setFrameSize(1920, 1080);
    view->setDesignResolutionSize(1920, 1440, ResolutionPolicy::FIXED_HEIGHT);
    view->setFrameSize(2400, 1080);  // a taller-aspect phone
    // The scale stays 1080 / 1440 = 0.75 and the visible width becomes 2400 / 0.75 = 3200, with no
    // second call to set the design resolution.
    EXPECT_EQ(view->getVisibleSize(), Size(3200, 1440));
}

TEST(GLViewTest, BadDesignResolutionIsRefused) {
    GLView* view = GLView::create("t");
    view->setFrameSize(800, 600);
    LogCapture::start();
    view->setDesignResolutionSize(0, 600, ResolutionPolicy::EXACT_FIT);
    view->setDesignResolutionSize(800, 600, ResolutionPolicy::UNKNOWN);
    LogCapture::stop();
    EXPECT_EQ(LogCapture::lines().size(), 2u);
    // The first refused call asked for EXACT_FIT, so reading UNKNOWN shows that a refused call
    // stores none of its arguments.
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(view->getVisibleSize(), Size(800, 600));  // the frame as it is
}

TEST(GLViewTest, ScissorPushIntersectsAndPopRestores) {
    GLView* view = GLView::create("t");
    EXPECT_FALSE(view->isScissorEnabled());
    view->pushScissor(Rect(0, 0, 100, 100));
    EXPECT_TRUE(view->isScissorEnabled());
    EXPECT_EQ(view->getScissorRect(), Rect(0, 0, 100, 100));
    view->pushScissor(Rect(50, 50, 100, 100));
    // The second rectangle spans 50 to 150 on both axes and the first ends at 100, so the overlap
    // is 50 by 50 starting at (50, 50).
    EXPECT_EQ(view->getScissorRect(), Rect(50, 50, 50, 50));
    view->popScissor();
    EXPECT_EQ(view->getScissorRect(), Rect(0, 0, 100, 100));
    view->popScissor();
    EXPECT_FALSE(view->isScissorEnabled());
    LogCapture::start();
    view->popScissor();  // unbalanced: logged, state unchanged
    LogCapture::stop();
    EXPECT_TRUE(LogCapture::contains("nothing to pop"));
    EXPECT_FALSE(view->isScissorEnabled());

    view->setScissorInPoints(1, 2, 3, 4);
    view->enableScissor();
    // The stack is empty at this point, so the rectangle read back can only come from the direct
    // setter.
    EXPECT_EQ(view->getScissorRect(), Rect(1, 2, 3, 4));
    view->disableScissor();
    EXPECT_FALSE(view->isScissorEnabled());
}

TEST(GLViewTest, ContextAttributesAreKept) {
    GLContextAttrs attrs;
    attrs.depthBits = 16;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 16);
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
    // The attributes are shared by the whole process, and tests that run later would otherwise see
    // the 16-bit depth.
    GLView::setGLContextAttrs(GLContextAttrs());
}

}  // namespace
}  // namespace eng
