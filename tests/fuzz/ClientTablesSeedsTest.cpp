// The committed seed inputs of the table fuzz target: each one (but those that change frames from
// the login on) seats the client at a table of its game through the real server, lets the game run with some
// of the server's frames changed, and leaves no table call a real table could not draw (a chair outside the
// room, a count past the cards). Every game kind has seeds, and together they change frames in every game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CGameConfig.h"
#include "ClientTablesInput.h"
#include "TableStandIns.h"

namespace {

std::vector<std::filesystem::path> seeds() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VANTO_TABLE_SEEDS))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ClientTablesSeeds, EverySeedSeatsTheClientAndLeavesNoOddTableCall) {
    clienttables::initialise();
    const std::vector<std::filesystem::path> files = seeds();
    ASSERT_FALSE(files.empty());
    std::vector<int> seated(kGameKindCount, 0), changed(kGameKindCount, 0);
    for (const std::filesystem::path& file : files) {
        const std::vector<uint8_t> input = readFile(file);
        ASSERT_GE(input.size(), 3u) << file;
        standins::oddities().clear();
        clienttables::runInput(input.data(), input.size());
        const clienttables::Reached& reached = clienttables::lastReached();
        const int kind = input[0] % kGameKindCount;
        // A seed whose frames change from the login on may keep the client from any table.
        const bool changesFromLogin = (input[2] & 0x40) != 0;
        if (!changesFromLogin) {
            EXPECT_TRUE(reached.seated) << file;
        }
        EXPECT_GT(reached.requestsSent, 0) << file;
        seated[kind] += reached.seated;
        changed[kind] += reached.changedFrames;
        for (const auto& [call, count] : standins::oddities())
            ADD_FAILURE() << file << ": the table was handed what it cannot draw in " << call << " (" << count
                          << " times)";
    }
    for (int kind = 0; kind < kGameKindCount; ++kind) {
        EXPECT_GT(seated[kind], 0) << "no seed seats the client at game " << kind;
        EXPECT_GT(changed[kind], 0) << "no seed changes a frame of game " << kind;
    }
}

}  // namespace
