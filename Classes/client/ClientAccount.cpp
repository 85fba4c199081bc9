// The player's account rather than a table: his record and avatar (10), the scratch-card result
// (12), the store checks (16, 18), banners (14), invitations (38), the social friends (41, 42),
// gift codes (44), bankruptcy support, and the small requests for friends and free chips.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "CUserInfo.h"
#include "ClientMsgHandle.h"
#include "ClientScenes.h"
#include "CommandIds.h"
#include "Dlg.h"
#include "DlgMgr.h"
#include "GlobalVar.h"
#include "MsgBox.h"
#include "NetworkManager.h"
#include "PlatformCall.h"
#include "Room.pb.h"
#include "UtilHttp.h"
#include "UtilSound.h"
#include "UtilText.h"
#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/Texture2D.h"
#include "resources/TextureCache.h"
#include "ui/HeadbandMessage.h"

namespace CLIENT {

namespace {

constexpr unsigned kMyInfoMaxSize = 6;
// This and the other message sizes below go to sendPBCmd beside the field descriptor of the same
// message, so a size and its message must be changed together.
constexpr unsigned kAcceptInviteMaxSize = 39;
constexpr unsigned kFreeChipMaxSize = 17;
constexpr unsigned kFriendsInfoMaxSize = 5008;
constexpr unsigned kFriendsStatusMaxSize = 6;
constexpr unsigned kJoinWithFriendMaxSize = 12;
// The friends array in the message has a fixed capacity, and this limit must not exceed it,
// because doRequestFindFriends copies entries by index.
constexpr size_t kMaxFriendsSent = 100;

// Nothing here ties the descriptor to the record type, so the caller must pass the fields of the
// very message it decodes into. On false the handlers return without using the record.
template <typename Record>
bool decode(const unsigned char* bytes, unsigned length, const pb_msgdesc_t* fields, Record& record) {
    return NetworkManager::getInstance()->decodeMsg(bytes, length, fields, &record);
}

std::string text(const char* key, const char* defaultText = "") {
    return util_getConfig(key, eng::Value(defaultText)).asString();
}

// The has flag alone is not enough: a display name can be present but empty, and then the user
// name is shown.
std::string shownName(const UserInfo& info) {
    return info.has_displayName && info.displayName[0] ? info.displayName : info.userName;
}

// Reads through the pointer at once, so callers check for null first.
std::string shownName(const CUserInfo* user) {
    return user->displayName.empty() ? user->userName : user->displayName;
}

// Replaces only the first occurrence; a text without the placeholder stays as it is.
void replaceFirst(std::string& text, const std::string& pattern, const std::string& value) {
    const size_t at = text.find(pattern);
    if (at != std::string::npos) text.replace(at, pattern.size(), value);
}

// The player's own picture lives in the texture cache, under one key of its own, like every other
// picture (the renderer finds a texture by its key); a newer picture replaces it there.
const char* const kOwnAvatarKey = "own-avatar";

eng::Texture2D* GMH_createTex(const unsigned char* bytes, unsigned length) {
    auto* image = new (std::nothrow) eng::Image();
    if (!image) return nullptr;
    if (!image->initWithImageData(bytes, length)) {
        eng::log("########## avatar files: texture created failed");
        image->release();
        return nullptr;
    }
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image, kOwnAvatarKey);
    // Drops the reference held since creation, whether or not a texture came out of it.
    image->release();
    if (texture) texture->setAntiAliasTexParameters();
    return texture;
}

// The players' pictures ship with the game: a plain picture name found on the search paths is
// read at once, as the seats read theirs (the downloader only takes web addresses and logs the
// refusal of anything else).
void fetchAvatar(const std::string& address, const DataCallback& onData) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // An empty address or a name not found on the search paths falls through to the downloader.
    if (address.compare(0, 4, "http") != 0 && !address.empty() && files->isFileExist(address)) {
        const std::vector<unsigned char> bytes = files->getDataFromFile(address);
        // For a shipped picture the callback runs before fetchAvatar returns, and the bytes live
        // only until it does, so a callback must not keep the pointer.
        onData(bytes.data(), bytes.size());
        return;
    }
    util_downloadData(address, onData, false, false);
}

void showPurchaseBox(const std::string& message) {
    MsgBox* box = MsgBox::create();
    if (!box) return;
    box->closeOnOutsideTouch = true;
    box->show(message.c_str(), false, 0);
    // The order is changed only if show really attached the box to a parent.
    if (box->getParent()) box->setLocalZOrder(GameMsgHandle::kZOrderPurchaseBox);
}

void showHeadband(const std::string& message, float seconds) {
    // Dropping empty messages here lets handleSystemMsg pass on a notice of a type it has no text
    // for.
    if (message.empty() || !GlobalVar::curScene) return;
    if (HeadbandMessage* band = HeadbandMessage::create()) band->show(message.c_str(), seconds, 1.0f);
}

}  // namespace

// Turns the message into the player's record, copies the reward flags and publishes it as
// GlobalVar::myInfo. It then refreshes whichever scene is showing: the lobby gets the new money
// and name, the room screen asks for its list again.
void GameMsgHandle::handleMyInfo(const unsigned char* bytes, unsigned length) {
    auto info = std::make_unique<CommandNotifyMyInfo>();
    if (!decode(bytes, length, CommandNotifyMyInfo_fields, *info)) return;
    CUserInfo* record = createUserInfo(info->userInfo);
    record->rewardFlags[kRewardRated] = info->rated;
    record->rewardFlags[kRewardShared] = info->shared;
    record->rewardFlags[kRewardInvited] = info->invited;
    record->rewardFlags[kRewardLiked] = info->liked;
    GlobalVar::myInfo = record;
    collectRecords();

    if (!GlobalVar::avaTex) {
        // The picture may arrive after this handler has returned and its message is freed, so the
        // callback carries its own copy of the user data.
        const UserInfo copy = info->userInfo;
        fetchAvatar(util_getAvaUrl(record), [copy](const unsigned char* data, size_t size) {
            // Checked again because several replies can start a fetch before the first picture
            // arrives; the first one to finish is kept.
            if (!data || size == 0 || GlobalVar::avaTex) return;
            GlobalVar::avaTex = GMH_createTex(data, static_cast<unsigned>(size));
            if (!GlobalVar::avaTex) return;
            // The scene is looked up when the picture arrives, as the player may have left the
            // lobby by then.
            if (auto* lobby = dynamic_cast<LobbySceneApi*>(GlobalVar::curScene))
                lobby->updateUserInfo(util_moneyShorten(copy.money), shownName(copy));
        });
    }
    if (auto* lobby = dynamic_cast<LobbySceneApi*>(GlobalVar::curScene)) {
        lobby->updateUserInfo(util_moneyShorten(info->userInfo.money), shownName(info->userInfo));
    } else if (auto* rooms = dynamic_cast<VantoRoomsApi*>(GlobalVar::curScene)) {
        rooms->requestRoomList();
    }
}

void GameMsgHandle::handleCardTopupResult(const CommandNotifyCardTopup* result) {
    if (!result) return;
    std::string message;
    if (result->success) {
        // The chips are added to the local record directly; no fresh record is requested here.
        if (GlobalVar::myInfo) GlobalVar::myInfo->money += static_cast<int64_t>(result->amount);
        message = "Nạp thành công " + util_moneyShorten(static_cast<int64_t>(result->amount)) + " Chip!";
    } else {
        // A failure without a code becomes -1 and so gets the text for an unknown error, as does
        // any code outside 1 to 6.
        switch (result->has_failCode ? result->failCode : -1) {
            case 1:
                message = "Nạp thất bại: lỗi hệ thống.";
                break;
            case 2:
                message = "Nạp thất bại: loại thẻ không hợp lệ.";
                break;
            case 3:
                message = "Nạp thất bại: thẻ không hợp lệ.";
                break;
            case 4:
                message = "Nạp thất bại: lỗi cổng thanh toán.";
                break;
            case 5:
            case 6:
                message = "Nạp thất bại: lỗi nhà mạng.";
                break;
            default:
                message = "Nạp thất bại: lỗi không xác định.";
                break;
        }
    }
    const auto& cardWindow = ClientHooks::get().cardWindowResult;
    // The card window gets the first chance at the message; when it returns true it has dealt with
    // it, and no box is opened.
    if (cardWindow && cardWindow(message, result->success)) return;
    if (MsgBox* box = MsgBox::create()) box->show(message.c_str(), false, 0);
}

// The two flags select the outcome. Purchased but not consumed consumes the product and reports
// success; consumed but not purchased also calls consume, but reports a failure text; both set or
// both clear is a plain failure. The result of consume picks only the text in the first two cases.
void GameMsgHandle::handleResultIAB(const unsigned char* bytes, unsigned length) {
    CommandNotifyCheckIAB check = CommandNotifyCheckIAB_init_zero;
    if (!decode(bytes, length, CommandNotifyCheckIAB_fields, check)) return;
    eng::log("IAB result: purchased %d, consumed %d", check.purchased ? 1 : 0, check.consumed ? 1 : 0);
    std::string message;
    if (check.purchased && !check.consumed) {
        message = PlatformCall::consume(check.productId) ? text("iabSuccess", "success")
                                                         : text("iabFailedConsumed", "failedConsume");
        // Asked for even when consume failed, so the local record is renewed after any purchase
        // that reached this branch.
        sendMyInfoRequest();
    } else if (!check.purchased && check.consumed) {
        message = PlatformCall::consume(check.productId) ? text("iabFailedAddedGold", "failIABAddedGold")
                                                         : text("iabFailedConsumed", "failedConsume");
    } else {
        message = text("iabFailed", "failIAB");
    }
    showPurchaseBox(message);
}

void GameMsgHandle::handleResultIAP(const unsigned char* bytes, unsigned length) {
    CommandNotifyCheckIAP check = CommandNotifyCheckIAP_init_zero;
    if (!decode(bytes, length, CommandNotifyCheckIAP_fields, check)) return;
    // An empty product id is how this message signals failure.
    if (check.productId[0]) {
        std::string message = text("iapSuccessfull", "Nap tien thanh cong");
        util_replace(message, "@money", util_moneyShorten(check.chips));
        showPurchaseBox(message);
        sendMyInfoRequest();
    } else {
        showPurchaseBox(text("iapFailed", "Nap tien that bai"));
    }
    // Runs after success and failure alike, and looks for the waiting node first because there may
    // be none in the present scene.
    if (GlobalVar::curScene && GlobalVar::curScene->getChildByTag(kTagPurchaseWait))
        GlobalVar::curScene->removeChildByTag(kTagPurchaseWait);
}

void GameMsgHandle::handleSystemMsg(const unsigned char* bytes, unsigned length) {
    CommandNotifySytemMsg notice = CommandNotifySytemMsg_init_zero;
    if (!decode(bytes, length, CommandNotifySytemMsg_fields, notice)) return;
    std::string message;
    if (notice.msgType == 4) {
        message = text("slotbigwin", "user @user won @money in slotmachine");
        // The amount goes in before the name, so a player name that contains @money is not itself
        // rewritten.
        util_replace(message, "@money", util_moneyShorten(notice.amount));
        util_replace(message, "@user", notice.text);
    } else if (notice.msgType == 1) {
        message = text("alertShutdown", "server chuan bi bao tri trong ");
        // Up to 60 is shown in seconds, above that in whole minutes rounded down: 60 stays 60
        // seconds, 61 becomes 1 minute and 150 becomes 2.
        if (notice.number < 61) {
            message += std::to_string(notice.number) + text("sec");
        } else {
            message += std::to_string(notice.number / 60) + text("min");
        }
    }
    showHeadband(message, kBannerSeconds);
}

// Shows an invitation to another table as a yes or no box. It is dropped without a word when the
// player is already in a room, has invitations turned off, is in the background, or has no scene
// or only the login scene.
void GameMsgHandle::handleRequestInvitePlay(const unsigned char* bytes, unsigned length) {
    auto invite = std::make_unique<CommandRequestInvitePlay>();
    if (!decode(bytes, length, CommandRequestInvitePlay_fields, *invite)) return;
    if (GlobalVar::room || !GlobalVar::myData.enableInvite || GlobalVar::isInBackground) return;
    if (!GlobalVar::curScene || dynamic_cast<LoginSceneApi*>(GlobalVar::curScene)) return;
    DlgMgr* dialogs = DlgMgr::getInstance();
    MsgBox* box = nullptr;
    // The loop goes on after finding an invitation box, because a top-up window anywhere in the
    // list must still suppress the invitation.
    for (Dlg* dlg : dialogs->getDlgsList()) {
        if (dialogs->isTopupWindow && dialogs->isTopupWindow(dlg)) return;
        if (!box && dlg->getName() == kInviteDlgName) box = dynamic_cast<MsgBox*>(dlg);
    }

    std::string message = text("inviteMsg");
    replaceFirst(message, "@user", shownName(invite->inviter));
    // Room ids count from 0 but are shown from 1, so room 4 appears as 5; the answer sends the
    // unshifted id.
    replaceFirst(message, "@roomid", std::to_string(invite->roomId + 1));
    char key[32];
    // The key is at most 11 letters, 11 characters of number and the terminator, 23 in all, so it
    // fits the buffer.
    std::snprintf(key, sizeof key, "curServerId%d", invite->gameSvrId);
    const std::string game = text(key, "none");
    // A server without a configured game name cannot be described to the player. Leaving before
    // the box is created means no empty one is left behind.
    if (game == "none") return;
    replaceFirst(message, "@game", game);

    // An invitation box already open is reused with a new text and callback, so later invitations
    // replace the earlier one and do not pile up.
    if (!box) {
        box = MsgBox::create();
        if (!box) return;
        box->setName(kInviteDlgName);
    }
    // Plain copies for the callback, since the decoded message is freed when this handler returns,
    // long before the player answers.
    const int gameSvrId = invite->gameSvrId, roomId = invite->roomId, chair = invite->chair;
    box->callback = [gameSvrId, roomId, chair](bool accepted) {
        if (!accepted) return;
        // Judged when the player answers: the lobby prepares the game and joins by itself, while
        // from other scenes the acceptance is sent to the server.
        if (auto* lobby = dynamic_cast<LobbySceneApi*>(GlobalVar::curScene)) {
            lobby->prepareGameAndJoinRoom(gameSvrId, roomId, chair);
            return;
        }
        CommandRequestAcceptInvitePlay accept = CommandRequestAcceptInvitePlay_init_zero;
        accept.cmdId = kCmdRequestAcceptInvitePlay;
        accept.gameSvrId = gameSvrId;
        accept.roomId = roomId;
        accept.chair = chair;
        NetworkManager::getInstance()->sendPBCmd(&accept, CommandRequestAcceptInvitePlay_fields,
                                                 kAcceptInviteMaxSize);
    };
    box->show(message.c_str(), true, 0);
}

// One message serves two purposes. With found set, each entry is matched by social id, gives that
// friend his uid and announces him; with found clear, the entry is matched by uid and the uid is
// reset to 0. Entries that match no known friend are ignored.
void GameMsgHandle::handleFriendsInfo(const unsigned char* bytes, unsigned length) {
    auto info = std::make_unique<CommandNotifyFriendsInfo>();
    if (!decode(bytes, length, CommandNotifyFriendsInfo_fields, *info)) return;
    for (pb_size_t i = 0; i < info->friends_count; ++i) {
        const FriendInfo& found = info->friends[i];
        for (sFriendInfo& friendInfo : GlobalVar::friends) {
            if (info->found) {
                if (friendInfo.socialId != found.userName) continue;
                friendInfo.uid = found.uid;
                std::string message = text("notifyonline");
                replaceFirst(message, "@user", friendInfo.name);
                showHeadband(message, kFriendOnlineSeconds);
            } else {
                if (friendInfo.uid != found.uid) continue;
                friendInfo.uid = 0;
            }
            // Only the first matching friend is updated for each entry.
            break;
        }
    }
}

// The message holds parallel arrays in which index i describes the friend uid[i].
void GameMsgHandle::handleFriendsStatus(const unsigned char* bytes, unsigned length) {
    auto status = std::make_unique<CommandNotifyFriendsStatus>();
    if (!decode(bytes, length, CommandNotifyFriendsStatus_fields, *status)) return;
    for (pb_size_t i = 0; i < status->uid_count; ++i) {
        for (sFriendInfo& friendInfo : GlobalVar::friends) {
            if (friendInfo.uid != status->uid[i]) continue;
            // The other arrays may be shorter than the uid array, so each is checked on its own
            // and a missing entry keeps the old value. With 3 uids and 2 money values, the third
            // friend keeps his earlier money.
            if (i < status->roomIndex_count) friendInfo.roomIndex = status->roomIndex[i];
            if (i < status->gameSvrId_count) friendInfo.gameSvrId = status->gameSvrId[i];
            if (i < status->money_count) friendInfo.money = status->money[i];
            if (i < status->roomLevel_count) friendInfo.gameType = status->roomLevel[i];
            if (i < status->minBet_count) friendInfo.roomBet = status->minBet[i];
            break;
        }
    }
    // Called once after all entries are stored, so the list is redrawn from complete data.
    if (ClientHooks::get().refreshFriendList) ClientHooks::get().refreshFriendList();
}

void GameMsgHandle::handleNotifyGiftCodeResult(const unsigned char* bytes, unsigned length) {
    CommandNotifyGiftCodeResult result = CommandNotifyGiftCodeResult_init_zero;
    if (!decode(bytes, length, CommandNotifyGiftCodeResult_fields, result)) return;
    // -1 marks a code that was not redeemed, so the receiver can tell it from a chip amount.
    if (ClientHooks::get().giftCodeResult)
        ClientHooks::get().giftCodeResult(result.redeemed ? result.chips : -1);
}

void GameMsgHandle::handleBrokeSupport(int amount) {
    if (!GlobalVar::myInfo) return;
    // Added before either scene is told, because the lobby text below is built from this balance.
    // In any other scene the money is still credited, just not shown.
    GlobalVar::myInfo->money += amount;
    if (auto* lobby = dynamic_cast<LobbySceneApi*>(GlobalVar::curScene)) {
        lobby->updateUserInfo(util_moneyShorten(GlobalVar::myInfo->money), shownName(GlobalVar::myInfo));
        if (ClientHooks::get().showSupportGold) ClientHooks::get().showSupportGold(amount);
    } else if (auto* table = dynamic_cast<VantoSceneApi*>(GlobalVar::curScene)) {
        if (GlobalVar::curScene->getParent()) table->activateBrokeSupport(amount);
    }
}

void GameMsgHandle::doRequestUpdateFreeChip(int type) {
    // Starting from the zero initialiser leaves no field or presence flag undefined when the
    // message is encoded.
    CommandRequestUpdateFreeChip request = CommandRequestUpdateFreeChip_init_zero;
    request.cmdId = kCmdRequestUpdateFreeChip;
    request.rewardType = type;
    NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestUpdateFreeChip_fields, kFreeChipMaxSize);
}

// Sends the same message type that handleFriendsInfo receives, with found clear.
void GameMsgHandle::doRequestFindFriends(const std::vector<FriendInfo>& friends) {
    auto request = std::make_unique<CommandNotifyFriendsInfo>();
    request->cmdId = kCmdNotifyFriendsInfo;
    request->found = false;
    // Friends beyond the limit are left out: of 130 only the first 100 are sent.
    const size_t count = std::min(friends.size(), kMaxFriendsSent);
    for (size_t i = 0; i < count; ++i) request->friends[i] = friends[i];
    request->friends_count = static_cast<pb_size_t>(count);
    NetworkManager::getInstance()->sendPBCmd(request.get(), CommandNotifyFriendsInfo_fields,
                                             kFriendsInfoMaxSize);
}

void GameMsgHandle::doRequestFriendsStatus() {
    // Carries the command id alone; no uids are listed.
    CommandRequestFriendsStatus request = CommandRequestFriendsStatus_init_zero;
    request.cmdId = kCmdRequestFriendsStatus;
    NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestFriendsStatus_fields,
                                             kFriendsStatusMaxSize);
}

void GameMsgHandle::doRequestJoinRoomWithFriend(unsigned uid) {
    CommandRequestJoinRoomWithFriend request = CommandRequestJoinRoomWithFriend_init_zero;
    request.cmdId = kCmdRequestJoinRoomWithFriend;
    // The uid is sent as given, without checking it against GlobalVar::friends, where 0 stands for
    // a friend whose uid was reset.
    request.friendUid = uid;
    NetworkManager::getInstance()->sendPBCmd(&request, CommandRequestJoinRoomWithFriend_fields,
                                             kJoinWithFriendMaxSize);
}

}  // namespace CLIENT
