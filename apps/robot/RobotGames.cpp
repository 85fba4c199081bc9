// The tables of the games beyond hold'em: each game the robot knows adds its case here, and its
// play in a file of its own.
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "RobotPlayer.h"

namespace robot {

// An empty list leaves gameKind as it was. Taking the current count of tables left keeps earlier
// departures from ending the first turn.
void RobotPlayer::setGameKinds(const std::vector<int>& kinds) {
    gameKinds = kinds;
    gameTurn = 0;
    tablesLeftAtTurn = counts.tablesLeft;
    if (!gameKinds.empty()) gameKind = gameKinds.front();
}

std::vector<int> RobotPlayer::everyGame() {
    std::vector<int> kinds;
    for (int kind = kGameTala; kind < kGameKindCount; ++kind) kinds.push_back(kind);
    return kinds;
}

// True once per change in tablesLeft, because passTurn() stores the new count; inLobby() may then
// pick an errand. With fewer than two games the turn never passes.
bool RobotPlayer::nextGameAfterATable() {
    if (gameKinds.size() < 2 || counts.tablesLeft == tablesLeftAtTurn) return false;
    passTurn();
    return true;
}

// The list must not be empty, since its size is the divisor below; both callers check for two or
// more games.
void RobotPlayer::passTurn() {
    tablesLeftAtTurn = counts.tablesLeft;
    secondsInTurn = 0.0f;
    // Wraps to the first game: with three games, turn 2 gives (2 + 1) % 3 = 0.
    gameTurn = (gameTurn + 1) % gameKinds.size();
    gameKind = gameKinds[gameTurn];
}

void RobotPlayer::atGameTable() {
    switch (gameKind) {
        case kGameSlotMachine:
            atSlotTable();
            return;
        case kGameTala:
            atTalaTable();
            return;
        case kGamePokerHK:
            atPokerHKTable();
            return;
        case kGameTLMN:
        case kGameTLMNSolo:
        case kGameTLMNRank:
            atTienLenTable();
            return;
        case kGameBinh:
            atBinhTable();
            return;
        default:
            waitingFor = "a table of game " + std::to_string(gameKind) + " it knows how to play";
            // False means no quit menu was found, so waitingFor stays set and a later step tries
            // again.
            if (leaveTable()) return;
            break;
    }
}

bool RobotPlayer::answerGameDialog(eng::Node* dialog) {
    switch (gameKind) {
        case kGamePokerHK:
            return inChooseCard(dialog);
        default:
            // False lets answerDialog() go on to its general handlers, ending with the back key.
            return false;
    }
}

}  // namespace robot
