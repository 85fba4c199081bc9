/*
 * Runs one room of the server for a test and records all that the server sends through the client
 * seam. SetUp hooks GameMsgHandle, openRoom prepares a free room and its referee, and the first
 * successful seat opens the room with that referee. After that, requests and ticks go straight to
 * the room, and the hooks file the resulting messages in sends and sent for the test to read. The
 * opened flag tells who owns the referee: the harness until the room opens, the room afterwards.
 */
#include "RoomHarness.h"

#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

#include "CGameConfig.h"
#include "CGameServer.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "GameMsgHandle.h"
#include "MTRand.h"
#include "Room.pb.h"

namespace {

constexpr int32_t kPlenty = 1 << 30;  // patience and rounds of a bot that stays

using SendHook = std::function<void(const std::vector<uint32_t>&, const uint8_t*, size_t)>;

// Whether the client seam reports each send with its receivers.
template <typename H, typename = void>
struct HasSendHook : std::false_type {};
// Chosen only when a setSendHook call taking a SendHook compiles for H; otherwise substitution
// fails quietly and the false primary template stands.
template <typename H>
struct HasSendHook<H, std::void_t<decltype(std::declval<H&>().setSendHook(std::declval<SendHook>()))>>
    : std::true_type {};

// Decodes any message as a bare Command just to read its id; nanopb skips the fields Command does
// not know. Bytes that do not decode give -1.
int32_t commandIdOf(const uint8_t* bytes, size_t length) {
    Command header = Command_init_zero;
    return pbutil::decode(Command_fields, bytes, length, &header) ? header.cmdId : -1;
}

}  // namespace

void RoomHarness::SetUp() {
    ServerFixture::SetUp();
    restart(nullptr);  // the packaged configuration: every game kind with its levels
    CGameConfig* config = CGameConfig::getInstance();
    config->hardModeLevel = -1;
    config->pokerGoodCardsPercentNormal = 0;
    config->pokerGoodCardPercentJackpot = 0;
    CBaseServer::setGameLogicFactory(nullptr);
    installCapture(*GameMsgHandle::getInstance());
    sends.clear();
    sent.clear();
}

void RoomHarness::TearDown() {
    // The hooks captured this fixture's address, so they go before the members they write to.
    GameMsgHandle::getInstance()->clearHooks();
    onSend = nullptr;
    // A referee whose room never opened has no other owner; an opened room's referee must not be
    // deleted here.
    if (!opened) delete logic;
    logic = nullptr;
    ServerFixture::TearDown();
}

template <typename Handle>
void RoomHarness::installCapture(Handle& handle) {
    // Handle is a template parameter so that the branch not taken is never instantiated:
    // setSendHook need not exist for this to compile.
    if constexpr (HasSendHook<Handle>::value) {
        handle.setSendHook([this](const std::vector<uint32_t>& uids, const uint8_t* bytes, size_t length) {
            SentRecord record;
            record.uids = uids;
            record.cmdId = commandIdOf(bytes, length);
            record.bytes.assign(bytes, bytes + length);
            sends.push_back(std::move(record));
            // The callback gets a reference into sends, after the record is stored. Here
            // deliveries is still 0, as the message hook counts them later. A further send
            // captured during the callback may move the vector and leave the reference dangling.
            if (onSend) onSend(sends.back());
        });
        handle.setMsgHook(
            [this](const uint8_t* bytes, size_t length) { captureDelivery(bytes, length, false); });
    } else {
        // Without receivers, the deliveries of one send to several users come one after another
        // with the same bytes: they count as one send.
        handle.setMsgHook(
            [this](const uint8_t* bytes, size_t length) { captureDelivery(bytes, length, true); });
    }
}

// Adds one entry to sent for each delivery, while sends holds one for each send. With grouped
// false, the send hook has already made the record and only its count grows: a send delivered to
// three users gives three entries in sent and one record with deliveries 3.
void RoomHarness::captureDelivery(const uint8_t* bytes, size_t length, bool grouped) {
    const int32_t cmdId = commandIdOf(bytes, length);
    sent.push_back(SentMsg{cmdId, std::vector<uint8_t>(bytes, bytes + length)});
    if (!grouped) {
        if (!sends.empty()) ++sends.back().deliveries;
        return;
    }
    // Only the latest record is compared, so a different message in between starts a new one:
    // deliveries A, A, B, A become three records with counts 2, 1 and 1.
    if (!sends.empty() && sends.back().bytes.size() == length &&
        std::equal(bytes, bytes + length, sends.back().bytes.begin())) {
        ++sends.back().deliveries;
        return;
    }
    SentRecord record;
    record.cmdId = cmdId;
    record.deliveries = 1;
    record.bytes.assign(bytes, bytes + length);
    sends.push_back(std::move(record));
    if (onSend) onSend(sends.back());
}

SERVER::CAbstractGameLogic* RoomHarness::openRoom(int kind, int level, const Factory& factory,
                                                  const Tune& tune, int64_t bet, int roomId) {
    const SGameSvrParam* block = CGameConfig::getInstance()->getGameSvrParam(kind);
    SERVER::CGameServer* server = gameServer(kind);
    if (!block || !server || level < 0 || level >= block->numGameLogicParam) {
        ADD_FAILURE() << "no level " << level << " in game server " << kind;
        return nullptr;
    }
    roomPtr = server->getRoomById(roomId);
    if (!roomPtr || roomPtr->getRoomState() != SERVER::kRoomFree) {
        ADD_FAILURE() << "room " << roomId << " of game server " << kind << " is not free";
        return nullptr;
    }
    // A local copy, so tune's assignments to its fields do not change the configuration's own
    // record for later rooms.
    SGameLogicParam param = block->gameLogicParams[level];
    if (tune) tune(param);
    if (!opened) delete logic;  // a referee made for a room that never opened
    opened = false;
    gameKind = kind;
    gameLevel = level;
    // Read after tune, which can therefore change the default bet. The buy-in limits below
    // multiply this bet, so it must be set before them: a bet of 100 with a minMoneyRatio of 20
    // gives a minimum of 2000.
    roomPtr->setBet(bet > 0 ? bet : param.moneyBet[0]);
    roomPtr->setAllowBots(false);
    logic = factory();
    logic->setRoom(roomPtr);
    roomPtr->setMinBuyIn(roomPtr->getBet() * block->minMoneyRatio);
    roomPtr->setMaxBuyIn(roomPtr->getBet() * block->maxMoneyRatio);
    // Comes last, so that the referee starts with its room, bet and buy-in limits already in
    // place.
    logic->init(param);
    return logic;
}

CUserInfo* RoomHarness::seat(CUserInfo* user, int chair, int64_t tableMoney) {
    if (!currentLogic() || !roomPtr) {
        ADD_FAILURE() << "openRoom first";
        return nullptr;
    }
    user->setGameSvrId(gameKind);
    int result;
    if (!opened) {
        result = roomPtr->openAndJoinRoom(user, logic, gameLevel, chair);
        // Only 0 counts as opened; from then on currentLogic() asks the room for its referee
        // instead of using the harness's pointer.
        opened = result == 0;
        if (!opened) logic = nullptr;  // the room released it
    } else {
        result = roomPtr->handleUserJoinRoom(user, chair);
    }
    if (result < 0) {
        ADD_FAILURE() << "chair " << chair << " refused the player: " << result;
        return nullptr;
    }
    // Overwrites whatever the join bought in, and sets both figures alike so that they start
    // without a difference.
    user->tableMoney = tableMoney;
    user->syncedTableMoney = tableMoney;
    keepBotsSeated();
    return user;
}

CUserInfo* RoomHarness::seatHuman(int chair, int64_t tableMoney, int64_t wallet) {
    SUserLoginData data;
    data.uid = nextUid++;
    data.loginType = "u";
    data.userName = "player" + std::to_string(data.uid);
    data.displayName = data.userName;
    data.money = wallet;
    data.loginState = kLoginStateStored;
    // Held by unique_ptr, so the user's address stays valid as the vector grows. A refused player
    // stays here too, until the harness is destroyed.
    humans.push_back(std::make_unique<CUserInfo>(data));
    CUserInfo* user = humans.back().get();
    user->persistent = false;  // the stored account stays out of referee tests
    CUserInfo* seated = seat(user, chair, tableMoney);
    if (seated) user->money = wallet;  // the automatic buy-in took from the wallet
    return seated;
}

CUserInfo* RoomHarness::seatBot(int chair, int64_t tableMoney) {
    SUserLoginData data;
    data.uid = 0;
    data.userName = "bot" + std::to_string(chair);
    data.displayName = data.userName;
    data.money = 0;
    data.loginState = kLoginStateNew;
    // Made as the server makes its bots, so that their chips count in the world's figures.
    CBaseServer* server = CBaseServer::getInstance();
    CUserInfo* bot = server ? server->createUserInfo(data) : new CUserInfo(data);
    bot->botPatience = kPlenty;
    bot->roundsBeforeQuit = kPlenty;
    CUserInfo* seated = seat(bot, chair, tableMoney);
    // A refused bot is freed here because the room takes over only those it seats.
    if (!seated) delete bot;
    return seated;
}

// Needs openRoom first, since roomPtr is used at once. Standing up goes through a real request, so
// the room itself turns the player into a viewer; the chair is only borrowed.
CUserInfo* RoomHarness::addViewer(int64_t wallet) {
    int chair = -1;
    for (int c = 0; c < roomPtr->getMaxUser() && chair < 0; ++c) {
        if (roomPtr->getUserByChair(c)->status == kSeatEmpty) chair = c;
    }
    if (chair < 0) {
        ADD_FAILURE() << "no free chair to pass through";
        return nullptr;
    }
    CUserInfo* user = seatHuman(chair, 0, wallet);
    if (!user) return nullptr;
    CommandRequestStandUp standUp = CommandRequestStandUp_init_zero;
    standUp.cmdId = kCmdRequestStandUp;
    request(user, &standUp, CommandRequestStandUp_fields);
    EXPECT_TRUE(roomPtr->isViewer(user)) << "the stand-up did not make a viewer";
    user->money = wallet;
    return user;
}

CUserInfo* RoomHarness::userAt(int chair) const {
    const CRoomUser* s = roomPtr ? roomPtr->getUserByChair(chair) : nullptr;
    return s && s->isOccupied() ? s->user : nullptr;
}

// Refills both counters after each seating and each tick, so they cannot run down over a long
// test. Clearing keepBots only stops the refill: the large values already set remain until
// something else writes them.
void RoomHarness::keepBotsSeated() {
    if (!keepBots) return;
    for (int c = 0; c < roomPtr->getMaxUser(); ++c) {
        CUserInfo* u = userAt(c);
        if (u && u->isBot()) {
            u->roundsBeforeQuit = kPlenty;
            u->botPatience = kPlenty;
        }
    }
}

int RoomHarness::request(CUserInfo* from, const void* record, const pb_msgdesc_t* fields, size_t size) {
    std::vector<uint8_t> bytes;
    if (!pbutil::encode(fields, record, size, bytes)) {
        ADD_FAILURE() << "the request does not encode";
        return kErrBadCommand;
    }
    // The id is read back from the encoded bytes, so the caller must fill in the record's cmdId,
    // as addViewer does.
    return requestBytes(from, commandIdOf(bytes.data(), bytes.size()), bytes);
}

int RoomHarness::requestFromChair(int chair, const void* record, const pb_msgdesc_t* fields, size_t size) {
    CUserInfo* user = userAt(chair);
    if (!user) {
        ADD_FAILURE() << "nobody sits at chair " << chair;
        return kErrNotAtTable;
    }
    return request(user, record, fields, size);
}

// Passes id and bytes on unchecked, which lets a test send malformed bytes or an id that disagrees
// with them.
int RoomHarness::requestBytes(CUserInfo* from, int32_t cmdId, const std::vector<uint8_t>& bytes) {
    return roomPtr->handleUserMsg(from, cmdId, bytes.data(), bytes.size());
}

int RoomHarness::leave(CUserInfo* user) {
    return roomPtr->handleUserLeftRoom(user);
}
int RoomHarness::disconnect(CUserInfo* user) {
    return roomPtr->handleUserDis(user);
}

void RoomHarness::tickRoom(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        // One-second steps rather than a single long update, with the bots refilled between them.
        roomPtr->update(1.0f);
        keepBotsSeated();
    }
}

bool RoomHarness::tickUntil(int32_t cmdId, int maxTicks) {
    // Counts from the present total, so a message captured earlier does not end the wait: with two
    // already recorded, only a third returns true.
    const int seen = countSends(cmdId);
    for (int i = 0; i < maxTicks; ++i) {
        tickRoom(1);
        if (countSends(cmdId) > seen) return true;
    }
    return false;
}

// Any draw between this call and the deal shifts the sequence, so reseed just before the step that
// must repeat.
void RoomHarness::reseed(unsigned long mtSeed, long lrandSeed) {
    MTRand_int32().seed(mtSeed);
    srand48(lrandSeed);
}

void RoomHarness::startGameNow() {
    if (SERVER::CAbstractGameLogic* current = currentLogic()) current->startGame();
}

void RoomHarness::clearSends() {
    sends.clear();
    sent.clear();
}

// The pointer leads into sends: the next captured message or clearSends can invalidate it. The
// pointers from sendsOf have the same limit.
const SentRecord* RoomHarness::lastSend(int32_t cmdId) const {
    for (auto it = sends.rbegin(); it != sends.rend(); ++it) {
        if (it->cmdId == cmdId) return &*it;
    }
    return nullptr;
}

std::vector<const SentRecord*> RoomHarness::sendsOf(int32_t cmdId) const {
    std::vector<const SentRecord*> out;
    for (const SentRecord& s : sends) {
        if (s.cmdId == cmdId) out.push_back(&s);
    }
    return out;
}

std::vector<int32_t> RoomHarness::sendIds() const {
    std::vector<int32_t> out;
    for (const SentRecord& s : sends) out.push_back(s.cmdId);
    return out;
}
