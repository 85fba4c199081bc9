// The seats panel's buy-in dialog: made with the panel's set-up, kept for its whole life.
#include "BuyinDlg.h"
#include "ChairUI.h"
#include "base/Log.h"

void ChairUI::createBuyinDlg() {
    if (buyinDlg) return;
    buyinDlg = BuyinDlg::create();
    if (!buyinDlg) {
        eng::log("ChairUI: the buy-in dialog could not be made; sitting down asks nothing");
        return;
    }
    buyinDlg->retain();
}

void ChairUI::releaseBuyinDlg() {
    if (!buyinDlg) return;
    if (buyinDlg->getParent()) buyinDlg->removeFromParent();
    buyinDlg->release();
    buyinDlg = nullptr;
}

bool ChairUI::buyinDlgShown() const { return buyinDlg && buyinDlg->getParent(); }

void ChairUI::closeBuyinDlg() {
    if (buyinDlg && buyinDlg->getParent()) buyinDlg->removeFromParent();
}

void ChairUI::openBuyinDlg(int64_t minBuyIn, int64_t maxBuyIn, int chair, int64_t wallet) {
    eng::log("ChairUI: buy-in for chair %d (%lld..%lld, wallet %lld): the dialog cannot be shown yet", chair,
             static_cast<long long>(minBuyIn), static_cast<long long>(maxBuyIn), static_cast<long long>(wallet));
}

void ChairUI::sendBuyinRequest(int chair, int64_t amount) {
    eng::log("ChairUI: buy-in of %lld for chair %d cannot be sent yet", static_cast<long long>(amount), chair);
}
