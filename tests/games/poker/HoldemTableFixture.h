#pragma once
// The hold'em fixture with the recording table scene: every table the room list opens is a
// RecordingHoldem, and openTable() sits at the one quick play finds.
#include "HoldemFixture.h"
#include "HoldemTable.h"
#include "ServerSeed.h"

class HoldemTableFixture : public HoldemFixture {
  protected:
    void SetUp() override {
        HoldemFixture::SetUp();
        // Dealt from a fixed seed: on the clock, whether the hand a test waits for came within
        // its budget was luck.
        ServerSeed::set(7);
        VantoScene::setTableFactory(kGamePokerUS,
                                    [] { return static_cast<VantoScene*>(RecordingHoldem::create()); });
    }
    // Logged in and at the table quick play finds; false when it did not come up.
    bool openTable() {
        enterHoldemTable();
        table = current<RecordingHoldem>();
        return table != nullptr;
    }
    RecordingHoldem* table = nullptr;
};
