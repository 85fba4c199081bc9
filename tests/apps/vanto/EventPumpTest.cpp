// The window's mouse, keys and window events as the game hears them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EventPump.h"
#include "ResetAll.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/EditBox.h"

using namespace eng;

namespace {

// Notes the moves to and from the background in the order they arrive, so a doubled or lost call
// shows up in the list.
class QuietApp : public Application {
  public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// SDL events are built by hand and passed straight to EventPump::handle, so no window is opened.
// Two listeners write what the game would hear into one list of strings, and the tests compare
// that list as a whole, order included.
class EventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A 1280x720 frame showing 2560x1440 design units.
        view = GLView::create("test");
        view->setFrameSize(1280, 720);
        view->setDesignResolutionSize(2560, 1440, ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(view);

        EventListenerTouchOneByOne* touches = EventListenerTouchOneByOne::create();
        // The began callback has to answer with a bool, which is why note() returns true; the
        // moved and ended callbacks drop that value.
        touches->onTouchBegan = [this](Touch* t, Event*) { return note("began", t); };
        touches->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        touches->onTouchCancelled = [this](Touch*, Event*) { heard.push_back("cancelled"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        EventListenerKeyboard* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode k, Event*) { noteKey("pressed", k); };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode k, Event*) { noteKey("released", k); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    void TearDown() override { testsupport::resetAll(); }

    // Writes the touch as "began 1280,720". The cast cuts fractions, which loses nothing here
    // because the tests use whole pixels at two units each.
    bool note(const char* what, Touch* t) {
        heard.push_back(std::string(what) + " " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                        std::to_string(static_cast<int>(t->getLocation().y)));
        return true;
    }
    // Writes the key as the number of its code, so an expected entry has to be built from the same
    // cast.
    void noteKey(const char* what, EventKeyboard::KeyCode k) {
        heard.push_back(std::string(what) + " " + std::to_string(static_cast<int>(k)));
    }

    // Coordinates are window pixels with y counted down from the top, as SDL reports them. The
    // event is zeroed first, so fields not set here read as 0.
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // A true repeat imitates the extra key-down events SDL sends while a key is held.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    GLView* view = nullptr;
    QuietApp app;
    // One list for touches and keys together, in order of arrival.
    std::vector<std::string> heard;
};

}  // namespace

// Each pixel is two design units and y is turned over: (640, 360) becomes 1280 and (720 - 360) * 2
// = 720, and (700, 300) becomes 1400,840. Events that must stay silent are mixed in, so an extra
// entry would break the comparison.
TEST_F(EventPumpTest, TheLeftButtonIsOneFingerInDesignUnits) {
    EventPump pump(nullptr, nullptr, view, app);
    pump.handle(motion(10, 10));  // hovering is no touch
    pump.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    pump.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    pump.handle(motion(700, 300));
    // Releasing the right button while the left is held must not end the touch; the ended entry
    // has to carry the position of the left release.
    pump.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 700, 300));
    pump.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1280, 0));
    pump.handle(motion(20, 20));
    pump.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20));  // no finger down: nothing

    // A press whose release the window never hears is cancelled when the focus goes.
    pump.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 720));
    pump.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // After the cancel the finger is gone, so this motion adds no moved entry.
    pump.handle(motion(30, 30));

    const std::vector<std::string> expected = {"began 1280,720", "moved 1400,840", "ended 2560,1440",
                                               "began 0,0", "cancelled"};
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(pump.quitRequested());
}

// The repeated key-down adds no second press, and the letter a, which maps to no game key, adds
// nothing at all.
TEST_F(EventPumpTest, EscapeIsTheBackKeyAndAHeldKeyIsOnePress) {
    EventPump pump(nullptr, nullptr, view, app);
    pump.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    pump.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    pump.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    pump.handle(key(SDL_KEYDOWN, SDLK_a));
    pump.handle(key(SDL_KEYUP, SDLK_a));
    const std::string back = std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK));
    const std::vector<std::string> expected = {"pressed " + back, "released " + back};
    EXPECT_EQ(heard, expected);
}

TEST_F(EventPumpTest, MinimisingIsTheBackgroundAndClosingIsQuit) {
    EventPump pump(nullptr, nullptr, view, app);
    pump.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    // A second minimise while already in the background must not call the application again.
    pump.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    pump.handle(window(SDL_WINDOWEVENT_RESTORED));
    pump.handle(window(SDL_WINDOWEVENT_RESTORED));  // restored from maximised: no foreground
    const std::vector<std::string> expected = {"background", "foreground"};
    EXPECT_EQ(app.calls, expected);

    // The quit event only shows in quitRequested(); the test reads the flag after handling it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.handle(quit);
    EXPECT_TRUE(pump.quitRequested());
}

// Typed text goes to the field being edited; backspace and return edit it and reach no game key.
TEST_F(EventPumpTest, TypingGoesToTheFieldBeingEdited) {
    EventPump pump(nullptr, nullptr, view, app);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "chào");
    pump.handle(text);  // no field: nothing
    ui::EditBox* box = ui::EditBox::create(Size(600, 100), "");
    // The box is put into no scene, so the test holds its own reference until the release at the
    // end.
    box->retain();
    ASSERT_TRUE(box->openKeyboard());
    pump.handle(text);
    // One backspace takes off one character, not one byte: "chào" becomes "chà", whose last letter
    // is two bytes in UTF-8. The text sent before the field was open was dropped, not kept for
    // later.
    pump.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    pump.handle(key(SDL_KEYUP, SDLK_BACKSPACE));
    EXPECT_EQ(box->getText(), "chà");
    pump.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    // The field has already closed on the key-down, yet this release must not reach the game
    // either, or heard would not be empty.
    pump.handle(key(SDL_KEYUP, SDLK_RETURN));
    EXPECT_FALSE(box->isEditing());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(heard.empty()) << heard.front();
    // Without a field, return is the game's again.
    pump.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    // Only the press was sent, so exactly one entry is expected.
    EXPECT_EQ(heard.size(), 1u);
    box->release();
}
