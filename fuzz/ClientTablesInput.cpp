// The client at a real table, with the server's frames to it changed. Byte 0 of an input chooses
// the game kind (modulo their count), byte 1 the seed of the server's generators, byte 2 how many
// seconds the game runs on once the rest of the input is used up (bits 0-5) and whether frames
// change from the very first (bit 6). Then the client logs in, enters the game server and
// quick-joins a table, unchanged unless bit 6 is set; from the moment it holds a room, each
// server frame to it may be changed. The rest of the input is read one step
// at a time as frames come: a step's low four bits are how many frames then pass untouched, its
// high four bits what happens to the frame at hand (pass, drop, deliver twice, hold back behind
// the next one, change one field, flip a byte, cut it short, change the client's next request,
// send a request of the input's own, give the bytes another table command's id, or replay an
// earlier frame). The game and its bots run on the server's clock in frames of 0.05 s; after
// every frame the searches the tables run on the client's state run too. A crash, a leak, any
// undefined behaviour, and a client left with a state no table could draw stop the run.
#include "ClientTablesInput.h"

#include <pb.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "AppHooks.h"
#include "CGameConfig.h"
#include "ClientCommands.h"
#include "ClientGameLogic.h"
#include "ClientMsgHandle.h"
#include "ClientRoom.h"
#include "ClientScenes.h"
#include "ClientSearches.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "DeviceId.h"
#include "DlgMgr.h"
#include "FakeServer.h"
#include "FuzzSession.h"
#include "GameMsgHandle.h"
#include "GlobalVar.h"
#include "MTRand.h"
#include "NetworkManager.h"
#include "PbUtil.h"
#include "PlatformCall.h"
#include "PokerRule.h"
#include "ResetAll.h"
#include "ServerSeed.h"
#include "StructuredInput.h"
#include "TLMNRule.h"
#include "TableStandIns.h"
#include "UtilText.h"
#include "VantoApp.h"
#include "WireMutator.h"
#include "resources/FileUtils.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace clienttables {

namespace {

constexpr float kDt = 0.05f;           // one frame; a request is delivered at the next one
constexpr int kFramesPerSecond = 20;   // of game time
constexpr int kSetupSeconds = 40;      // login, game server, quick join
constexpr int kMostGameSeconds = 400;  // once seated, at most
constexpr int kIdleSeconds = 90;       // with no step read for this long, the input ends
constexpr int kHistory = 64;           // earlier frames a replay can pick from
constexpr const char* kDeviceId = "fuzz-device-0123456789";

enum Step : uint8_t {
    kPass0,
    kPass1,
    kPass2,
    kDrop,
    kTwice,
    kHoldBack,
    kField0,
    kField1,
    kField2,
    kFlipByte,
    kCutShort,
    kChangeRequest,
    kOwnRequest,
    kOtherCommand,
    kReplay,
    kPass3
};

struct Run {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool changing = false;      // seated: frames may change from now on
    int passing = 0;            // frames still to pass untouched
    int idleFrames = 0;         // client frames since the last step was read
    std::vector<uint8_t> held;  // a frame held back behind the next one
    std::deque<std::vector<uint8_t>> history;
    int kind = 0;
    bool listFrames = false;   // CLIENT_TABLES_VERBOSE=2: each frame to the client on standard error
    int framesThisSecond = 0;  // server frames to the client in the current second
    bool changeRequest = false;
    uint8_t requestChange[3] = {};
    std::vector<std::vector<uint8_t>> ownRequests;  // sent between frames
    Reached reached;

    bool exhausted() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

Run run;
Reached last;

void deliver(const std::vector<uint8_t>& bytes) {
    CLIENT::NetworkManager::ServerCall inServer;
    CLIENT::GameMsgHandle::getInstance()->onGameMsg(bytes.data(), static_cast<unsigned>(bytes.size()));
    Command header = Command_init_zero;
    if (GlobalVar::room && pbutil::decode(Command_fields, bytes.data(), bytes.size(), &header) &&
        (header.cmdId > 200 || header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyGameResult))
        ++run.reached.tableMessages;
}

// Field 1 (the command id) set to another value, the rest of the bytes as they were.
std::vector<uint8_t> withCommandId(int cmdId, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    std::vector<wiremut::Field> fields;
    if (wiremut::parse(bytes.data(), bytes.data() + bytes.size(), fields, 3)) {
        for (wiremut::Field& f : fields)
            if (f.number == 1 && f.wire == wiremut::kVarint) f.value = static_cast<uint32_t>(cmdId);
        wiremut::write(fields, out);
    }
    return out;
}

// A request of the input's own, sent between frames: the slot machine's spin as its table
// sends it, a table command with drawn fields (the game's moves, ready, stand up, buy in, bet
// change, chat), or any command the client sends, with drawn fields.
void queueOwnRequest() {
    const uint8_t how = run.next();
    uint32_t seed = 0;
    for (int i = 0; i < 4; ++i) seed = seed << 8 | run.next();
    if (run.kind == kGameSlotMachine && (how & 1)) {
        CommandRequestSpinSlotMachine spin = CommandRequestSpinSlotMachine_init_zero;
        spin.cmdId = kCmdRequestSpinSlotMachine;
        spin.lines = how / 2 % 6;
        std::vector<uint8_t> bytes;
        if (pbutil::encode(CommandRequestSpinSlotMachine_fields, &spin, 64, bytes))
            run.ownRequests.push_back(bytes);
        return;
    }
    structured::Draws draws(seed);
    std::vector<const structured::RequestKind*> kinds;
    for (const structured::RequestKind& kind : structured::kRequests)
        if (!(how & 2) || kind.cmdId > 200 || kind.cmdId == kCmdRequestReady ||
            kind.cmdId == kCmdRequestStandUp || kind.cmdId == kCmdRequestBuyIn ||
            kind.cmdId == kCmdRequestChangeMinBet || kind.cmdId == kCmdChatRoom)
            kinds.push_back(&kind);
    run.ownRequests.push_back(
        structured::requestFrame(*kinds[draws.pick(static_cast<int64_t>(kinds.size()))], draws));
}

// A second of game time without a frame to the client: a step is read all the same, and only a
// change to the client's next request or a request of the input's own does anything then.
void quietSecond() {
    if (run.exhausted()) return;
    const uint8_t step = run.next();
    run.idleFrames = 0;
    if (static_cast<Step>(step >> 4) == kOwnRequest) {
        queueOwnRequest();
    } else if (static_cast<Step>(step >> 4) == kChangeRequest) {
        run.changeRequest = true;
        for (uint8_t& b : run.requestChange) b = run.next();
    }
}

// A server frame on its way to the client.
void onServerFrame(const uint8_t* bytes, size_t length) {
    ++run.reached.framesToClient;
    ++run.framesThisSecond;
    if (run.listFrames) {
        Command header = Command_init_zero;
        pbutil::decode(Command_fields, bytes, length, &header);
        std::fprintf(stderr, "frame %d: command %d, %zu bytes%s\n", run.reached.framesToClient, header.cmdId,
                     length, run.changing ? "" : " (before the table)");
    }
    std::vector<uint8_t> frame(bytes, bytes + length);
    if (!run.changing || run.exhausted() || run.passing > 0) {
        if (run.passing > 0) --run.passing;
        deliver(frame);
    } else {
        const uint8_t step = run.next();
        run.idleFrames = 0;
        run.passing = step & 0x0f;
        bool changed = true;
        switch (static_cast<Step>(step >> 4)) {
            case kDrop:
                break;
            case kTwice:
                deliver(frame);
                deliver(frame);
                break;
            case kHoldBack:
                if (run.held.empty()) {
                    run.held = frame;
                } else {
                    deliver(frame);
                    changed = false;
                }
                break;
            case kField0:
            case kField1:
            case kField2: {
                std::vector<uint8_t> copy = frame;
                const uint8_t where = run.next(), action = run.next(), value = run.next();
                wiremut::mutate(copy, where, action, value);
                deliver(copy);
                break;
            }
            case kFlipByte: {
                std::vector<uint8_t> copy = frame;
                const uint8_t where = run.next(), mask = run.next();
                if (!copy.empty()) copy[where % copy.size()] ^= mask ? mask : 0x80;
                deliver(copy);
                break;
            }
            case kCutShort: {
                std::vector<uint8_t> copy = frame;
                if (!copy.empty()) copy.resize(run.next() % copy.size());
                deliver(copy);
                break;
            }
            case kChangeRequest:
                run.changeRequest = true;
                for (uint8_t& b : run.requestChange) b = run.next();
                deliver(frame);
                changed = false;
                break;
            case kOwnRequest:
                queueOwnRequest();
                deliver(frame);
                changed = false;
                break;
            case kOtherCommand: {
                const std::vector<uint8_t> other = withCommandId(
                    fuzzcommands::kServerCommands[run.next() % fuzzcommands::kServerCommandCount], frame);
                deliver(other.empty() ? frame : other);
                break;
            }
            case kReplay:
                if (!run.history.empty()) deliver(run.history[run.next() % run.history.size()]);
                deliver(frame);
                break;
            default:
                deliver(frame);
                changed = false;
        }
        run.reached.changedFrames += changed;
        if (!run.held.empty() && static_cast<Step>(step >> 4) != kHoldBack) {
            const std::vector<uint8_t> held = std::move(run.held);
            run.held.clear();
            deliver(held);
        }
    }
    run.history.push_back(std::move(frame));
    if (run.history.size() > kHistory) run.history.pop_front();
}

// A request on its way to the server, the client's own or the input's.
void onRequest(const unsigned char* bytes, unsigned length) {
    std::vector<uint8_t> request(bytes, bytes + length);
    if (run.changing && run.changeRequest) {
        run.changeRequest = false;
        wiremut::mutate(request, run.requestChange[0], run.requestChange[1], run.requestChange[2]);
    }
    ++run.reached.requestsSent;
    CLIENT::NetworkManager::ServerCall inServer;
    FakeServer::getInstance()->handleUserMsg(CLIENT::NetworkManager::kUid, request.data(), request.size());
}

void setUp(uint32_t seed) {
    testsupport::resetAll();
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = eng::GLView::create("fuzz");
    view->setFrameSize(1920, 1080);
    view->setDesignResolutionSize(1920, 1440, eng::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    director->setRenderer(director->getRenderRecorder());
    // Nothing of the last input stays behind: no account, no downloaded file, no halved odds.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzsession::dataDir(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    testsupport::restoreStoredPokerOdds();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setDefaultResourceRootPath(VANTO_RESOURCES);
    files->setWritablePath(fuzzsession::dataDir());
    files->setSearchPaths({VANTO_RESOURCES});
    util_loadTexts();
    platform::DeviceId::setForTest(kDeviceId);
    // Every generator from the input's seed, so that an input plays the same game again.
    ServerSeed::set(seed);
    srand48(seed);
    MTRand_int32().seed(static_cast<unsigned long>(seed));

    CLIENT::GameMsgHandle::attach();
    standins::install();
    ::GameMsgHandle::getInstance()->setMsgHook(&onServerFrame);
    CLIENT::NetworkManager::frontDoorForTest = &onRequest;
}

void tearDown() {
    CLIENT::NetworkManager::frontDoorForTest = nullptr;
    CLIENT::GameMsgHandle::resetForTest();
    for (int kind = 0; kind < kGameKindCount; ++kind) CLIENT::setGameLogicFactory(kind, nullptr);
    testsupport::resetAll();
    appShutdown();
    PlatformCall::resetForTest();
    AppHooks::clear();
    GlobalVar::resetForTest();
    DlgMgr::getInstance()->clearAll();
}

// One frame of the client: the engine's clock (the scenes' tick drives the server's), the
// input's own requests, and the searches on what the client holds.
bool frame() {
    eng::Director* director = eng::Director::getInstance();
    director->mainLoop(kDt);
    // The scene set to run starts at the first frame; without one the game has ended.
    if (!director->getRunningScene()) return false;
    std::vector<std::vector<uint8_t>> requests;
    requests.swap(run.ownRequests);
    for (const std::vector<uint8_t>& r : requests)
        CLIENT::NetworkManager::getInstance()->delaySendBinary(r.data(), static_cast<unsigned>(r.size()));
    if (CLIENT::CRoom* room = GlobalVar::room) {
        if (room->myChair < 0 || room->myChair > room->getMaxUser() + room->maxViewer) {
            std::fprintf(stderr, "the client sits at chair %d of a room of %d seats\n", room->myChair,
                         room->getMaxUser());
            std::abort();
        }
        fuzzsearch::runSearches(room->getGameLogic());
    }
    return true;
}

bool runUntil(bool (*done)(), int seconds) {
    for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
        if (done()) return true;
        if (!frame()) return done();
    }
    return done();
}

void sendJoinGameServer(int kind) {
    CommandRequestJoinGameServer request = CommandRequestJoinGameServer_init_zero;
    request.cmdId = kCmdRequestJoinGameServer;
    request.gameSvrId = kind;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinGameServer_fields,
                                                     CommandRequestJoinGameServer_size);
}

}  // namespace

void initialise() {
    fuzzsession::makeDataDir();
    PokerRule::initRule();
    TLMNRule::initRule();
}

const Reached& lastReached() {
    return last;
}

int runInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    run = Run();
    run.data = data;
    run.size = size;
    run.at = 3;
    const int kind = data[0] % kGameKindCount;
    run.kind = kind;
    const char* verbose = std::getenv("CLIENT_TABLES_VERBOSE");
    run.listFrames = verbose && std::string(verbose) == "2";
    const int tailSeconds = data[2] % 64;
    // Bit 6 of byte 2: the frames may change from the first one on (the login, the game server,
    // the join), not only once the client holds a room.
    run.changing = (data[2] & 0x40) != 0;
    setUp(data[1]);

    eng::Director::getInstance()->runWithScene(
        util_createSceneWithLayer(standins::makeScene<standins::Login>()));
    frame();
    CLIENT::NetworkManager::getInstance()->connect("");
    if (runUntil(
            [] {
                return GlobalVar::gameState == kConnLoggedIn && GlobalVar::myInfo != nullptr &&
                       dynamic_cast<CLIENT::LobbySceneApi*>(GlobalVar::curScene) != nullptr;
            },
            kSetupSeconds)) {
        sendJoinGameServer(kind);
        if (runUntil([] { return dynamic_cast<CLIENT::VantoRoomsApi*>(GlobalVar::curScene) != nullptr; },
                     kSetupSeconds)) {
            dynamic_cast<CLIENT::VantoRoomsApi*>(GlobalVar::curScene)->sendQJoinRoom();
            runUntil([] { return GlobalVar::room != nullptr; }, kSetupSeconds);
        }
    }
    run.reached.seated = GlobalVar::room != nullptr && GlobalVar::curGameSvrId == kind;
    run.changing = true;
    int tail = tailSeconds * kFramesPerSecond;
    for (int i = 0; i < kMostGameSeconds * kFramesPerSecond; ++i) {
        if (run.exhausted() && tail-- <= 0) break;
        if (++run.idleFrames > kIdleSeconds * kFramesPerSecond) break;
        if (!frame()) break;
        if (i % kFramesPerSecond == kFramesPerSecond - 1) {
            if (run.framesThisSecond == 0) quietSecond();
            run.framesThisSecond = 0;
        }
    }
    last = run.reached;
    if (std::getenv("CLIENT_TABLES_VERBOSE"))
        std::fprintf(
            stderr,
            "game %d: seated %d, frames to the client %d (changed %d), requests %d, table messages %d\n",
            kind, last.seated, last.framesToClient, last.changedFrames, last.requestsSent,
            last.tableMessages);
    tearDown();
    return 0;
}

}  // namespace clienttables
