// The seats panel's buy-in dialog hook-up.
#include "ChairUI.h"
#include "base/Log.h"

void ChairUI::createBuyinDlg() {}
void ChairUI::releaseBuyinDlg() { buyinDlg = nullptr; }
bool ChairUI::buyinDlgShown() const { return false; }
void ChairUI::closeBuyinDlg() {}

void ChairUI::openBuyinDlg(int64_t minBuyIn, int64_t maxBuyIn, int chair, int64_t wallet) {
    eng::log("ChairUI: buy-in for chair %d (%lld..%lld, wallet %lld): no buy-in dialog in this build", chair,
             static_cast<long long>(minBuyIn), static_cast<long long>(maxBuyIn), static_cast<long long>(wallet));
}

void ChairUI::sendBuyinRequest(int chair, int64_t amount) {
    eng::log("ChairUI: buy-in of %lld for chair %d: no buy-in dialog in this build", static_cast<long long>(amount),
             chair);
}
