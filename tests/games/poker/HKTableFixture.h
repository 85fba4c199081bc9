#pragma once
// The stud fixture with the recording table scene, dealt from a fixed seed: every stud table the
// room list opens is a RecordingHK, and openTable() sits at the one quick play finds.
#include "HKFixture.h"
#include "HKTable.h"
#include "ServerSeed.h"

class HKTableFixture : public HKFixture {
  protected:
    void SetUp() override {
        HKFixture::SetUp();
        // Dealt from a seed, so a kind of hand a test waits for comes at the same hand each run
        // (on the clock, tests started in the same second got the same deal and failed together
        // whenever it lacked the hand they waited for).
        ServerSeed::set(7);
        VantoScene::setTableFactory(kGamePokerHK,
                                    [] { return static_cast<VantoScene*>(RecordingHK::create()); });
    }
    // Logged in and at the table quick play finds; false when it did not come up.
    bool openTable() {
        enterStudTable();
        table = current<RecordingHK>();
        return table != nullptr;
    }
    RecordingHK* table = nullptr;
};
