#pragma once
// The seams through which the app base reaches the layers above it (client connection, login
// scene, table framework, shop). Each is filled at start-up by the layer that owns it, so nothing
// here includes those folders. An empty seam does nothing (or answers neutrally) and says so once
// in the log.
#include <cstddef>
#include <functional>
#include <vector>

#include "Records.pb.h"
#include "pb.h"

class BaseScene;
namespace eng {
class Scene;
}

struct AppHooks {
    // LoginScene::scene(): a new scene holding a new login scene layer, not yet running.
    std::function<eng::Scene*()> createLoginScene;
    // Whether a scene layer is a table scene (VantoScene), and its avatar reload.
    std::function<bool(BaseScene* scene)> isTableScene;
    std::function<void(BaseScene* scene)> reloadAvatars;

    // The client connection: NetworkManager::sendPBCmd and NetworkManager::close(false).
    std::function<void(const void* record, const pb_msgdesc_t* fields, size_t maxSize)> sendPBCmd;
    std::function<void()> closeConnection;
    // GameMsgHandle::handleFBStatus and GameMsgHandle::doRequestFindFriends.
    std::function<void(bool ready)> handleFBStatus;
    std::function<void(const std::vector<FriendInfo>& friends)> doRequestFindFriends;

    // The shop's util_onRewardVideo and util_fbLogout.
    std::function<void(int amount)> onRewardVideo;
    std::function<void()> fbLogout;

    static AppHooks& get();
    // Every seam empty again (tests).
    static void clear();
};
