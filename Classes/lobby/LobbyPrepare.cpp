// LobbyScene::prepareGame: before a game's room list opens, its packaged atlases are loaded and
// tested (every time, so a pack gone bad later in the process is still caught) and, once per
// process, its layout files are read. A failed atlas marks its pack stale and leads back to the
// login scene through the "gameDataError" box.
#include <cstdio>

#include "CGameConfig.h"
#include "ClientMsgHandle.h"
#include "Constants.h"
#include "GlobalVar.h"
#include "LobbyScene.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "TLMNRule.h"
#include "Util.h"
#include "VantoRooms.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "resources/AudioEngine.h"
#include "ui/LoadingIcon.h"
#include "ui/ProgressBar.h"

namespace {

constexpr double kMebibyte = 1048576.0;
const char* const kSlotSounds[] = {Constants::ASS_SND_FIREWORK, Constants::ASS_SND_FIREWORK_ALT,
                                   Constants::ASS_SND_WIN};

// The layout files of each card game, queued in this order on its first preparation.
std::vector<std::string> cardGameLayouts(int gameId) {
    switch (gameId) {
        case kGameTala:
            return {Constants::UI_G_TALA, Constants::UI_G_TALA_BAR};
        case kGameTLMN:
        case kGameTLMNRank:
            return {Constants::UI_G_TLDL, Constants::UI_G_TLDL_BAR};
        case kGameTLMNSolo:
            return {Constants::UI_G_TLDL_SOLO, Constants::UI_G_TLDL_BAR};
        case kGamePokerUS:
            return {Constants::UI_G_POKER, Constants::UI_G_POKER_BAR};
        case kGamePokerHK:
            return {Constants::UI_G_POKERHK, Constants::UI_G_POKERHK_BAR};
        case kGameBinh:
            return {Constants::UI_G_BINH_BAR, Constants::UI_G_BINH_CHAIR};
        default:
            return {};
    }
}

bool& onceFlag(int gameId) {
    switch (gameId) {
        case kGameTala:
            return GlobalVar::isLaunchTala;
        case kGamePokerUS:
            return GlobalVar::isLaunchPoker;
        case kGamePokerHK:
            return GlobalVar::isLaunchPokerHK;
        case kGameSlotMachine:
            return GlobalVar::isLaunchSlot;
        case kGameBinh:
            return GlobalVar::isLaunchBinh;
        default:
            return GlobalVar::isLaunchTLMN;  // the three Tiến lên variants share one flag
    }
}

bool isTienLen(int gameId) {
    return gameId == kGameTLMN || gameId == kGameTLMNSolo || gameId == kGameTLMNRank;
}

}  // namespace

void LobbyScene::prepareGame(int gameId, bool useCallback, std::function<void()> callback) {
    eng::log("prepare game");
    eng::Node* holder = getContentHolder();
    holder->removeAllChildrenWithCleanup(true);
    // Whatever was shown over the lobby goes too; its dialogs leave the stack with it.
    std::vector<eng::Node*> others;
    for (eng::Node* child : getChildren())
        if (child != holder) others.push_back(child);
    for (eng::Node* child : others) child->removeFromParent();

    if (!holder->getChildByTag(kTagLoadingIcon)) {
        LoadingIcon* icon = LoadingIcon::create();
        const eng::Size screen = util_getScreenSize();
        icon->setPosition(screen.width / 2, screen.height / 2);
        holder->addChild(icon, 0, kTagLoadingIcon);
        icon->startAnimation();
    }
    if (GlobalVar::myData.firstRunRounds == 0) PlatformCall::logEvent("join gameSvr rceiv", "1.0");

    switch (gameId) {
        case kGameTala:
            eng::log("load tala");
            loadTala(useCallback, std::move(callback));
            return;
        case kGameBinh:
            loadBinh(useCallback, std::move(callback));
            return;
        case kGameSlotMachine:
            break;
        case kGameTLMN:
        case kGameTLMNSolo:
        case kGamePokerUS:
        case kGamePokerHK:
        case kGameTLMNRank:
            loadCardGame(gameId, useCallback, std::move(callback));
            return;
        default:
            eng::log("prepare game: no game of kind %d; the lobby keeps waiting", gameId);
            return;
    }

    // The slot machine: its pack's check first, the first time in the process.
    if (GlobalVar::isLaunchSlot) {
        loadSlot(useCallback, std::move(callback));
        return;
    }
    if (eng::Node* icon = holder->getChildByTag(kTagLoadingIcon)) {
        eng::Label* label = eng::Label::createWithBMFont(
            Constants::ASS_FONT_BIG, util_getText("requestFileInfo"), eng::TextHAlignment::CENTER);
        label->setVerticalAlignment(eng::TextVAlignment::CENTER);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(0, kCheckOffsetY);
        label->setScale(kCheckLabelScale);
        icon->addChild(label, 0, kTagCheckLabel);
        ProgressBar* bar = ProgressBar::create();
        bar->setInfo(0, 1, false);
        bar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bar->setPosition(0, kCheckOffsetY);
        bar->setVisible(false);
        icon->addChild(bar, 0, kTagCheckBar);
    }
    const std::string pack = Constants::ASS_TEX_SLOT;
    util_checkAndDownload(
        util_buildContentURL(pack), [this, useCallback, callback]() { loadSlot(useCallback, callback); },
        pack,
        [this, pack](int64_t received, int64_t total, int64_t expected) {
            progressCB(pack, received, total, expected, "1/1");
        });
}

void LobbyScene::loadTala(bool useCallback, std::function<void()> callback) {
    loadCardGame(kGameTala, useCallback, std::move(callback));
}

void LobbyScene::loadBinh(bool useCallback, std::function<void()> callback) {
    loadCardGame(kGameBinh, useCallback, std::move(callback));
}

void LobbyScene::loadCardGame(int gameId, bool useCallback, std::function<void()> callback) {
    const std::vector<std::string> layouts = cardGameLayouts(gameId);
    bool failed = false;
    // "cardgame" holds both card atlases; "emo" is its own pack and is tried either way.
    if (!util_loadTexAtl(Constants::ASS_TEX_CARDGAME, false) ||
        !util_loadTexAtl(Constants::ASS_TEX_TABLE, false)) {
        util_invalidateContentPack(Constants::ASS_TEX_CARDGAME);
        failed = true;
    }
    if (!util_loadTexAtl(Constants::ASS_TEX_EMO, false)) {
        util_invalidateContentPack(Constants::ASS_TEX_EMO);
        failed = true;
    }
    if (failed) {
        showGameDataError();
        return;
    }
    if (gameId == kGameTala) eng::log("validate texture ok");
    bool& once = onceFlag(gameId);
    const bool first = !once;
    finishPreparation(layouts, once, useCallback, std::move(callback));
    if (first && isTienLen(gameId)) TLMNRule::initRule();
}

void LobbyScene::loadSlot(bool useCallback, std::function<void()> callback) {
    if (!util_loadTexAtl(Constants::ASS_TEX_SLOT, false)) {
        util_invalidateContentPack(Constants::ASS_TEX_SLOT);
        GlobalVar::isLaunchSlot = false;
        showGameDataError();
        return;
    }
    // The machine's quit menu draws its items from the table atlas, in the card games' pack.
    if (!util_loadTexAtl(Constants::ASS_TEX_TABLE, false)) {
        util_invalidateContentPack(Constants::ASS_TEX_CARDGAME);
        showGameDataError();
        return;
    }
    for (const char* sound : kSlotSounds) eng::AudioEngine::getInstance()->preloadEffect(sound);
    finishPreparation({Constants::UI_G_SLOT}, GlobalVar::isLaunchSlot, useCallback, std::move(callback));
}

// Once the game's layouts are read (at once when they were read before in this process), the
// caller's callback runs, or the room list is shown.
void LobbyScene::finishPreparation(const std::vector<std::string>& layouts, bool& once, bool useCallback,
                                   std::function<void()> callback) {
    std::function<void()> done =
        useCallback ? std::move(callback) : std::function<void()>([this] { prepareDone(); });
    if (!done) {
        eng::log("prepare game: no callback was given; the room list is shown");
        done = [this] { prepareDone(); };
    }
    if (once) {
        done();
        return;
    }
    // Set before any file is read: a second preparation in between queues nothing.
    once = true;
    util_loadUICfgFiles(layouts, done, this);
}

void LobbyScene::progressCB(const std::string& file, int64_t, int64_t totalReceived, int64_t totalExpected,
                            const std::string& stepText) {
    eng::Node* icon = getContentHolder()->getChildByTag(kTagLoadingIcon);
    if (!icon) return;
    if (auto* bar = dynamic_cast<ProgressBar*>(icon->getChildByTag(kTagCheckBar))) {
        bar->setVisible(true);
        const float fraction =
            totalExpected > 0 ? static_cast<float>(totalReceived) / static_cast<float>(totalExpected) : 0.0f;
        bar->setPercentage(0, fraction);
    }
    if (auto* label = dynamic_cast<eng::Label*>(icon->getChildByTag(kTagCheckLabel))) {
        std::string text = util_getText("downloadStat");
        char rec[32];
        char total[32];
        std::snprintf(rec, sizeof rec, "%.1f", static_cast<double>(totalReceived) / kMebibyte);
        std::snprintf(total, sizeof total, "%.1f", static_cast<double>(totalExpected) / kMebibyte);
        util_replace(text, "@no", stepText);
        util_replace(text, "@file", file);
        util_replace(text, "@rec", rec);
        util_replace(text, "@total", total);
        label->setString(text);
    }
}

void LobbyScene::showGameDataError() {
    MsgBox* box = MsgBox::create();
    box->callback = [this](bool) { onGameDataErrorClosed(); };
    box->closeOnOutsideTouch = false;
    // The room list that was waiting for these assets is never shown; the box opens on the lobby.
    if (GlobalVar::curScene != this && dynamic_cast<VantoRooms*>(GlobalVar::curScene))
        CLIENT::GameMsgHandle::getInstance()->releaseKeptRoomList();
    GlobalVar::curScene = this;
    box->show(util_getText("gameDataError").c_str(), false, 0);
}

void LobbyScene::onGameDataErrorClosed() {
    GlobalVar::checkedDownload = false;
    CLIENT::NetworkManager::getInstance()->close(false);
}
