#include "BuyinDlg.h"

#include <new>

#include "nodes/CreateWith.h"

BuyinDlg* BuyinDlg::create() {
    return eng::createWith(new (std::nothrow) BuyinDlg(), [](BuyinDlg* d) { return d->init(); });
}

bool BuyinDlg::init() { return Dlg::init(); }
