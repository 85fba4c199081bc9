// Bots at the table: when they may join, the chips they bring, how long they
// wait for a game, and their emoticons.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "AutoChat.h"
#include "CAbstractGameLogic.h"
#include "CGameConfig.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "CommandIds.h"
#include "Exchange.h"
#include "Room.pb.h"

namespace SERVER {

namespace {

// lrand48() % range, where a range of 0 or less adds nothing.
int64_t _randBelow(int64_t range) {
    // The test keeps a zero range away from %, where it would be undefined.
    return range > 0 ? static_cast<int64_t>(lrand48()) % range : 0;
}

}  // namespace

bool CAbstractGameLogic::isBotChair(int chair) const {
    const CRoomUser* seat = room ? room->getUserByChair(chair) : nullptr;
    return seat && seat->isOccupied() && seat->user && seat->user->isBot();
}

int CAbstractGameLogic::getCurNumAutoBot() const {
    return room ? room->getNumAutoBot() : 0;
}

// Bots fill the table up to minAutoBot whoever is there. From there up to maxAutoBot one is added
// only while no real user is present, and then on 51 rolls of 100 (0..50).
int CAbstractGameLogic::canAddAutoBot() {
    if (!room || CGameConfig::getInstance()->botGate >= param.id || !room->getAllowBots()) return 0;
    const int bots = getCurNumAutoBot();
    if (bots >= param.maxAutoBot) return 0;
    if (room->getNumRealUser() > 0 && bots >= param.minAutoBot) return 0;
    if (!room->hasFreeSeat()) return 0;
    if (bots < param.minAutoBot) return 1;
    return lrand48() % 100 < 51 ? 1 : 0;
}

void CAbstractGameLogic::addAutoBot() {
    CUserInfo* bot = CGameServer::createAutoBot(room->getGameSvrId());
    if (!bot) return;
    // A bot the room refuses belongs to nobody, so it is released here.
    if (room->handleUserJoinRoom(bot, -1) < 0) CGameServer::releaseBot(bot);
}

// Fixed buy-in, lmin 1000, lmax 0, minBuy 200: cap is 5000 and the wallet falls in 1000..4999.
// With minBuy 100, maxBuy 1000 and lmin 50, 40 rolls in 100 give 100..549 and the rest give 500.
// With maxBuy 150 instead, 75 is below minBuy, so the rest give 100 + 25 = 125.
int64_t CAbstractGameLogic::makeBotWallet() const {
    const int64_t minBuy = room->getMinBuyIn();
    const int64_t maxBuy = room->getMaxBuyIn();
    const int64_t lmin = param.minMoneyReq;
    const int64_t lmax = param.maxMoneyReq;
    const int64_t base = std::max(lmin, minBuy);
    if (minBuy == maxBuy) {
        int64_t cap = lmax > 0 ? lmax : 5 * lmin;
        if (cap < minBuy) cap = 5 * minBuy;
        return base + _randBelow(cap - lmin);
    }
    if (lrand48() % 100 < 40) return base + _randBelow((maxBuy - minBuy) / 2);
    return maxBuy / 2 < minBuy ? base + (maxBuy - minBuy) / 2 : maxBuy / 2;
}

void CAbstractGameLogic::tickBotPatience() {
    if (room->getRoomState() != kRoomOpen || startCountdown > 0) return;
    // A bot gives up on a table that never starts.
    for (int c = 0; c < room->getMaxUser(); ++c) {
        const CRoomUser* seat = room->getUserByChair(c);
        CUserInfo* bot = seat->user;
        if (!seat->isOccupied() || !bot || !bot->isBot()) continue;
        // The old value is compared: a patience of 3 goes to 2, then 1, and the third call sends
        // the bot away. The bot is not touched after leaving.
        if (bot->botPatience-- <= 1) room->handleUserLeftRoom(bot);
    }
}

void CAbstractGameLogic::doAutoChat(int chair, int kind) {
    if (chair < 0) {
        std::vector<int> botChairs;
        for (int c = 0; c < room->getMaxUser(); ++c) {
            const CRoomUser* seat = room->getUserByChair(c);
            if (seat->isOccupied() && seat->user && seat->user->isBot()) botChairs.push_back(c);
        }
        // Without a bot there is nobody to speak, and the modulo below would divide by zero.
        if (botChairs.empty()) return;
        chair = botChairs[static_cast<size_t>(lrand48()) % botChairs.size()];
    }
    CommandChatRoom chat = CommandChatRoom_init_zero;
    chat.cmdId = kCmdChatRoom;
    chat.chair = chair;
    const std::string text = AutoChat::autoEmo(kind);
    CUserInfo::copyToStruct(text, chat.text, sizeof(chat.text));
    sendRoomMsg(&chat, CommandChatRoom_fields, CmdBuf::ChatRoom);
}

void CAbstractGameLogic::rndAutoEmo(int chair, int kind, int delay) {
    // A failed roll leaves an emoticon that is already pending untouched.
    if (lrand48() % 100 < AutoChat::getEmoChance(kind)) setAutoChat(chair, kind, delay + 3);
}

// There is one pending emoticon per table, so a new one replaces the chair, kind and countdown
// together.
void CAbstractGameLogic::setAutoChat(int chair, int kind, int countdown) {
    autoChatChair = chair;
    autoChatKind = kind;
    autoChatCountdown = countdown;
}

void CAbstractGameLogic::rndAutoReplyEmo() {
    if (lrand48() % 100 < 20) setAutoChat(-1, static_cast<int>(lrand48() % AutoChat::kKindCount), 3);
}

}  // namespace SERVER
