// The automatic player's reading of the server's messages: where it is, its
// chips, its cards and whose turn it is.
#include <algorithm>

#include "AutoClient.h"
#include "Binh.pb.h"
#include "CBaseServer.h"
#include "CardUtils.h"
#include "Command.pb.h"
#include "CommandIds.h"
#include "PbUtil.h"
#include "Poker.pb.h"
#include "Room.pb.h"
#include "TLMN.pb.h"
#include "TLMNRule.h"
#include "Tala.pb.h"

// Called with cards the server says have left the hand. Both lists are trimmed together, because
// handGroup marks a card as eaten when it is found in eaten and a leftover entry there would
// outlive the card. A card that is not held changes nothing.
void AutoClient::removeFromHand(int32_t card) {
    hand.erase(std::remove(hand.begin(), hand.end(), card), hand.end());
    eaten.erase(std::remove(eaten.begin(), eaten.end(), card), eaten.end());
}

// The bytes are decoded twice: first as a bare Command to learn the id, then in the chosen case as
// the full message. A message that fails to decode is dropped, and but for the room list and the
// start of a game the state stays as it was.
void AutoClient::onMsg(const uint8_t* bytes, size_t length) {
    Command header = Command_init_zero;
    if (!pbutil::decode(Command_fields, bytes, length, &header)) return;
    // Only these four messages restart the idle count; chat, bets, throws and money answers do
    // not.
    if (header.cmdId == kCmdNotifyStartGame || header.cmdId == kCmdNotifyChangeTurn ||
        header.cmdId == kCmdNotifyGameResult || header.cmdId == kCmdNotifyJoinRoomSuccess) {
        idleSeconds = 0;
    }
    switch (header.cmdId) {
        case kCmdNotifyLoginResult: {
            CommandNotifyLoginResult msg = CommandNotifyLoginResult_init_zero;
            // A refused login leaves the phase and the reward notes untouched.
            if (!pbutil::decode(CommandNotifyLoginResult_fields, bytes, length, &msg) || !msg.success) break;
            phase = kLobby;
            // Videos pay again with every login; the daily gift is looked at once per login.
            videosLeft = CBaseServer::kVideoRewardLimit;
            dailyGiftChecked = false;
            giftCodeTried = false;
            break;
        }
        case kCmdNotifyMyInfo: {
            CommandNotifyMyInfo msg = CommandNotifyMyInfo_init_zero;
            if (!pbutil::decode(CommandNotifyMyInfo_fields, bytes, length, &msg)) break;
            // Both amounts are replaced by the server's figures and are not adjusted by the bets
            // or results read elsewhere, so getChips is only as fresh as the last of these
            // answers.
            wallet = msg.userInfo.money;
            tableMoney = msg.userInfo.tableMoney;
            rewardTaken[0] = msg.rated;
            rewardTaken[1] = msg.shared;
            rewardTaken[2] = msg.invited;
            rewardTaken[3] = msg.liked;
            break;
        }
        case kCmdNotifyJoinGameServerSuccess: {
            CommandNotifyJoinGameServerSuccess msg = CommandNotifyJoinGameServerSuccess_init_zero;
            if (!pbutil::decode(CommandNotifyJoinGameServerSuccess_fields, bytes, length, &msg)) break;
            phase = kInGameServer;
            // Later messages are decoded by this id, since start, turn and throw messages share
            // their command ids between games but not their layouts.
            gameSvrId = msg.gameSvrId;
            listedRooms.clear();
            break;
        }
        case kCmdNotifyLeftGameServerSuccess:
            // gameSvrId keeps its value here, so it is the phase that tells the player is outside.
            phase = kLobby;
            break;
        case kCmdNotifyRoomList: {
            CommandNotifyRoomList msg = CommandNotifyRoomList_init_zero;
            // Cleared before decoding, so a bad answer leaves an empty list rather than rooms from
            // an older one.
            listedRooms.clear();
            if (!pbutil::decode(CommandNotifyRoomList_fields, bytes, length, &msg)) break;
            listedRooms.assign(msg.roomId, msg.roomId + msg.roomId_count);
            break;
        }
        case kCmdNotifyJoinRoomSuccess: {
            CommandNotifyJoinRoomSuccess msg = CommandNotifyJoinRoomSuccess_init_zero;
            if (!pbutil::decode(CommandNotifyJoinRoomSuccess_fields, bytes, length, &msg)) break;
            // The answer names the seat count as the chair of a viewer.
            const bool seated = msg.chair >= 0 && static_cast<pb_size_t>(msg.chair) < msg.seatStatus_count;
            // With four seats, chairs 0 to 3 are seated while chair 4 means a viewer, stored as
            // -1. The rest of the code tests chair >= 0 to know whether the player sits.
            phase = seated ? kSeated : kViewing;
            chair = seated ? msg.chair : -1;
            // The table's lowest bet is also the step playPoker adds on top of what is owed when
            // it raises.
            bet = msg.minBet;
            myTurn = false;
            buyInChips = 0;
            leaving = false;
            ++counts.roomsJoined;
            break;
        }
        case kCmdNotifyUserJoinRoom: {
            // A buy-in of mine took a chair.
            CommandNotifyUserJoinRoom msg = CommandNotifyUserJoinRoom_init_zero;
            if (!pbutil::decode(CommandNotifyUserJoinRoom_fields, bytes, length, &msg) ||
                msg.userInfo.uid != kMe)
                break;
            // Only a viewer can take a chair this way; a notice about me while already seated must
            // not reset the buy-in of the table being played.
            if (phase != kViewing) break;
            phase = kSeated;
            chair = msg.chair;
            buyInChips = 0;
            leaving = false;
            break;
        }
        case kCmdNotifyUserLeftRoom: {
            // My stand-up: the chair is gone, I watch.
            CommandNotifyUserLeftRoom msg = CommandNotifyUserLeftRoom_init_zero;
            if (!pbutil::decode(CommandNotifyUserLeftRoom_fields, bytes, length, &msg) ||
                msg.userInfo.uid != kMe)
                break;
            // The chair must match as well, so a repeated or late notice cannot take away a chair
            // taken since.
            if (phase != kSeated || msg.chair != chair) break;
            phase = kViewing;
            chair = -1;
            myTurn = false;
            break;
        }
        case kCmdNotifyLeftRoomSuccess:
            phase = kInGameServer;
            chair = -1;
            myTurn = false;
            break;
        case kCmdNotifyKickFromRoom: {
            CommandNotifyKickFromRoom msg = CommandNotifyKickFromRoom_init_zero;
            // A kick naming another chair concerns another player. While the player only watches,
            // chair is -1 and no real chair number matches.
            if (!pbutil::decode(CommandNotifyKickFromRoom_fields, bytes, length, &msg) || msg.chair != chair)
                break;
            // A stand-up kick leaves a viewer; a closed room sends everyone back to the game server.
            phase = msg.reason == 0 ? kInGameServer : kViewing;
            chair = -1;
            myTurn = false;
            break;
        }
        case kCmdNotifyStartGame:
            onStartGame(bytes, length);
            break;
        case kCmdNotifyChangeTurn: {
            // Each game has its own turn message, the chair always in field 2; Tá lả adds the phase.
            int32_t turnChair = -1;
            if (gameSvrId == kGameTala) {
                CommandNotifyChangeTurnTaLa msg = CommandNotifyChangeTurnTaLa_init_zero;
                if (!pbutil::decode(CommandNotifyChangeTurnTaLa_fields, bytes, length, &msg)) break;
                turnChair = msg.chair;
                // Stored whoever has the turn, but read by playTala only on my own: 6 takes a
                // card, 7 throws, 9 lays melds and 8 sends cards onto melds.
                turnPhase = msg.phase;
            } else if (isTLMN(gameSvrId)) {
                CommandNotifyChangeTurnTLMN msg = CommandNotifyChangeTurnTLMN_init_zero;
                if (!pbutil::decode(CommandNotifyChangeTurnTLMN_fields, bytes, length, &msg)) break;
                turnChair = msg.chair;
            } else {
                CommandNotifyChangeTurnPokerUS msg = CommandNotifyChangeTurnPokerUS_init_zero;
                if (!pbutil::decode(CommandNotifyChangeTurnPokerUS_fields, bytes, length, &msg)) break;
                turnChair = msg.chair;
            }
            // Without the chair >= 0 test a viewer, whose chair is -1, would match a message
            // naming no chair. The plain assignment also ends my turn as soon as another chair is
            // named.
            myTurn = chair >= 0 && turnChair == chair;
            break;
        }
        case kCmdNotifyGameResult:
            if (chair >= 0) {
                ++counts.results;
                // gameSvrId starts at -1, so the range is checked before it indexes the array.
                if (gameSvrId >= 0 && gameSvrId < kGameKindCount) ++counts.resultsOf[gameSvrId];
                resultSeen = true;
            }
            break;
        case kCmdNotifyGameEnd:
            myTurn = false;
            break;
        default:
            onGameCommand(header.cmdId, bytes, length);
            break;
    }
}

// Everything known of the last game is wiped before anything is decoded, so a viewer or a failed
// decode ends up with an empty hand instead of old cards.
void AutoClient::onStartGame(const uint8_t* bytes, size_t length) {
    hand.clear();
    eaten.clear();
    board.clear();
    tableGroup = CardUtils::emptyGroup();
    firstCard = -1;
    myTurn = false;
    std::fill(std::begin(handBet), std::end(handBet), 0);
    roundBet = 0;
    publicCardChosen = 0;
    lastThrowChair = -1;
    lastThrowCard = -1;
    // Past this point chair is not negative, which lets the casts to an unsigned type below be
    // compared with hands_count without wrapping.
    if (chair < 0) return;
    auto take = [this](const CardGroup& mine) { hand.assign(mine.cards, mine.cards + mine.cards_count); };
    if (isTLMN(gameSvrId)) {
        CommandNotifyStartGameTLMN msg = CommandNotifyStartGameTLMN_init_zero;
        if (!pbutil::decode(CommandNotifyStartGameTLMN_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
        // Kept until the first throw is seen; chooseThrowTLMN must lead with this card when the
        // hand holds it.
        firstCard = msg.data.firstCard;
    } else if (gameSvrId == kGameTala) {
        CommandNotifyStartGameTaLa msg = CommandNotifyStartGameTaLa_init_zero;
        if (!pbutil::decode(CommandNotifyStartGameTaLa_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
    } else if (gameSvrId == kGameBinh) {
        CommandNotifyStartBinh msg = CommandNotifyStartBinh_init_zero;
        if (!pbutil::decode(CommandNotifyStartBinh_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.binhData.hands_count) take(msg.binhData.hands[chair]);
        // A player takes a while to arrange, well within the time given.
        arrangeSeconds = 3 + pick(15);
    } else if (gameSvrId == kGamePokerUS) {
        CommandNotifyStartGamePokerUS msg = CommandNotifyStartGamePokerUS_init_zero;
        if (!pbutil::decode(CommandNotifyStartGamePokerUS_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
        // Bets already placed at the deal count too: with a round bet of 200 and 100 of mine in,
        // playPoker owes 100. The limit of 8 is the size of handBet.
        for (pb_size_t c = 0; c < msg.data.handBet_count && c < 8; ++c) handBet[c] = msg.data.handBet[c];
        roundBet = msg.data.roundBet;
        // The group's array may be wider than the cards it holds: its card count says how many are out.
        const CardGroup& dealt = msg.data.publicCards;
        for (int i = 0; i < CardUtils::countOf(dealt) && i < static_cast<int>(dealt.cards_count); ++i) {
            // playPoker takes the betting round from the board's size less two, so three cards
            // give round 1 and five give round 3; an invalid card counted here would shift it.
            if (CardUtils::isValidCard(dealt.cards[i])) board.push_back(dealt.cards[i]);
        }
    } else if (gameSvrId == kGamePokerHK) {
        CommandNotifyStartGamePokerHK msg = CommandNotifyStartGamePokerHK_init_zero;
        if (!pbutil::decode(CommandNotifyStartGamePokerHK_fields, bytes, length, &msg)) return;
        if (static_cast<pb_size_t>(chair) < msg.data.hands_count) take(msg.data.hands[chair]);
        for (pb_size_t c = 0; c < msg.data.handBet_count && c < 8; ++c) handBet[c] = msg.data.handBet[c];
        roundBet = msg.data.roundBet;
    }
    // Cards the server hides from me are not mine to play.
    hand.erase(
        std::remove_if(hand.begin(), hand.end(), [](int32_t card) { return !CardUtils::isValidCard(card); }),
        hand.end());
}

void AutoClient::onThrowCard(const uint8_t* bytes, size_t length) {
    if (gameSvrId == kGameTala) {
        CommandNotifyThrowCardTaLa msg = CommandNotifyThrowCardTaLa_init_zero;
        if (!pbutil::decode(CommandNotifyThrowCardTaLa_fields, bytes, length, &msg)) return;
        lastThrowChair = msg.chair;
        lastThrowCard = msg.card;
        // My cards leave the hand when the server announces the throw, not when it is sent, so a
        // refused throw keeps them.
        if (msg.chair == chair) removeFromHand(msg.card);
        return;
    }
    CommandNotifyThrowCardTLMN msg = CommandNotifyThrowCardTLMN_init_zero;
    if (!pbutil::decode(CommandNotifyThrowCardTLMN_fields, bytes, length, &msg)) return;
    // A negative type is a pass: the combination on the table and the opening card stay as they
    // are.
    if (msg.type >= 0) {
        firstCard = -1;
        // The type is worked out again by the rule engine from the cards, not copied from the
        // message, as chooseThrowTLMN hands this group back to the same engine to find a greater
        // one.
        tableGroup = TLMNRule::getGroupType(groupOf(msg.cards, msg.cards_count));
        if (msg.chair == chair) {
            for (pb_size_t i = 0; i < msg.cards_count; ++i) removeFromHand(msg.cards[i]);
        }
    }
    // Done last, so a throw or a pass that closes the round leaves the table empty and the next
    // throw leads.
    if (msg.newRound) tableGroup = CardUtils::emptyGroup();
}

void AutoClient::onGameCommand(int32_t cmdId, const uint8_t* bytes, size_t length) {
    switch (cmdId) {
        case kCmdNotifyThrowCard:
            onThrowCard(bytes, length);
            break;
        case kCmdNotifyGetCard: {
            CommandNotifyGetCardTaLa msg = CommandNotifyGetCardTaLa_init_zero;
            if (!pbutil::decode(CommandNotifyGetCardTaLa_fields, bytes, length, &msg)) break;
            // Comes before the chair check because an eaten discard is gone for everyone, whoever
            // took it. A negative source is a draw from the pile and leaves the discard alone.
            if (msg.source >= 0) lastThrowCard = -1;  // the discard is gone
            if (msg.chair != chair || !CardUtils::isValidCard(msg.card)) break;
            hand.push_back(msg.card);
            // Eaten cards stay in hand as well; handGroup passes the mark on to the Tá lả rules.
            if (msg.source >= 0) eaten.push_back(msg.card);
            break;
        }
        case kCmdNotifySpendCard: {
            CommandNotifySpendCardTaLa msg = CommandNotifySpendCardTaLa_init_zero;
            if (!pbutil::decode(CommandNotifySpendCardTaLa_fields, bytes, length, &msg) || msg.chair != chair)
                break;
            for (pb_size_t i = 0; i < msg.cards_count; ++i) removeFromHand(msg.cards[i]);
            break;
        }
        case kCmdNotifyShowCards: {
            // Mậu binh uses the same command id for its arrangements, which must not be read as Tá
            // lả melds.
            if (gameSvrId != kGameTala) break;
            // Laid melds leave the hand.
            CommandNotifyShowCardsTaLa msg = CommandNotifyShowCardsTaLa_init_zero;
            if (!pbutil::decode(CommandNotifyShowCardsTaLa_fields, bytes, length, &msg) || msg.chair != chair)
                break;
            for (pb_size_t m = 0; m < msg.melds.melds_count; ++m) {
                const CardGroup& meld = msg.melds.melds[m];
                for (pb_size_t i = 0; i < meld.cards_count; ++i) removeFromHand(meld.cards[i]);
            }
            break;
        }
        case kCmdNotifyBet: {
            if (!isPoker(gameSvrId)) break;
            CommandNotifyBetPokerUS msg = CommandNotifyBetPokerUS_init_zero;
            if (!pbutil::decode(CommandNotifyBetPokerUS_fields, bytes, length, &msg)) break;
            // The chair is checked before it indexes the eight entries of handBet. A check (0) or
            // a fold (-1) puts in no chips and changes no total.
            if (msg.chair < 0 || msg.chair >= 8 || msg.amount <= 0) break;
            handBet[msg.chair] += msg.amount;
            // The amount is what was added, not the new total: a chair with 50 in that puts in 150
            // stands at 200, and a round bet of 100 rises to 200.
            roundBet = std::max(roundBet, handBet[msg.chair]);
            break;
        }
        case kCmdNotifyDealCard:
            // A new betting round: nobody has bet in it yet.
            roundBet = 0;
            if (gameSvrId == kGamePokerUS) {
                CommandNotifyDealCardPokerUS msg = CommandNotifyDealCardPokerUS_init_zero;
                if (pbutil::decode(CommandNotifyDealCardPokerUS_fields, bytes, length, &msg))
                    board.insert(board.end(), msg.cards, msg.cards + msg.cards_count);
            } else if (gameSvrId == kGamePokerHK) {
                CommandNotifyDealCardPokerHK msg = CommandNotifyDealCardPokerHK_init_zero;
                // The message holds one card for each chair, and only mine joins the hand. A
                // hidden card or none is skipped, because playPoker judges the stage of the game
                // by the hand's size.
                if (pbutil::decode(CommandNotifyDealCardPokerHK_fields, bytes, length, &msg) && chair >= 0 &&
                    static_cast<pb_size_t>(chair) < msg.cards_count &&
                    CardUtils::isValidCard(msg.cards[chair]))
                    hand.push_back(msg.cards[chair]);
            }
            break;
        default:
            break;
    }
}
