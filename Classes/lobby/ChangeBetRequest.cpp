/*
 * Checks a new minimum bet and sends it as a request or a notice, depending on ask; true means the
 * command was handed over, not that the bet changed.
 */
#include "ChangeBetRequest.h"

#include <cstdint>

#include "ClientRoom.h"
#include "CommandIds.h"
#include "GlobalVar.h"
#include "NetworkManager.h"
#include "Room.pb.h"
#include "base/Log.h"
#include "ui/LoadingIcon.h"

bool requestChangeMinBet(int64_t bet, bool ask) {
    if (!GlobalVar::room) {
        eng::log("change bet: not in a room");
        return false;
    }
    if (bet == GlobalVar::room->minBet) return false;
    // The request holds 32 bits, so the check precedes the cast: 3000000000 exceeds 2147483647 and
    // is refused.
    if (bet <= 0 || bet > INT32_MAX) {
        eng::log("change bet: %lld does not fit the request", static_cast<long long>(bet));
        return false;
    }
    util_showLoadingIcon(1.0f);
    CommandRequestChangeMinBet req = CommandRequestChangeMinBet_init_zero;
    req.cmdId = ask ? kCmdRequestChangeMinBet : kCmdNotifyChangeMinBet;
    req.minBet = static_cast<int32_t>(bet);
    req.seconds = 0;
    CLIENT::NetworkManager::getInstance()->sendPBCmd(&req, CommandRequestChangeMinBet_fields,
                                                     CommandRequestChangeMinBet_size);
    return true;
}
