#include "BinhHelpBt.h"

#include <new>

#include "nodes/CreateWith.h"

namespace {
// Rows 0, 3, 5 and 8 take the Mậu binh wording; the others keep the poker help's keys.
const char* const kRowKeys[BinhHelpBt::kBinhRows] = {
    "groupHighCardHK", "groupPair",      "groupTwoPairs",  "groupThreeKindsHK", "groupStraight",
    "groupFlushHK",    "groupFullHouse", "groupFourKinds", "groupRoyalFlush",
};
}  // namespace

BinhHelpBt* BinhHelpBt::create() {
    return eng::createWith(new (std::nothrow) BinhHelpBt(), [](BinhHelpBt* help) { return help->init(); });
}

bool BinhHelpBt::init() {
    if (!PokerHelp::init()) return false;
    rowCount = kBinhRows;
    for (int i = 0; i < kBinhRows && i < static_cast<int>(rowNames.size()); ++i) rowNames[i] = kRowKeys[i];
    return true;
}
