#pragma once
// The books the robot keeps while it plays. Reading the server here is a check, never an action:
// the chips every seat shows against the server's seats, the player's chips on the lobby's bar
// against his account, the world's chip ledger, the stored account, and every log line that
// reports an error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WorldLedger;

namespace robot {

class RobotChecks {
  public:
    // A difference between screen and server must last this long to be a fault: the screen
    // follows the server's messages a few frames late, and its counting effects take a moment.
    static constexpr float kSettleSeconds = 3.0f;

    RobotChecks();
    ~RobotChecks();

    // Starts hearing the log; the ledger starts when the player is first logged in.
    void start();
    void stop();

    // After a frame of dt seconds: starts the ledger once the server knows the player, and
    // compares the screen's money with the server's, counting a fault when a difference lasts.
    void afterFrame(float dt);
    // The whole books: the ledger and the stored account (after every hand and every minute).
    void checkBooks();

    const std::vector<std::string>& getFaults() const { return faults; }
    int64_t getBookChecks() const { return bookChecks; }
    int64_t getScreenChecks() const { return screenChecks; }
    bool ledgerStarted() const { return ledger != nullptr; }
    // The chip ledger balanced at the last check of the books.
    bool ledgerBalanced() const { return lastLedgerDifference.empty(); }

    // True for a log line that reports an error (what no frame may log).
    static bool isErrorLine(const std::string& line);

    // The screen's money texts and what the server's figures show written the same way, for
    // the table the player sits at, and for the lobby's bar; empty lists when neither is up.
    static void tableMoney(std::vector<std::string>& shown, std::vector<std::string>& server);
    static void lobbyMoney(std::vector<std::string>& shown, std::vector<std::string>& server);

  private:
    void fault(const std::string& what);
    void compareScreen(float dt);

    std::unique_ptr<WorldLedger> ledger;
    std::vector<std::string> faults;
    std::vector<std::string> loggedErrors;
    float mismatchSeconds = 0.0f;
    std::string mismatch;
    std::string lastLedgerDifference;
    int64_t bookChecks = 0;
    int64_t screenChecks = 0;
    int failedSavesSeen = 0;
    bool listening = false;
};

}  // namespace robot
