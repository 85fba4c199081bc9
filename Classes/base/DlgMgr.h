#pragma once
// The stack of open dialogs, bottom first; its top is the dialog the back key closes. The stack
// does not own them: a dialog belongs to the node it is added to (normally the current scene).
#include <functional>
#include <vector>

#include "base/Color.h"

class Dlg;
namespace eng {
class Node;
}

constexpr int kTagDimmingBackground = 1001;
constexpr int kZOrderGameList = 10;
constexpr int kZOrderDialog = 100;
constexpr int kZOrderTopup = 999;
constexpr int kZOrderTerms = 1201;

class DlgMgr {
  public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kSlideEaseRate = 0.5f;

    static DlgMgr* getInstance();

    // Puts the dialog on top (once), centres it, dims beneath it when modal, adds it to the current
    // scene at z when it has no parent, and with animate slides it in from the right.
    void showDlg(Dlg* dlg, int z, bool animate, bool modal);
    // At once, or after sliding out to the right (it stays on the stack while it slides).
    void closeDlg(Dlg* dlg, bool animate);
    Dlg* getCurrentDlg() const;
    std::vector<Dlg*> getDlgsList() const { return _dlgs; }
    bool removeFromList(Dlg* dlg);
    // Forgets every dialog without touching a node: a replaced scene took its dialogs with it.
    void clearAll() { _dlgs.clear(); }

    // Whether a dialog is the shop's top-up hub, whose slide pauses the drawing of the scene's
    // content; filled in by the shop at start-up.
    std::function<bool(const Dlg*)> isTopupWindow;

  private:
    DlgMgr() = default;
    bool isHub(const Dlg* dlg) const { return isTopupWindow && isTopupWindow(dlg); }

    std::vector<Dlg*> _dlgs;
};

// Centres the node's scaled content on the screen, lays the dimming background under it when
// modal (once), and adds it to the current scene at z when it has no parent.
void util_showDisp(eng::Node* node, bool modal, int z);
// Black at alpha 0.6 over the visible screen, for a node of that scale.
eng::Node* util_drawModalBG(float scale);
// Touches on the node are claimed and go no further.
void util_addSwallowTouch(eng::Node* node);
// Every touch is claimed while the node is on screen: nothing beneath it reacts, and a touch beside
// it does not close it (the node's own buttons still hear theirs first).
void util_claimEveryTouch(eng::Node* node);
// Every touch beside the node is claimed; one that also ends beside it removes the node.
void util_addClosedWhenClickOutside(eng::Node* node, bool cleanup);
