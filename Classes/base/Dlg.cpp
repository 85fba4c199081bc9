/*
 * Keeps a dialog's presence in the scene and its entry in DlgMgr's stack in step. Both removal
 * calls and the exit from the running tree take it off the stack before the node code runs. One
 * removal may reach removeFromList more than once, which does no harm because an absent dialog is
 * ignored.
 */
#include "Dlg.h"

#include <new>

#include "DlgMgr.h"
#include "nodes/CreateWith.h"

Dlg* Dlg::create() {
    // The nothrow form gives null when memory runs out, so createWith may be handed a null
    // pointer.
    return eng::createWith(new (std::nothrow) Dlg(), [](Dlg* dlg) { return dlg->init(); });
}

void Dlg::removeFromParent() {
    // Must come first: leaving the parent can release the last hold on this dialog, after which
    // "this" may no longer be used.
    DlgMgr::getInstance()->removeFromList(this);
    eng::Node::removeFromParent();
}

void Dlg::removeFromParentAndCleanup(bool cleanup) {
    DlgMgr::getInstance()->removeFromList(this);
    eng::Node::removeFromParentAndCleanup(cleanup);
}

void Dlg::onExit() {
    // Also covers a whole scene leaving the screen: its dialogs go off the stack with it.
    DlgMgr::getInstance()->removeFromList(this);
    eng::Node::onExit();
}
