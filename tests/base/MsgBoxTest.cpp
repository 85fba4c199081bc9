// The message box's texts, buttons and answers, the headband and the toast.
#include <filesystem>

#include "BaseScene.h"
#include "Constants.h"
#include "MsgBox.h"
#include "UiTestEnv.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "nodes/Label.h"
#include "resources/UserDefault.h"
#include "ui/AutoFadeText.h"
#include "ui/Button.h"
#include "ui/HeadbandMessage.h"

namespace {

// Keeps the answers in the order they arrive, so comparing the vector checks both their number and
// their values: {true} is exactly one accept, {} means the callback never ran. The function from
// record() holds the address of this object, so the object must stay where it is for as long as a
// box can still call it.
struct Answers {
    std::vector<bool> got;
    std::function<void(bool)> record() {
        return [this](bool accepted) { got.push_back(accepted); };
    }
};

eng::ui::Button* button(MsgBox* box, int tag) {
    return box->getChildByTag<eng::ui::Button*>(tag);
}

// Where a child of the box lies on the screen.
eng::Vec2 onScreen(MsgBox* box, eng::Node* child) {
    // A child's position is given in the box's own space, and the box is scaled. Converting
    // through the box yields the point a tap must hit; the raw position would miss.
    return box->convertToWorldSpace(child->getPosition());
}

// Looks at direct children only and returns the first match in child order, or nullptr. The tests
// use it to ask whether something is still on the scene without touching a pointer whose node may
// already be gone.
template <typename T>
T* findOn(eng::Node* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(UiTest, AMessageBoxIsBuiltAsLaidOut) {
    setLanguage("en");
    TestScene* scene = runBaseScene();
    MsgBox* box = MsgBox::create();
    ASSERT_NE(box, nullptr);
    const eng::Size size = box->getContentSize();
    EXPECT_GT(size.width, 0);
    EXPECT_FLOAT_EQ(box->getScale(), Constants::CONST_SCALE_DLG);
    auto* title = box->getChildByTag<eng::Label*>(MsgBox::kTagTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Notice");
    EXPECT_EQ(title->getPosition(), eng::Vec2(size.width / 2, size.height - 30));
    EXPECT_EQ(title->getLocalZOrder(), 4);
    auto* content = box->getChildByTag<eng::Label*>(MsgBox::kTagContent);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getLocalZOrder(), 3);

    // With a delay of 0 the box is on the scene when show returns, so its parent, dimming and
    // place as current dialog are checked without running a frame.
    box->show("Two buttons", true, 0);
    EXPECT_EQ(box->getParent(), scene);
    EXPECT_EQ(box->getLocalZOrder(), MsgBox::kZOrder);
    EXPECT_NE(box->getChildByTag(kTagDimmingBackground), nullptr);
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), box);
    EXPECT_EQ(content->getString(), "Two buttons");
    EXPECT_EQ(button(box, MsgBox::kTagAccept)->getTitleText(), "OK");
    EXPECT_EQ(button(box, MsgBox::kTagClose)->getTitleText(), "Close");
    // The buttons are centred on the quarters of the panel: for a width of 800, close lies at x
    // 200 and accept at x 600.
    EXPECT_EQ(button(box, MsgBox::kTagAccept)->getPosition(), eng::Vec2(3 * size.width / 4, 115));
    EXPECT_EQ(button(box, MsgBox::kTagClose)->getPosition(), eng::Vec2(size.width / 4, 115));
    EXPECT_TRUE(button(box, MsgBox::kTagClose)->isVisible());

    box->setOffsetContent(0, 100);
    // The offset counts from the panel's centre, not from where the text was before.
    EXPECT_EQ(content->getPosition(), eng::Vec2(size.width / 2, size.height / 2 + 100));
    box->setTitleText("Other");
    EXPECT_EQ(title->getString(), "Other");
}

TEST_F(UiTest, TheButtonsTitlesFollowTheirKeys) {
    setLanguage("vn");
    runBaseScene();
    // The second row has a key with no text, and its title is the key itself. The column two says
    // whether the close button is expected beside the accept button.
    struct Case {
        std::string left, right;
        bool two;
        std::string acceptTitle;
    } cases[] = {
        {"", "accept", false, util_getText("accept")},
        {"", "no_text_for_this", false, "no_text_for_this"},
        {"close", "accept", true, util_getText("accept")},
    };
    for (const Case& c : cases) {
        MsgBox* box = MsgBox::create();
        box->show("Text", c.left, c.right);
        const float w = box->getContentSize().width;
        EXPECT_EQ(button(box, MsgBox::kTagAccept)->getTitleText(), c.acceptTitle);
        // A lone accept button moves to the middle: for a width of 800 it lies at 400 instead of
        // 600.
        EXPECT_EQ(button(box, MsgBox::kTagAccept)->getPositionX(), c.two ? 3 * w / 4 : w / 2);
        EXPECT_EQ(button(box, MsgBox::kTagClose)->isVisible(), c.two);
        if (c.two) {
            EXPECT_EQ(button(box, MsgBox::kTagClose)->getTitleText(), util_getText("close"));
        }
        box->removeFromParent();
    }
    // Picture buttons: empty titles, the frames as their pictures.
    MsgBox* box = MsgBox::create();
    // The cast gives the null pointer the type const char*, which settles which overload of show
    // is meant. With no left picture the close button is hidden and the accept button is centred,
    // as with text keys.
    box->show("Text", static_cast<const char*>(nullptr), "bt_confirm.png");
    EXPECT_EQ(button(box, MsgBox::kTagAccept)->getTitleText(), "");
    EXPECT_EQ(button(box, MsgBox::kTagAccept)->getPositionX(), box->getContentSize().width / 2);
    EXPECT_FALSE(button(box, MsgBox::kTagClose)->isVisible());
}

TEST_F(UiTest, AButtonAnswersOnceAndATouchBesideNever) {
    TestScene* scene = runBaseScene();
    eng::Node* below = eng::Node::create();
    // This node covers the whole 2560 by 1440 screen, so a touch that got past the box would raise
    // belowTaps wherever it landed.
    below->setContentSize(eng::Size(2560, 1440));
    scene->addChild(below, 1);
    int belowTaps = 0;
    util_addNodeClickCallback(
        below, [&] { ++belowTaps; }, false);

    struct Case {
        bool twoButtons;
        int pressed;  // tag, or -1 for a touch beside the box
        std::vector<bool> answers;
    } cases[] = {
        {true, MsgBox::kTagAccept, {true}},
        {true, MsgBox::kTagClose, {false}},
        {false, MsgBox::kTagAccept, {true}},
        {true, -1, {}},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, declared before the box whose callback points at it. By
        // the end of the pass the box has closed, so the recorder may go.
        Answers answers;
        MsgBox* box = MsgBox::create();
        box->callback = answers.record();
        box->show("Question?", c.twoButtons, 0);
        frames(1);
        // Dropping earlier sounds makes record 0 below the sound of this press.
        eng::AudioEngine::getInstance()->clearRecords();
        if (c.pressed >= 0) {
            // The point is worked out before the tap, because the tap closes the box.
            const eng::Vec2 at = onScreen(box, button(box, c.pressed));
            tap(at.x, at.y);
            ASSERT_FALSE(eng::AudioEngine::getInstance()->getRecords().empty());
            EXPECT_EQ(eng::AudioEngine::getInstance()->getRecords()[0].file, Constants::ASS_SND_CLICK);
        } else {
            tap(20, 20);
        }
        EXPECT_EQ(answers.got, c.answers) << "pressed " << c.pressed;
        // Holds for the touch beside the box too: by default that closes it, but the callback
        // isn't called, so "closed" and "answered" are different outcomes.
        EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), nullptr);
        frames(2);
    }
    EXPECT_EQ(belowTaps, 0);  // every touch was the box's
}

TEST_F(UiTest, ABoxThatMustBeAnsweredIgnoresTouchesBesideIt) {
    TestScene* scene = runBaseScene();
    eng::Node* below = eng::Node::create();
    below->setContentSize(eng::Size(2560, 1440));
    scene->addChild(below, 1);
    int belowTaps = 0;
    util_addNodeClickCallback(
        below, [&] { ++belowTaps; }, false);
    MsgBox* box = MsgBox::create();
    // Turns off the closing by an outside touch. Both taps below, one near the screen's corner and
    // one at its centre, must then leave the box as current dialog, unanswered, and still not
    // reach the node beneath.
    box->closeOnOutsideTouch = false;
    Answers answers;
    box->callback = answers.record();
    box->show("Answer me", false, 0);
    frames(1);
    tap(20, 20);
    tap(1280, 720);  // on its face
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), box);
    EXPECT_EQ(belowTaps, 0);
    EXPECT_TRUE(answers.got.empty());
}

TEST_F(UiTest, AnAnswerMayReplaceTheSceneOrOpenAnotherBox) {
    runBaseScene();
    MsgBox* first = MsgBox::create();
    MsgBox* second = nullptr;
    // Runs inside the tap on the first box, while that box is being answered. The second box must
    // still be the current dialog afterwards, so closing the first may not take down what its
    // callback opened.
    first->callback = [&](bool) {
        second = MsgBox::create();
        second->show("Second", false, 0);
    };
    first->show("First", false, 0);
    frames(1);
    const eng::Vec2 at = onScreen(first, button(first, MsgBox::kTagAccept));
    tap(at.x, at.y);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), second);

    bool replaced = false;
    // Clears the dialogs and replaces the scene while onAnswer of this same box is still running.
    // The frames that follow let the change of scene take effect.
    second->callback = [&](bool) {
        DlgMgr::getInstance()->clearAll();
        eng::Scene* next = eng::Scene::create();
        next->addChild(TestScene::create());
        director->replaceScene(next);
        replaced = true;
    };
    second->onAnswer(true);
    frames(3);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), nullptr);
}

TEST_F(UiTest, ADelayedBoxAppearsAfterItsDelay) {
    TestScene* scene = runBaseScene();
    MsgBox* box = MsgBox::create();
    box->show("Later", false, 2.0f);
    // The two runs straddle the delay of 2 seconds: at 1.9 the box isn't on the scene yet, at 2.1
    // it is, with the z-order and dimming of a box shown at once.
    run(1.9f);
    EXPECT_EQ(findOn<MsgBox>(scene), nullptr);
    run(0.2f);
    EXPECT_EQ(findOn<MsgBox>(scene), box);
    EXPECT_EQ(box->getLocalZOrder(), MsgBox::kZOrder);
    EXPECT_NE(box->getChildByTag(kTagDimmingBackground), nullptr);

    // The scene goes before the delay ends: nothing shows and nothing is left holding the box.
    MsgBox* never = MsgBox::create();
    never->show("Never", false, 5.0f);
    DlgMgr::getInstance()->clearAll();
    director->replaceScene(eng::Scene::create());
    // Six seconds carry the clock past the moment, at five, when the box would have appeared on
    // the scene that is gone.
    run(6.0f);
}

TEST_F(UiTest, WithoutACurrentSceneABoxIsLoggedNotShown) {
    // There is no runBaseScene here, which is the point of the test, so the atlas is loaded by
    // hand before the box is created.
    util_loadTexAtl("base", false);
    MsgBox* box = MsgBox::create();
    ASSERT_NE(box, nullptr);
    box->show("Nowhere", true, 0);
    box->show("Nowhere later", true, 1.0f);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(logged("Nowhere"));
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), nullptr);
}

TEST_F(UiTest, HeadbandsStayOrSlideAway) {
    TestScene* scene = runBaseScene();
    HeadbandMessage* stays = HeadbandMessage::create();
    // A time of 0 means the headband stays until hide() is called; the second one below has three
    // seconds and then slides away by itself.
    stays->show("Chờ ván sau", 0, 0.7f);
    HeadbandMessage* leaves = HeadbandMessage::create();
    leaves->show("Hint", 3.0f, 0.5f);
    EXPECT_EQ(stays->getParent(), scene);
    EXPECT_EQ(stays->getLocalZOrder(), HeadbandMessage::kZOrder);
    // The band is 100 high and touches the top edge: 1440 - 100 = 1340.
    EXPECT_EQ(stays->getPosition(), eng::Vec2(0, 1340));
    EXPECT_EQ(stays->getContentSize(), eng::Size(2560, 100));
    run(3.0f);  // still in place when its three seconds end
    EXPECT_NEAR(leaves->getPositionY(), 1340, 1);
    run(0.6f);
    EXPECT_EQ(findOn<HeadbandMessage>(scene), stays);  // the timed one is gone
    EXPECT_EQ(stays->getPositionY(), 1340);
    stays->hide();
    run(0.6f);
    // No headband of either kind is left, so this covers the timed one as well as the hidden one.
    EXPECT_EQ(findOn<HeadbandMessage>(scene), nullptr);
}

TEST_F(UiTest, ToastsHoldThenFade) {
    TestScene* scene = runBaseScene();
    // The rows fit a hold of one second less than the asked time, but at least half a second: 3.0
    // gives 2.0, 1.5 gives 0.5, and 0.2 is raised to 0.5.
    struct Case {
        float seconds, hold;
    } cases[] = {{3.0f, 2.0f}, {2.0f, 1.0f}, {1.5f, 0.5f}, {0.2f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AutoFadeText::holdSeconds(c.seconds), c.hold);
        AutoFadeText* toast = AutoFadeText::create();
        toast->show("Thùng phá sảnh", c.seconds);
        EXPECT_EQ(toast->getParent(), scene);
        EXPECT_EQ(toast->getLocalZOrder(), AutoFadeText::kZOrder);
        EXPECT_EQ(toast->getPosition(), eng::Vec2(1280, 720));
        EXPECT_GT(toast->getContentSize().width, 0);  // the result background
        // At the end of the hold the toast is still opaque; 0.3 seconds later it is fading, and
        // after 0.6 it has left the scene. From then on only findOn is asked, not the toast
        // pointer.
        run(c.hold);
        EXPECT_EQ(toast->getOpacity(), 255) << c.seconds;
        run(0.3f);
        EXPECT_LT(toast->getOpacity(), 255);
        run(0.3f);
        EXPECT_EQ(findOn<AutoFadeText>(scene), nullptr) << c.seconds;
    }
}

TEST_F(UiTest, ASettingsStoreThatCannotBeWrittenIsToldOnceOnTheScreen) {
    setLanguage("en");
    TestScene* scene = runBaseScene();
    BaseScene::warnIfProgressNotSaved();
    EXPECT_EQ(findOn<MsgBox>(scene), nullptr) << "nothing to tell while the store saves";
    // A directory where the store's file must go: every save fails.
    const std::string path = eng::UserDefault::getInstance()->getFilePath();
    // The path is read first, then the store is dropped, so the next getInstance() starts anew
    // with a directory in its file's place.
    eng::UserDefault::destroyInstance();
    std::filesystem::create_directories(path);
    eng::UserDefault::getInstance()->setIntegerForKey("k", 1);
    EXPECT_FALSE(eng::UserDefault::getInstance()->flush());
    BaseScene::warnIfProgressNotSaved();
    MsgBox* box = findOn<MsgBox>(scene);
    ASSERT_NE(box, nullptr);
    auto* content = box->getChildByTag<eng::Label*>(MsgBox::kTagContent);
    EXPECT_EQ(content->getString(), util_getText("progressNotSaved"));
    // A missing text comes back as its key, so the comparison above would pass even without a
    // translation. This line rules that out.
    EXPECT_NE(content->getString(), "progressNotSaved") << "the text exists";
    box->removeFromParent();
    // A second failed save must not bring a second box, even though the first has been removed.
    EXPECT_FALSE(eng::UserDefault::getInstance()->flush());
    BaseScene::warnIfProgressNotSaved();
    EXPECT_EQ(findOn<MsgBox>(scene), nullptr) << "told once";
    // The store is dropped before the directory is deleted, which frees the path for a proper file
    // again.
    eng::UserDefault::destroyInstance();
    std::filesystem::remove_all(path);
}
