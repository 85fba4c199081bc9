/*
 * Builds the Mậu binh table scene and turns room events into calls on its seats panel and button
 * bar. onLoadScene creates and places the widgets and connects them by callbacks: the bar switches
 * arrangement mode on the panel, and the panel reports special hands, new arrangements and
 * reminders back to the bar. After that, startGame deals cards and timers to the seats, and
 * binhReady updates one seat at a time. Server chairs are converted with cChair before the panel
 * is addressed, and the game data is read afresh from the room's logic at each start.
 */
#include "BinhScene.h"

#include <new>

#include "BinhBar.h"
#include "BinhChair.h"
#include "BinhHelpBt.h"
#include "CGameConfig.h"
#include "CUserInfo.h"
#include "CardUtils.h"
#include "ClientBinh.h"
#include "ClientRoom.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "MenuQuitRoom.h"
#include "MessengerCombo.h"
#include "PlayerStates.h"
#include "TopStrip.h"
#include "UtilNode.h"
#include "UtilText.h"
#include "base/Log.h"
#include "nodes/CreateWith.h"
#include "ui/HeadbandMessage.h"

namespace {

constexpr float kHeadbandAlpha = 0.7f;
constexpr float kTopStripMargin = 30.0f;
constexpr float kPanelMargin = 30.0f;
constexpr float kPanelBottom = 50.0f;
const eng::Vec2 kHolderPoint(455, -250);  // from the panel's top-left, in its space

}  // namespace

// A chair beyond the reported states counts as out of the hand, so callers can pass any index.
int BinhScene::stateOf(const BinhData& d, int chair) {
    return chair >= 0 && chair < static_cast<int>(d.seatStates_count) ? d.seatStates[chair] : kBinhSeatOut;
}

BinhScene* BinhScene::create() {
    return eng::createWith(new (std::nothrow) BinhScene(), [](BinhScene* s) { return s->init(); });
}

// Registers the factory under the game's id, so the scene is built only when a table is requested.
void BinhScene::registerTable() {
    VantoScene::setTableFactory(kGameBinh, [] { return static_cast<VantoScene*>(BinhScene::create()); });
}

BinhScene::~BinhScene() {
    bar = nullptr;
    quitMenu = nullptr;
    help = nullptr;
}

BinhChair* BinhScene::getPanel() const {
    return dynamic_cast<BinhChair*>(seatsPanel);
}

// Without game logic the result is a zeroed structure with no seat states; stateOf then reports
// every chair as out and startGame deals to nobody.
BinhData BinhScene::gameData() {
    CLIENT::GameLogicBinh* logic = BinhChair::logic();
    return logic ? logic->getGameData() : BinhData(BinhData_init_zero);
}

void BinhScene::onLoadScene() {
    const eng::Size screen = util_getScreenSize();
    const float W = screen.width;
    const float H = screen.height;

    // The bar along the bottom, hidden with no button until a hand starts.
    bar = BinhBar::create();
    bar->setName(kNameBar);
    bar->setAnchorPoint(eng::Vec2(0, 0));
    bar->loadGUI(Constants::UI_G_BINH_BAR);
    addChild(bar, kZBar);
    // The bar is stretched to the screen's full width; the test avoids dividing by zero when its
    // layout gave no size.
    if (bar->getContentSize().width > 0) bar->setScale(W / bar->getContentSize().width);
    bar->setState(BinhBar::kStateNone);
    bar->setVisible(false);

    // The seats panel, as large as the screen allows above a small bottom margin.
    BinhChair* panel = BinhChair::create();
    panel->setName(kNamePanel);
    panel->loadGUI(Constants::UI_G_BINH_CHAIR);
    seatsPanel = panel;
    const float h0 = panel->getContentSize().height;
    addChild(panel, kZPanel);
    const float width = panel->getContentSize().width;
    // Width is fitted first and height second, so the second step can only shrink the panel
    // further. On a 1280 wide screen a 1500 wide panel gets the scale 1250 / 1500, about 0.83.
    if (width > W - kPanelMargin && width > 0) panel->setScale((W - kPanelMargin) / width);
    const float limit = static_cast<float>(static_cast<int>(H));
    if (h0 * panel->getScale() > limit && h0 > 0) panel->setScale(limit / h0);
    const float pw = width * panel->getScale();
    const float ph = h0 * panel->getScale();
    panel->setAnchorPoint(eng::Vec2(0, 0));
    // The panel is centred in the space above the bottom margin. On a 1280 by 720 screen a scaled
    // size of 1250 by 600 is placed at x 15 and y 85, which leaves 35 above it, so shiftTop
    // receives 5 after its margin of 30.
    panel->setPosition((W - pw) * 0.5f, (H - kPanelBottom - ph) * 0.5f + kPanelBottom);
    panel->shiftTop(H - panel->getPositionY() - ph - kTopStripMargin);

    // Panel, bar and scene wired together.
    BinhChair* chair = panel;
    bar->onOrderCard = [chair](bool on, int mode) { chair->enableOrderCard(on, mode); };
    panel->onBaoAvailability = [this](int available) {
        // Reports that arrive while no hand is running are dropped, so relabelling cards then does
        // not change the bar's buttons.
        if (!running || !bar) return;
        bar->setState(available == 1 ? BinhBar::kStateSpecial : BinhBar::kStateArranging);
    };
    panel->onArrangementChanged = [this](_CardGroup cards) {
        if (bar) bar->arrangement = cards;
    };
    panel->onRemind = [this] {
        if (bar) bar->remindBinh();
    };

    // Chat at the bottom-left corner, scaled like the panel; the help above it.
    float chatTop = 0;
    const float s = panel->getScale();
    if (MessengerCombo* chat = MessengerCombo::create()) {
        chat->setName(kNameChat);
        chat->setAnchorPoint(eng::Vec2(0, 0));
        chat->setPosition(0, 0);
        chat->setScale(s);
        addChild(chat, kZChat);
        chatTop = s * chat->getContentSize().height;
    }
    help = BinhHelpBt::create();
    if (help) {
        help->setName(kNameHelp);
        help->setAnchorPoint(eng::Vec2(0, 0));
        help->setPosition(0, chatTop + 10);
        help->setScale(s);
        addChild(help, kZHelp);
    }

    // The top strip: the quit menu at the left (no stand-up here), the top-up button at the right.
    quitMenu = addTopStrip(this, W, H, {kZTopStrip, 5, 0}, "binh").quitMenu;
    if (quitMenu) quitMenu->disableItem(kQuitMenuStandUp);
}

void BinhScene::handleUserJoinRoom(CUserInfo* user, int chair) {
    VantoScene::handleUserJoinRoom(user, chair);
    BinhChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel) return;
    // The base's holder and room-information label go over the table, left of the top seat.
    const float hp = panel->getContentSize().height;
    // The point is given from the panel's top-left, so its negative y is added to the height: a
    // panel 700 high gives (455, 450). Going through world space takes the panel's scale and
    // position into account.
    const eng::Vec2 at =
        convertToNodeSpace(panel->convertToWorldSpace(eng::Vec2(kHolderPoint.x, hp + kHolderPoint.y)));
    if (eng::Node* holder = getChildByTag(kTagHolder)) holder->setPosition(at);
    if (eng::Node* info = getChildByTag(kTagRoomInfo)) info->setPosition(at.x, at.y - 10);
    // Only the player's own arrival during a running hand shows the waiting message.
    if (room && room->getRoomState() == kRoomPlaying && chair == room->myChair) {
        HeadbandMessage* headband = HeadbandMessage::create();
        const eng::Value text = util_getConfig("wait4resultbinh", eng::Value("wait for result"));
        headband->show(text.asString().c_str(), 0, kHeadbandAlpha);
        waitHeadband = headband;
    }
}

// Deals to every chair that is in the hand. Only the player's own cards are read from the data;
// the other seats receive placeholder values.
void BinhScene::startGame(int seconds) {
    VantoScene::startGame(seconds);
    if (bar) bar->setVisible(true);
    CLIENT::CRoom* room = GlobalVar::room;
    BinhChair* panel = getPanel();
    if (!room || !panel) return;
    const int n = room->getMaxUser();
    const int me = room->myChair;
    const BinhData d = gameData();
    const int hidden = room->jackpotCountdown == 1 ? -2 : -1;
    // The chair is checked against the table size before the lookup, and an empty chair counts as
    // not playing.
    CRoomUser* mine = me < n ? room->getUserByChair(me) : nullptr;
    const bool playing = mine && mine->getUserStatus() == kSeatPlaying;
    if (playing) panel->startGame();
    const float t = static_cast<float>(seconds);
    for (int i = 0; i < n && i < BinhChair::kSeats; ++i) {
        const int state = stateOf(d, i);
        if (state == kBinhSeatOut || state == kBinhSeatLeft) continue;
        const int s = panel->cChair(i);
        int* cards = ChairUI::prepareCardsMem(BinhChair::kSlots, hidden);
        if (i == me && i < static_cast<int>(d.hands_count)) {
            const _CardGroup& hand = d.hands[i];
            const int count = CardUtils::countOf(hand);
            // The hand is taken whole or not at all: a wrong count or one invalid card leaves all
            // slots at the placeholder value and writes a log line.
            bool valid = count == BinhChair::kSlots;
            for (int k = 0; k < count && k < BinhChair::kSlots; ++k)
                valid = valid && CardUtils::isValidCard(hand.cards[k]);
            if (valid) {
                for (int k = 0; k < BinhChair::kSlots; ++k) cards[k + 1] = hand.cards[k];
            } else {
                eng::log("binh table: the dealt hand of chair %d (%d cards) is refused", i, count);
            }
        }
        panel->changeTurn(s, t - 1, (t - 1) / kDialSeconds);
        panel->updateBinhCards(s, cards, playing, false);
        ChairUI::deleteCardsMem(cards);
        if (!playing) panel->animateAICards(s);
        // This follows changeTurn because a seat that has already shown its hand must have the
        // timer just started for it ended again. The player's own timer is left running.
        if (state == kBinhSeatShown) {
            panel->updateBinhStatus(s, BinhChair::kStatusReady);
            if (i != me) panel->endTimeoutTurn(s);
        }
    }
}

void BinhScene::binhReady(int chair, bool ready) {
    BinhChair* panel = getPanel();
    CLIENT::CRoom* room = GlobalVar::room;
    if (!panel || !room) return;
    // The chair is checked before cChair converts it, so an index outside the table reaches
    // neither the labels nor the timers.
    if (chair < 0 || chair >= room->getMaxUser() || chair >= BinhChair::kSeats) {
        eng::log("binh table: a readiness of chair %d, outside the table, is refused", chair);
        return;
    }
    const int s = panel->cChair(chair);
    panel->updateBinhStatus(s, ready ? BinhChair::kStatusReady : BinhChair::kStatusClear);
    if (chair != room->myChair) panel->endTimeoutTurn(s);
    // A seat that takes back its readiness during a hand gets its card animation again, since
    // becoming ready had stopped the seat's swap action.
    if (running && !ready) panel->animateAICards(s);
}
