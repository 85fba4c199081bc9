/*
 * Shows, stacks and closes dialogs, and supplies the placing, dimming and touch helpers they use.
 * showDlg puts a dialog on top of the stack, lets util_showDisp centre it and attach it to the
 * current scene, then may slide it in from the right. Closing goes through the dialog's own
 * removal, which calls back into removeFromList, so the stack is corrected in one place. The stack
 * holds plain pointers and owns nothing; the scene tree keeps the dialogs alive.
 */
#include "DlgMgr.h"

#include <algorithm>

#include "BaseScene.h"
#include "Dlg.h"
#include "GlobalVar.h"
#include "UtilNode.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "scene/Director.h"

namespace {
// Black at 60 percent opacity, so 40 percent of the picture beneath still shows.
const eng::Color4F kDimming(0.0f, 0.0f, 0.0f, 0.6f);

eng::EventDispatcher* dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}
}  // namespace

DlgMgr* DlgMgr::getInstance() {
    // Created on first use and not deleted, so a dialog that leaves late during shutdown still
    // finds a valid manager.
    static DlgMgr* instance = new DlgMgr();
    return instance;
}

void DlgMgr::showDlg(Dlg* dlg, int z, bool animate, bool modal) {
    if (!dlg) return;
    // A dialog that already has a parent needs no current scene, because util_showDisp leaves it
    // where it is.
    if (!dlg->getParent() && !GlobalVar::curScene) {
        // Not shown, so not stacked either: the stack must never point at a dialog nobody holds.
        eng::log("DlgMgr: no current scene to show the dialog on");
        return;
    }
    // Showing a stacked dialog again moves it to the top instead of listing it twice. For the hub
    // this also resumes the scene's drawing, so the pause below has to come afterwards.
    removeFromList(dlg);
    _dlgs.push_back(dlg);
    util_showDisp(dlg, modal, z);
    if (!animate) return;
    if (GlobalVar::curScene && isHub(dlg)) GlobalVar::curScene->pauseRender();
    // The centred position set by util_showDisp is the slide's goal. With a screen 960 wide and a
    // goal of x = 120, the dialog starts at 1080, past the right edge.
    const eng::Vec2 target = dlg->getPosition();
    dlg->setPosition(target.x + util_getScreenSize().width, target.y);
    dlg->runAction(eng::EaseIn::create(eng::MoveTo::create(kSlideSeconds, target), kSlideEaseRate));
}

// Without animation the dialog is gone on return. With it, the dialog stays in the scene and on
// the stack until the slide ends, so getCurrentDlg can still return it meanwhile.
void DlgMgr::closeDlg(Dlg* dlg, bool animate) {
    if (!dlg) return;
    if (!animate) {
        dlg->removeFromParent();
        return;
    }
    // Resumed before the slide, so the scene's content is already drawn while the hub moves away.
    if (GlobalVar::curScene && isHub(dlg)) GlobalVar::curScene->resumeRender();
    const eng::Vec2 out(dlg->getPositionX() + util_getScreenSize().width, dlg->getPositionY());
    dlg->runAction(
        eng::Sequence::create(eng::EaseOut::create(eng::MoveTo::create(kSlideSeconds, out), kSlideEaseRate),
                              eng::CallFunc::create([dlg] { dlg->removeFromParent(); })));
}

Dlg* DlgMgr::getCurrentDlg() const {
    return _dlgs.empty() ? nullptr : _dlgs.back();
}

// Tells whether the dialog was on the stack. Dialogs that were not stacked, or were already
// removed, leave everything unchanged, the scene's drawing included.
bool DlgMgr::removeFromList(Dlg* dlg) {
    auto it = std::find(_dlgs.begin(), _dlgs.end(), dlg);
    if (it == _dlgs.end()) return false;
    _dlgs.erase(it);
    // However the hub leaves (a close without the slide, a touch beside it), the scene's
    // content is drawn again.
    if (GlobalVar::curScene && isHub(dlg)) GlobalVar::curScene->resumeRender();
    return true;
}

void util_showDisp(eng::Node* node, bool modal, int z) {
    if (!node) return;
    const float s = node->getScale();
    const eng::Size size = node->getContentSize();
    const eng::Size screen = util_getScreenSize();
    // Half of how far the scaled node exceeds the screen, negative when it is smaller. Size
    // 800x600 at scale 0.9 covers 720x540; on a 960x640 screen a is -120 and b is -50, which
    // places the node at (120, 50).
    const float a = (s * size.width - screen.width) / 2;
    const float b = (s * size.height - screen.height) / 2;
    node->setPosition(-a, -b);
    // The tag keeps a second showing from adding another layer of dimming, and the scale test
    // avoids dividing by zero below.
    if (modal && !node->getChildByTag(kTagDimmingBackground) && s != 0.0f) {
        eng::Node* dimming = util_drawModalBG(s);
        // The child's position is multiplied by the node's scale, hence the division: -120 / 0.9
        // is about -133.3, which scales back to -120 and cancels the node's offset of 120. The
        // dimming thus starts at the screen's corner.
        dimming->setPosition(a / s, b / s);
        node->addChild(dimming, 0, kTagDimmingBackground);
    }
    // An attached node keeps its parent and its present order; z is used only for a first
    // attachment.
    if (node->getParent()) return;
    if (!GlobalVar::curScene) {
        eng::log("util_showDisp: no current scene to show the dialog on");
        return;
    }
    GlobalVar::curScene->addChild(node, z);
}

// Enlarges the rectangle to undo the parent's scale: 960 / 0.9 is about 1066.7, drawn 960 wide
// again. The scale must not be zero.
eng::Node* util_drawModalBG(float scale) {
    const eng::Size screen = util_getScreenSize();
    return util_drawRect(eng::Rect(0, 0, screen.width / scale, screen.height / scale), kDimming);
}

// Touches on the node stop here, while those beside it pass on to whatever lies below. The
// listener keeps a plain pointer, so the node must live as long as the listener does.
void util_addSwallowTouch(eng::Node* node) {
    if (!node) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [node](eng::Touch* touch, eng::Event*) { return util_checkHit(touch, node); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// Unlike util_addSwallowTouch, this makes no hit test: touches outside the node's bounds are
// claimed too.
void util_claimEveryTouch(eng::Node* node) {
    if (!node) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void util_addClosedWhenClickOutside(eng::Node* node, bool cleanup) {
    if (!node) return;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims only touches that begin outside, so a drag that starts on the node and ends beside it
    // does not close it.
    listener->onTouchBegan = [node](eng::Touch* touch, eng::Event*) { return !util_checkHit(touch, node); };
    listener->onTouchEnded = [node, cleanup](eng::Touch* touch, eng::Event*) {
        // Tested again at release: a touch that began outside but ends on the node leaves it open.
        // The call is virtual, so a Dlg also leaves the dialog stack.
        if (!util_checkHit(touch, node)) node->removeFromParentAndCleanup(cleanup);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
