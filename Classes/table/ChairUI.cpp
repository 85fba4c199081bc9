#include "ChairUI.h"

ChairUI::~ChairUI() {
    *_alive = false;
    for (int*& cards : seatCards) {
        deleteCardsMem(cards);
        cards = nullptr;
    }
    deleteCardsMem(publicCards);
    publicCards = nullptr;
}

void ChairUI::initEventHandle() {}
void ChairUI::onDestroy() {}
void ChairUI::setSit0(int chair) { sit0 = chair; }
void ChairUI::initFirstTime() {}
int ChairUI::setUid(int, unsigned) { return 0; }
int ChairUI::getChairByUid(unsigned) { return -1; }
int ChairUI::getUidByChair(int) { return -1; }
void ChairUI::playWin(int) {}
void ChairUI::validateAllSitStates() {}
void ChairUI::onTouchSit(eng::Ref*, eng::ui::Widget::TouchEventType) {}
void ChairUI::endTimeoutTurn(int) {}
void ChairUI::highlight(int, int*) {}
void ChairUI::highlightPCards(int*) {}
void ChairUI::setState(int, int) {}
void ChairUI::updateUserInfo(int, const char*, const char*) {}
void ChairUI::updateUserInfo(int, int64_t, int64_t) {}
void ChairUI::updateUserInfo(int, bool) {}
void ChairUI::updateCards(int, const int*, bool) {}
void ChairUI::updatePlayerAction(int, int) {}
void ChairUI::showPublicCards(int, int*) {}
void ChairUI::updatePotMoney(int64_t, bool) {}
void ChairUI::changeTurn(int seat) { changeTurn(seat, 15.0f, 1.0f); }
void ChairUI::changeTurn(int, float, float) {}
void ChairUI::fold(int) {}
void ChairUI::endGame(int) {}
void ChairUI::updateAllPlayerPos(int) {}
void ChairUI::updateJackpot(int64_t, bool) {}
eng::Rect ChairUI::getChairBoundingBox(int) { return eng::Rect(); }
int ChairUI::cChair(int chair) { return chair; }
int ChairUI::sChair(int seat) { return seat; }
void ChairUI::showMoneyEffect(int, int64_t, int) {}
void ChairUI::showBuyinDlg() {}
void ChairUI::shiftTop(float) {}
bool ChairUI::arrangeForSmallScreen() { return false; }
void ChairUI::closeBuyinDlg() {}
void ChairUI::createAvatar(const char*, unsigned, int, int, int) {}
void ChairUI::reloadAvatars() {}
eng::Node* ChairUI::createMoneyLabel(int64_t, float) { return nullptr; }
void ChairUI::updateRoomOwner(int seat) { ownerSeat = seat; }
void ChairUI::showParticle(int, const std::string&, const std::string&, float, float, bool, const eng::Color4F&,
                           const eng::Color4F&) {}
eng::Sprite* ChairUI::drawAvatar(eng::Texture2D*) { return nullptr; }

int* ChairUI::prepareCardsMem(unsigned count, int fill) {
    int* cards = new int[count + 1];
    cards[0] = static_cast<int>(count);
    for (unsigned i = 1; i <= count; ++i) cards[i] = fill;
    return cards;
}

void ChairUI::deleteCardsMem(int* cards) { delete[] cards; }
std::string ChairUI::getCardTextureName(int, bool, bool) { return {}; }
std::string ChairUI::getCardFoldTextureName(bool, bool) { return {}; }
void ChairUI::highlightCard(int, int, const eng::Color3B&) {}
int ChairUI::chipIndex(int64_t) { return 0; }
std::string ChairUI::chipPicture(int64_t) { return {}; }
std::string ChairUI::foldSlotName(int, int) const { return {}; }
void ChairUI::showOverallWonMoney(int, int64_t) {}
void ChairUI::showEffectJackpotWon(std::function<void()>, int, int64_t) {}
int ChairUI::seatCount() const { return MAX_SEATS; }
bool ChairUI::validSeat(int seat) const { return seat >= 0 && seat < seatCount(); }
eng::ui::Widget* ChairUI::seatWidget(const char*, int) const { return nullptr; }
eng::ui::Widget* ChairUI::layoutWidget(const char*) const { return nullptr; }
eng::Vec2 ChairUI::seatPointInPanel(int, const eng::Vec2&) const { return {}; }
eng::Vec2 ChairUI::nodeInPanel(eng::Node*, const eng::Vec2&) const { return {}; }

void animJackpotLight(eng::Node*) {}
