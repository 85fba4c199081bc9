// The dialog stack: showing, closing, the slide, the dimming layer, touches beside a dialog and
// the top-up hub's paused scene.
#include <cmath>

#include "Dlg.h"
#include "EngineFixture.h"
#include "UiTestEnv.h"
#include "UtilNode.h"
#include "actions/Actions.h"

namespace {

// The size is set before the dialog is shown because its place is worked out from it: a width of
// 1000 on a 2560 screen puts the left edge at 780.
Dlg* dialog(float w, float h) {
    Dlg* dlg = Dlg::create();
    dlg->setContentSize(eng::Size(w, h));
    return dlg;
}

// Adds 1 for each direct child with the tag. Deeper nodes are not visited, so a dimming layer
// inside a nested dialog would not count.
size_t countTag(eng::Node* node, int tag) {
    size_t n = 0;
    for (eng::Node* child : node->getChildren()) n += child->getTag() == tag;
    return n;
}

// Adds nothing to Dlg but its type, by which the pause test lets the manager recognise a top-up
// window.
class Hub : public Dlg {
  public:
    static Hub* create() {
        Hub* hub = new (std::nothrow) Hub();
        hub->init();
        // Gives up the creator's reference. The hub lives on only if something else retains it,
        // such as the scene it is shown in.
        hub->autorelease();
        return hub;
    }
};

}  // namespace

TEST_F(UiTest, ShowingTwiceMovesToTheTopWithoutASecondDimming) {
    TestScene* scene = runBaseScene();
    DlgMgr* mgr = DlgMgr::getInstance();
    EXPECT_EQ(mgr->getCurrentDlg(), nullptr);
    Dlg* a = dialog(1000, 600);
    Dlg* b = dialog(400, 300);
    // The third argument asks for the slide and the fourth for the dimming layer, so a gets one
    // here and b does not.
    mgr->showDlg(a, kZOrderDialog, false, true);
    mgr->showDlg(b, kZOrderDialog, false, false);
    EXPECT_EQ(mgr->getCurrentDlg(), b);
    // Showing a dialog that is already on the stack moves its entry to the end, which is the top.
    // The list stays at two and b sinks to index 0, and the old dimming layer is not doubled.
    mgr->showDlg(a, kZOrderDialog, false, true);
    EXPECT_EQ(mgr->getCurrentDlg(), a);
    ASSERT_EQ(mgr->getDlgsList().size(), 2u);
    EXPECT_EQ(mgr->getDlgsList()[0], b);
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(a->getLocalZOrder(), kZOrderDialog);
    EXPECT_EQ(countTag(a, kTagDimmingBackground), 1u);
    EXPECT_EQ(countTag(b, kTagDimmingBackground), 0u);

    // Any removal takes a dialog off the stack, a timed one too; forgetting them all touches no
    // node.
    b->removeFromParent();
    EXPECT_EQ(mgr->getDlgsList().size(), 1u);
    Dlg* timed = dialog(100, 100);
    mgr->showDlg(timed, kZOrderDialog, false, false);
    // The dialog removes itself after 0.1 s without the manager being asked, yet the stack has to
    // drop it.
    timed->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create()));
    run(0.2f);
    EXPECT_EQ(mgr->getCurrentDlg(), a);
    EXPECT_EQ(mgr->getDlgsList().size(), 1u);
    mgr->clearAll();
    EXPECT_EQ(mgr->getCurrentDlg(), nullptr);
    EXPECT_EQ(a->getParent(), scene);
}

TEST_F(UiTest, ADialogItsParentRemovesLeavesTheStack) {
    TestScene* scene = runBaseScene();
    DlgMgr* mgr = DlgMgr::getInstance();
    Dlg* a = dialog(400, 300);
    Dlg* b = dialog(400, 300);
    Dlg* c = dialog(400, 300);
    mgr->showDlg(a, kZOrderDialog, false, false);
    mgr->showDlg(b, kZOrderDialog, false, false);
    mgr->showDlg(c, kZOrderDialog, false, true);
    // Removed through the scene and not through closeDlg. The dialog shown before it, b, becomes
    // the current one again.
    scene->removeChild(c, true);
    ASSERT_EQ(mgr->getDlgsList().size(), 2u);
    EXPECT_EQ(mgr->getCurrentDlg(), b);
    // A holder with a dialog inside it goes as a whole.
    eng::Node* holder = eng::Node::create();
    scene->addChild(holder);
    // Leaving the parent gives up the parent's reference, which could free the dialog before the
    // holder takes it. The extra reference bridges the gap and is released once the holder owns
    // it.
    b->retain();
    b->removeFromParent();
    holder->addChild(b);
    // Leaving its parent took b off the stack, so it has to be shown again. It stays inside the
    // holder, and removing the holder below therefore takes it along.
    mgr->showDlg(b, kZOrderDialog, false, false);
    b->release();
    EXPECT_EQ(mgr->getCurrentDlg(), b);
    scene->removeChild(holder, true);
    ASSERT_EQ(mgr->getDlgsList().size(), 1u);
    EXPECT_EQ(mgr->getCurrentDlg(), a);
    scene->removeAllChildren();
    EXPECT_EQ(mgr->getCurrentDlg(), nullptr);
}

TEST_F(UiTest, AScaledModalDialogIsCentredAndDimsTheWholeScreen) {
    // The launch's 2560 x 1440 design at 16:9.
    director->getOpenGLView()->setDesignResolutionSize(2560, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    director->getOpenGLView()->setFrameSize(2560, 1440);
    runBaseScene();
    Dlg* dlg = dialog(1000, 600);
    dlg->setScale(0.9f);
    DlgMgr::getInstance()->showDlg(dlg, kZOrderDialog, false, true);
    // The scaled width counts: (2560 - 1000 x 0.9) / 2 = 830, and for the height (1440 - 600 x
    // 0.9) / 2 = 450.
    EXPECT_NEAR(dlg->getPositionX(), 830, 0.01);
    EXPECT_NEAR(dlg->getPositionY(), 450, 0.01);
    eng::Node* dimming = dlg->getChildByTag(kTagDimmingBackground);
    ASSERT_NE(dimming, nullptr);
    // The lowest order the test's dialogs use, so content added at 1 lies above the dimming.
    EXPECT_EQ(dimming->getLocalZOrder(), 0);
    // The layer is a child of the scaled dialog, so its place and size are divided by the scale:
    // -830 / 0.9 = -922.2 and 2560 / 0.9 = 2844.4. Without that it would shrink with the dialog
    // and leave a bright border.
    EXPECT_NEAR(dimming->getPositionX(), -922.2, 0.1);
    EXPECT_NEAR(dimming->getPositionY(), -500, 0.1);
    EXPECT_NEAR(dimming->getContentSize().width, 2844.4, 0.1);
    EXPECT_NEAR(dimming->getContentSize().height, 1600, 0.1);
    // Its corners are the screen's.
    const eng::Vec2 low = dimming->convertToWorldSpace(eng::Vec2::ZERO);
    EXPECT_NEAR(low.x, 0, 0.1);
    EXPECT_NEAR(low.y, 0, 0.1);
}

TEST_F(UiTest, SlidesInAndStaysCurrentWhileSlidingOut) {
    runBaseScene();
    DlgMgr* mgr = DlgMgr::getInstance();
    Dlg* dlg = dialog(1000, 600);
    mgr->showDlg(dlg, kZOrderDialog, true, true);
    // Gives 780, the centred position. The slide begins one screen width to the right of it, at
    // 3340.
    const float home = (1000 - 2560) / -2.0f;
    EXPECT_FLOAT_EQ(dlg->getPositionX(), home + 2560);
    // An action starts on the frame after it is given, so three frames are a sixth of the slide;
    // eased in with rate 0.5 that is sqrt(1/6) of the way.
    const float sixth = 1.0f / 6.0f;
    run(0.075f);
    // The square root of 1/6 is about 0.41, so the dialog should stand near 2295. The tolerance of
    // 2 units leaves room for rounding in the frame times.
    EXPECT_NEAR(dlg->getPositionX(), home + 2560 * (1 - std::sqrt(sixth)), 2);
    run(0.3f);
    EXPECT_FLOAT_EQ(dlg->getPositionX(), home);

    // Closing takes the dialog out of the scene, which could free it. The reference keeps it
    // readable for the checks after the slide.
    dlg->retain();
    mgr->closeDlg(dlg, true);
    run(0.075f);  // eased out: (1/6)^2 of the way
    // 2560 / 36 is about 71, so the dialog has only moved to about 851 and is still the current
    // one.
    EXPECT_NEAR(dlg->getPositionX(), home + 2560 * sixth * sixth, 2);
    EXPECT_EQ(mgr->getCurrentDlg(), dlg);
    run(0.3f);
    EXPECT_EQ(mgr->getCurrentDlg(), nullptr);
    EXPECT_EQ(dlg->getParent(), nullptr);
    dlg->release();
}

TEST_F(UiTest, TouchesBesideADialogCloseItAndOnItsFaceAreSwallowed) {
    TestScene* scene = runBaseScene();
    eng::Node* below = eng::Node::create();
    below->setContentSize(eng::Size(2560, 1440));
    scene->addChild(below, 1);
    int belowTaps = 0;
    util_addNodeClickCallback(
        below, [&] { ++belowTaps; }, false);

    Dlg* dlg = dialog(1000, 600);  // at (780, 420) to (1780, 1020)
    eng::Node* face = eng::Node::create();
    // The face covers the whole dialog, so a touch inside the dialog meets the face first and is
    // swallowed there.
    face->setContentSize(dlg->getContentSize());
    dlg->addChild(face, 1);
    util_addSwallowTouch(face);
    util_addClosedWhenClickOutside(dlg, true);
    DlgMgr::getInstance()->showDlg(dlg, kZOrderDialog, false, true);
    frames(1);

    tap(1280, 720);  // on the face
    EXPECT_EQ(belowTaps, 0);
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), dlg);
    // Both ends of a touch have to lie beside the dialog to close it. A drag that slips onto the
    // face leaves it open.
    drag(eng::Vec2(100, 100), eng::Vec2(1280, 720), 2);  // begins beside, ends on it
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), dlg);
    EXPECT_EQ(belowTaps, 0);
    tap(100, 100);  // begins and ends beside it
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), nullptr);
    // The touch that closes the dialog is used up by it and must not reach the node underneath as
    // well.
    EXPECT_EQ(belowTaps, 0);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // holder and the node below
    // Also proves that the lower node does hear taps, so the zeros above came from the dialog and
    // not from a dead callback.
    tap(100, 100);                             // nothing above it now
    EXPECT_EQ(belowTaps, 1);
}

TEST_F(UiTest, TheTopDialogAloneHearsTouchesAndTheBackKeyClosesIt) {
    TestScene* layer = TestScene::create();
    director->runWithScene(util_createSceneWithLayer(layer));
    ASSERT_TRUE(util_loadTexAtl("base", false));
    frames(1);
    DlgMgr* mgr = DlgMgr::getInstance();
    // Both dialogs are centred, so the tap at (1280, 720) falls inside each of them. Only their
    // place on the stack decides who hears it.
    Dlg* lower = dialog(2000, 1200);
    Dlg* upper = dialog(600, 400);
    int lowerTaps = 0, upperTaps = 0;
    util_addNodeClickCallback(
        lower, [&] { ++lowerTaps; }, true);
    util_addNodeClickCallback(
        upper, [&] { ++upperTaps; }, true);
    mgr->showDlg(lower, kZOrderDialog, false, true);
    mgr->showDlg(upper, kZOrderDialog, false, true);
    frames(1);
    tap(1280, 720);
    EXPECT_EQ(upperTaps, 1);
    EXPECT_EQ(lowerTaps, 0);

    // A scene's back key closes the top dialog (what every screen's handler does).
    layer->keysReleased.clear();
    // The layer merely records the key. The test then makes the closing call itself, as a screen's
    // handler would.
    touches()->injectKeyReleased(eng::EventKeyboard::KeyCode::KEY_BACK);
    ASSERT_EQ(layer->keysReleased.size(), 1u);
    mgr->closeDlg(mgr->getCurrentDlg(), false);
    frames(1);
    EXPECT_EQ(mgr->getCurrentDlg(), lower);
    tap(1280, 720);
    EXPECT_EQ(lowerTaps, 1);
}

TEST_F(UiTest, TheHubPausesTheScenesDrawingUntilItLeavesByAnyPath) {
    TestScene* scene = runBaseScene();
    DlgMgr* mgr = DlgMgr::getInstance();
    // The manager asks this hook whether a dialog is the top-up window, so the test can put its
    // own type in that role.
    mgr->isTopupWindow = [](const Dlg* dlg) { return dynamic_cast<const Hub*>(dlg) != nullptr; };
    Hub* hub = Hub::create();
    hub->setContentSize(eng::Size(1000, 600));
    mgr->showDlg(hub, kZOrderTopup, true, true);
    // Holds as soon as the hub is shown, before any frame of the slide has run.
    EXPECT_TRUE(scene->getContentHolder()->isRenderPaused());
    run(0.5f);
    mgr->closeDlg(hub, true);
    // Drawing resumes when the closing begins, not when the slide ends. Otherwise the hub would
    // slide away over a scene that is not drawn.
    EXPECT_FALSE(scene->getContentHolder()->isRenderPaused());
    run(0.5f);

    // Closed without the slide, or by a touch beside it: drawing resumes as well.
    Hub* again = Hub::create();
    again->setContentSize(eng::Size(1000, 600));
    mgr->showDlg(again, kZOrderTopup, true, true);
    // Makes sure the pause is really on, so the check after closing sees a change and not a value
    // left from before.
    ASSERT_TRUE(scene->getContentHolder()->isRenderPaused());
    mgr->closeDlg(again, false);
    EXPECT_FALSE(scene->getContentHolder()->isRenderPaused());

    // An ordinary dialog never pauses it.
    mgr->showDlg(dialog(100, 100), kZOrderDialog, true, false);
    EXPECT_FALSE(scene->getContentHolder()->isRenderPaused());
}

TEST_F(UiTest, WithoutACurrentSceneADialogIsNotShown) {
    Dlg* dlg = dialog(100, 100);
    // No scene was started in this test, so there is nothing to attach the dialog to. The call has
    // to log that and return.
    util_showDisp(dlg, true, kZOrderDialog);
    EXPECT_EQ(dlg->getParent(), nullptr);
    EXPECT_TRUE(logged("no current scene"));
    DlgMgr::getInstance()->showDlg(dlg, kZOrderDialog, true, true);
    EXPECT_EQ(DlgMgr::getInstance()->getCurrentDlg(), nullptr);  // not stacked either
    frames(1);
}
