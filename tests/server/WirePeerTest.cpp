// Our wire format is plain protobuf: any protobuf peer built from our .proto
// files reads what we send, and we read what it sends. The frames come from a
// run of the world with the automatic client (every request it sends, every
// message the server answers and notifies, the stored record), up to a few of
// each message; the reference library (Debian's protoc and python3-protobuf)
// parses each, checks its required fields and re-encodes it byte for byte; then
// what it encoded, as read and with every number changed, must decode here and
// encode back to its very bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutoClient.h"
#include "PbUtil.h"
#include "ServerFixture.h"
#include "WireMessages.inc"

namespace {

constexpr int kFramesPerMessage = 40;
constexpr int kSecondsPerGame = 20 * 60;

const SWireMessage* byName(const std::string& name) {
    for (const SWireMessage& m : kWireMessages) {
        if (name == m.name) return &m;
    }
    return nullptr;
}

const SWireMessage* byFields(const pb_msgdesc_t* fields) {
    for (const SWireMessage& m : kWireMessages) {
        if (m.fields == fields) return &m;
    }
    return nullptr;
}

struct Frame {
    std::string name;
    std::vector<uint8_t> bytes;
};

void writeFrames(const std::string& path, const std::vector<Frame>& frames) {
    std::ofstream out(path, std::ios::binary);
    for (const Frame& f : frames) {
        const uint16_t nameLength = static_cast<uint16_t>(f.name.size());
        const uint32_t length = static_cast<uint32_t>(f.bytes.size());
        const uint8_t head[2] = {static_cast<uint8_t>(nameLength), static_cast<uint8_t>(nameLength >> 8)};
        out.write(reinterpret_cast<const char*>(head), 2);
        out.write(f.name.data(), static_cast<std::streamsize>(f.name.size()));
        const uint8_t size[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                 static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
        out.write(reinterpret_cast<const char*>(size), 4);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
    }
}

std::vector<Frame> readFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Frame> frames;
    size_t at = 0;
    while (at + 2 <= data.size()) {
        const size_t nameLength = data[at] | (data[at + 1] << 8);
        at += 2;
        if (at + nameLength + 4 > data.size()) break;
        Frame f;
        f.name.assign(reinterpret_cast<const char*>(&data[at]), nameLength);
        at += nameLength;
        const size_t length =
            data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (static_cast<size_t>(data[at + 3]) << 24);
        at += 4;
        if (at + length > data.size()) break;
        f.bytes.assign(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + length));
        at += length;
        frames.push_back(f);
    }
    return frames;
}

class WirePeerTest : public ServerFixture {
  protected:
    void SetUp() override {
        restart(nullptr);
        CBaseServer::setGameLogicFactory(nullptr);
        GameMsgHandle::getInstance()->setMsgHook(nullptr);
    }
    void TearDown() override {
        pbutil::setEncodeObserver(nullptr);
        ServerFixture::TearDown();
    }

    // Every game a while, keeping the first frames of each message.
    std::vector<Frame> captureWorld() {
        std::vector<Frame> frames;
        std::map<std::string, int> kept;
        pbutil::setEncodeObserver([&](const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length) {
            const SWireMessage* m = byFields(fields);
            if (!m || kept[m->name]++ >= kFramesPerMessage) return;
            frames.push_back(Frame{m->name, std::vector<uint8_t>(bytes, bytes + length)});
        });
        AutoClient client(20261227);
        client.attach();
        for (int gs = 0; gs < kGameKindCount; ++gs) {
            client.playGame(gs, kSecondsPerGame);
            for (int t = 0; t < kSecondsPerGame + 30; ++t) {
                client.step();
                tick(1);
            }
        }
        pbutil::setEncodeObserver(nullptr);
        return frames;
    }
};

TEST_F(WirePeerTest, ReferenceProtobufReadsOurFramesAndWeReadItsFrames) {
    const std::vector<Frame> frames = captureWorld();
    std::set<std::string> kinds;
    for (const Frame& f : frames) kinds.insert(f.name);
    // Both directions of every game: requests, start and result messages, the stored record.
    for (const char* expected :
         {"CommandRequestLogin", "CommandNotifyLoginResult", "sOfflineData", "CommandNotifyStartGamePokerUS",
          "CommandNotifyStartGamePokerHK", "CommandNotifyStartGameTLMN", "CommandNotifyStartGameTaLa",
          "CommandNotifyStartBinh", "CommandRequestSpinSlotMachine", "CommandRequestBetPokerUS"}) {
        EXPECT_TRUE(kinds.count(expected)) << expected << " never encoded";
    }
    ASSERT_GT(kinds.size(), 40u) << "too few kinds of message to say much";

    const std::string sent = dir.path + "ours.bin";
    const std::string back = dir.path + "theirs.bin";
    writeFrames(sent, frames);
    const std::string command = std::string("/usr/bin/python3 '") + VANTO_WIRE_PEER + "' '" + VANTO_PROTOC +
                                "' '" + VANTO_PROTO_DIR + "' '" + dir.path + "' '" + sent + "' '" + back +
                                "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof(line), pipe)) output += line;
        const int status = ::pclose(pipe);
        EXPECT_EQ(status, 0) << output;
    } else {
        FAIL() << "cannot run " << command;
    }

    const std::vector<Frame> theirs = readFrames(back);
    ASSERT_EQ(theirs.size(), 2 * frames.size()) << output;
    for (const Frame& f : theirs) {
        const SWireMessage* m = byName(f.name);
        ASSERT_NE(m, nullptr) << f.name;
        std::vector<uint8_t> record(m->recordSize);
        const char* error = nullptr;
        ASSERT_TRUE(pbutil::decode(m->fields, f.bytes.data(), f.bytes.size(), record.data(), &error))
            << f.name << ": " << (error ? error : "");
        std::vector<uint8_t> again;
        ASSERT_TRUE(pbutil::encode(m->fields, record.data(), m->maxEncodedSize, again, &error))
            << f.name << ": " << (error ? error : "");
        EXPECT_EQ(again, f.bytes) << f.name << " does not come back as the peer encoded it";
    }
}

}  // namespace
