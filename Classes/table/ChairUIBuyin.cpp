// The seats panel's buy-in dialog: made with the panel's set-up, kept for its whole life.
#include "BuyinDlg.h"
#include "ChairUI.h"
#include "base/Log.h"

// Makes the panel's buy-in dialog once, retains it for reuse and releases it with the panel;
// without a dialog, opening does nothing, while direct requests still go out.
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
    // Closed before the release, so no parent keeps showing it once the panel has let go.
    buyinDlg->close();
    buyinDlg->release();
    buyinDlg = nullptr;
}

bool ChairUI::buyinDlgShown() const {
    return buyinDlg && buyinDlg->getParent();
}

void ChairUI::closeBuyinDlg() {
    if (buyinDlg) buyinDlg->close();
}

void ChairUI::openBuyinDlg(int64_t minBuyIn, int64_t maxBuyIn, int chair, int64_t wallet) {
    if (!buyinDlg) return;
    buyinDlg->setInfo(minBuyIn, maxBuyIn, chair, wallet);
    buyinDlg->show();
}

void ChairUI::sendBuyinRequest(int chair, int64_t amount) {
    BuyinDlg::sendBuyin(chair, amount);
}
