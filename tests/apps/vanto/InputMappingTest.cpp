/*
 * Checks the two translations between SDL input and the engine: a mouse position in the window to
 * a point in design units, and an SDL key code to a game key. Both are tables of cases run through
 * windowToDesign and keyFromSdl. The mouse cases build a view for each row, since the result
 * depends on its frame size, design size and policy; the key cases need no view.
 */
#include <gtest/gtest.h>

#include "InputMapping.h"
#include "scene/GLView.h"

using eng::EventKeyboard;
using eng::GLView;
using eng::ResolutionPolicy;
using eng::Size;
using eng::Vec2;

TEST(InputMappingTest, MouseToDesignUnderBothPolicies) {
    struct Case {
        const char* what;
        // The window is measured in mouse units and the frame in pixels; design is the size asked
        // for, before a fixed-height policy changes the visible width.
        Size window, frame, design;
        ResolutionPolicy policy;
        Vec2 mouse, expected;
    };
    // Under fixed height both axes use design height over frame height. For 1920x1080 that is 1440
    // / 1080 = 4/3, so (960, 540) gives x = 1280 and y = 1440 - 720 = 720. With the frame twice
    // the window, (480, 270) is first doubled to that same pixel.
    const Case cases[] = {
        // 1280x720 launches at 2560x1440: two design units a pixel, y turned up.
        {"exact fit, top left",
         {1280, 720},
         {1280, 720},
         {2560, 1440},
         ResolutionPolicy::EXACT_FIT,
         {0, 0},
         {0, 1440}},
        {"exact fit, bottom right",
         {1280, 720},
         {1280, 720},
         {2560, 1440},
         ResolutionPolicy::EXACT_FIT,
         {1280, 720},
         {2560, 0}},
        {"exact fit, window stretched wide",
         {2560, 720},
         {2560, 720},
         {2560, 1440},
         ResolutionPolicy::EXACT_FIT,
         {1280, 180},
         {1280, 1080}},
        // 1920x1080 launches at 1920x1440 fixed height: the visible width grows to 2560.
        {"fixed height, centre",
         {1920, 1080},
         {1920, 1080},
         {1920, 1440},
         ResolutionPolicy::FIXED_HEIGHT,
         {960, 540},
         {1280, 720}},
        {"fixed height, right edge",
         {1920, 1080},
         {1920, 1080},
         {1920, 1440},
         ResolutionPolicy::FIXED_HEIGHT,
         {1920, 0},
         {2560, 1440}},
        {"fixed height, window made narrower",
         {1080, 1080},
         {1080, 1080},
         {1920, 1440},
         ResolutionPolicy::FIXED_HEIGHT,
         {540, 270},
         {720, 1080}},
        // A high-density screen: the mouse moves in window points, the frame has twice the pixels.
        {"fixed height, frame twice the window",
         {960, 540},
         {1920, 1080},
         {1920, 1440},
         ResolutionPolicy::FIXED_HEIGHT,
         {480, 270},
         {1280, 720}},
    };
    for (const Case& c : cases) {
        GLView* view = GLView::create("t");
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        const Vec2 got = windowToDesign(c.mouse.x, c.mouse.y, c.window, *view);
        // A small tolerance, because a factor such as 4/3 has no exact floating-point value.
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
    }
}

TEST(InputMappingTest, KeysTheGameHandles) {
    using Key = EventKeyboard::KeyCode;
    struct Case {
        SDL_Keycode sdl;
        Key key;
    };
    // Several SDL keys may share one game key; those the game has no use for must give KEY_NONE.
    const Case cases[] = {
        {SDLK_ESCAPE, Key::KEY_BACK},    {SDLK_AC_BACK, Key::KEY_BACK},   {SDLK_RETURN, Key::KEY_ENTER},
        {SDLK_KP_ENTER, Key::KEY_ENTER}, {SDLK_SPACE, Key::KEY_SPACE},    {SDLK_MENU, Key::KEY_MENU},
        {SDLK_a, Key::KEY_NONE},         {SDLK_BACKSPACE, Key::KEY_NONE}, {SDLK_F1, Key::KEY_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(Key::KEY_BACK, Key::KEY_ESCAPE) << "the phone's back key and Escape are one key";
}
