// The room events the world runner prints: every line names the second of the
// look and the room it is about, and what it says of a seat is what the room
// holds at that moment.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "CBaseServer.h"
#include "CGameServer.h"
#include "CRoom.h"
#include "CUserInfo.h"
#include "TempDir.h"
#include "WorldEvents.h"
#include "WorldSession.h"

namespace {

// The lines written to the file since `from`.
std::vector<std::string> linesSince(std::FILE* f, long from) {
    std::fflush(f);
    const long end = std::ftell(f);
    std::string text(static_cast<size_t>(end - from), '\0');
    std::fseek(f, from, SEEK_SET);
    const size_t got = std::fread(&text[0], 1, text.size(), f);
    text.resize(got);
    std::fseek(f, end, SEEK_SET);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game server whose name a line gives after "<second> s  ", and the rest of the line after
// "room "; -1 when no game name fits.
int gameOf(const std::string& line, const std::string& prefix, std::string* rest) {
    for (int id = 0; id < CBaseServer::getInstance()->getNumGameServer(); ++id) {
        const std::string head = prefix + WorldSession::gameName(id) + " room ";
        if (line.compare(0, head.size(), head) == 0) {
            *rest = line.substr(head.size());
            return id;
        }
    }
    return -1;
}

class WorldEventsTest : public ::testing::Test {
  protected:
    void TearDown() override { WorldSession::stop(); }
    TempDir data;
};

}  // namespace

TEST_F(WorldEventsTest, EveryLineNamesItsSecondAndItsRoomAndSeatsAsTheyAre) {
    WorldSession::start(data.path, VANTO_RESOURCES);
    ASSERT_TRUE(WorldSession::login());
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    WorldEvents events(out);
    int opened = 0, sat = 0, started = 0;
    for (int64_t second = 0; second <= 300; ++second) {
        if (second > 0) WorldSession::tick();
        const long from = std::ftell(out);
        events.observe(second);
        for (const std::string& line : linesSince(out, from)) {
            std::string rest;
            const int id = gameOf(line, "  >> " + std::to_string(second) + " s  ", &rest);
            ASSERT_GE(id, 0) << line;
            size_t used = 0;
            const int index = std::stoi(rest, &used);
            const SERVER::CRoom* room = CBaseServer::getInstance()->getGameSeverById(id)->getRoomById(index);
            ASSERT_NE(room, nullptr) << line;
            rest = rest.substr(used);
            opened += rest.compare(0, 8, " opened:") == 0;
            started += rest.find(": game started") == 0;
            const size_t at = rest.find(" sat at chair ");
            if (at == std::string::npos) continue;
            ++sat;
            const CRoomUser* seat = room->getUserByChair(std::stoi(rest.substr(at + 14)));
            ASSERT_TRUE(seat->isOccupied()) << line;
            EXPECT_NE(rest.find(seat->user->displayName), std::string::npos) << line;
            EXPECT_NE(rest.find("with " + std::to_string(seat->user->tableMoney) + " chips"),
                      std::string::npos)
                << line;
        }
    }
    std::fclose(out);
    EXPECT_GT(opened, 0);
    EXPECT_GT(sat, 0);
    EXPECT_GT(started, 0);
}
