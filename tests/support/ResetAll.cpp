#include "ResetAll.h"

#include <cstring>

#include "CBaseServer.h"
#include "CGameConfig.h"
#include "DeviceId.h"
#include "FakeServer.h"
#include "GameMsgHandle.h"
#include "JavaBridge.h"
#include "NativeEntryPoints.h"
#include "PokerRule.h"
#include "ServerSeed.h"
#include "SocialPlugin.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "network/Downloader.h"
#include "nodes/BMFontConfiguration.h"
#include "resources/AudioEngine.h"
#include "resources/Configuration.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "resources/UserDefault.h"
#include "scene/Director.h"
#include "ui/LayoutReader.h"

namespace testsupport {

namespace {

// Taken while the program loads, before any start halved the table.
struct StoredPokerOdds {
    float chance[PokerRule::kNumRounds][PokerRule::kNumChances];
    StoredPokerOdds() { std::memcpy(chance, PokerRule::POKER_CHANCE, sizeof chance); }
};
const StoredPokerOdds kStoredPokerOdds;

}  // namespace

void restoreStoredPokerOdds() {
    std::memcpy(PokerRule::POKER_CHANCE, kStoredPokerOdds.chance, sizeof kStoredPokerOdds.chance);
}

void resetServer() {
    GameMsgHandle::getInstance()->clearHooks();
    FakeServer::destroyInstance();
    CBaseServer::resetInstance();
    CBaseServer::setGameLogicFactory(nullptr);
    CGameConfig::destroyInstance();
    // A test that replays a seed leaves the next one on the clock.
    ServerSeed::clear();
}

void resetPlatform() {
    // Before the director: their callbacks queued on the main thread go with it.
    platform::SocialPlugin::destroyInstance();
    platform::JavaBridge::destroyInstance();
    platform::DeviceId::setForTest("");
    platform::NativeHooks::clear();
}

void resetEngine() {
    // The scenes exit first, while the caches their nodes were drawn from still exist.
    eng::Director::getInstance()->reset();
    eng::ui::LayoutReader::destroyInstance();
    eng::BMFontConfiguration::purgeCache();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::Configuration::destroyInstance();
    eng::AudioEngine::destroyInstance();
    eng::UserDefault::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::network::Downloader::setBackend(nullptr);
    eng::LogCapture::stop();
    eng::PoolManager::getInstance()->getCurrentPool()->clear();
}

void resetAll() {
    resetServer();
    resetPlatform();
    resetEngine();
}

}  // namespace testsupport
