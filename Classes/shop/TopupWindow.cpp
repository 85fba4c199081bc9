#include "TopupWindow.h"

#include <new>

#include "nodes/CreateWith.h"

TopupWindow* TopupWindow::create() {
    return eng::createWith(new (std::nothrow) TopupWindow(), [](TopupWindow* w) { return w->init(); });
}

TopupWindow::~TopupWindow() = default;

bool TopupWindow::init() { return Dlg::init(); }

void TopupWindow::switchMode(bool freeChip) { (void)freeChip; }

void TopupWindow::processTag(int tag, eng::Node* item) {
    (void)item;
    doTaskByTag(tag);
}

void TopupWindow::doTaskByTag(int tag) { (void)tag; }

void TopupWindow::showTopupCard(int cardType) { (void)cardType; }

void TopupWindow::showTopupSms(int smsType) { (void)smsType; }

void TopupWindow::update(float dt) { Dlg::update(dt); }
