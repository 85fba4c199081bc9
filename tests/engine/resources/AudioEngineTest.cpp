/*
 * Exercises the audio engine's bookkeeping: effect ids, playing state, volumes and the list of
 * recorded calls, first without a device and then with a backend attached. A call on the engine is
 * written to its record and, while a backend is set, passed on to it. The engine is a shared
 * singleton, so its state has to be reset after each test for record counts to start from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResetAll.h"
#include "resources/AudioBackend.h"
#include "resources/AudioEngine.h"

using eng::AudioEngine;

namespace {

class AudioEngineTest : public ::testing::Test {
  protected:
    // Clears the singleton's records, playing effects and volumes, which would otherwise carry
    // over into the next test.
    void TearDown() override { testsupport::resetAll(); }
};

// Writes each call it is handed as one line.
class LineBackend : public eng::AudioBackend {
  public:
    std::vector<std::string> lines;

    // The unnamed float after the loop flag is left out of the line, so these tests do not check
    // what the backend gets there. std::to_string writes six decimals, so a pan of -0.5 reads "pan
    // -0.500000"; expected lines must be built the same way.
    void playEffect(unsigned int id, const std::string& file, bool loop, float, float pan,
                    float gain) override {
        lines.push_back("play " + std::to_string(id) + " " + file + (loop ? " loop" : "") + " pan " +
                        std::to_string(pan) + " gain " + std::to_string(gain));
    }
    void stopEffect(unsigned int id) override { lines.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { lines.push_back("stop all"); }
    void preloadEffect(const std::string& file) override { lines.push_back("preload " + file); }
    void unloadEffect(const std::string& file) override { lines.push_back("unload " + file); }
    void playBackgroundMusic(const std::string& file, bool) override { lines.push_back("music " + file); }
    void stopBackgroundMusic() override { lines.push_back("music stop"); }
    void setEffectsVolume(float v) override { lines.push_back("effects " + std::to_string(v)); }
    void setBackgroundMusicVolume(float v) override { lines.push_back("music volume " + std::to_string(v)); }
};

}  // namespace

TEST_F(AudioEngineTest, EffectsGetFreshIdsAndEveryCallIsRecorded) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->preloadEffect("click.mp3");
    unsigned int click = audio->playEffect("click.mp3");
    unsigned int reel = audio->playEffect("reel.mp3", true, 1.0f, 0.0f, 0.5f);
    EXPECT_NE(click, reel);
    // This value is the "no sound" id, so a real effect must not receive it.
    EXPECT_NE(click, 0xFFFFFFFFu);
    EXPECT_TRUE(audio->isEffectPreloaded("click.mp3"));
    EXPECT_TRUE(audio->isEffectPlaying(reel));
    EXPECT_FALSE(audio->isEffectPlaying(click)) << "a one-shot effect counts as finished";

    audio->stopEffect(reel);
    audio->stopEffect(0xFFFFFFFFu);  // the "no sound" id is harmless
    EXPECT_FALSE(audio->isEffectPlaying(reel));

    const auto& r = audio->getRecords();
    // One preload, two plays and two stops. The stop with the "no sound" id changes nothing but
    // still takes a record.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].call, AudioEngine::Call::PRELOAD_EFFECT);
    EXPECT_EQ(r[1].call, AudioEngine::Call::PLAY_EFFECT);
    EXPECT_EQ(r[1].file, "click.mp3");
    EXPECT_FALSE(r[1].loop);
    EXPECT_EQ(r[2].id, reel);
    EXPECT_TRUE(r[2].loop);
    EXPECT_FLOAT_EQ(r[2].gain, 0.5f);
    EXPECT_EQ(r[3].call, AudioEngine::Call::STOP_EFFECT);
    EXPECT_EQ(r[3].id, reel);
}

TEST_F(AudioEngineTest, MusicStopAllAndVolumes) {
    AudioEngine* audio = AudioEngine::getInstance();
    unsigned int a = audio->playEffect("a.mp3", true);
    unsigned int b = audio->playEffect("b.mp3", true);
    // Both effects loop, so they would still count as playing if this call had not ended them.
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));

    audio->playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Volumes are clamped to the range 0 to 1: 1.5 becomes 1 and -1 becomes 0.
    audio->setEffectsVolume(1.5f);
    audio->setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->getRecords().back().call, AudioEngine::Call::MUSIC_VOLUME);
}

TEST_F(AudioEngineTest, ABackendHearsEveryCallWithTheEnginesIdsAndTheRecordStaysTheSame) {
    AudioEngine* audio = AudioEngine::getInstance();
    LineBackend backend;
    audio->setBackend(&backend);
    audio->preloadEffect("deal.wav");
    unsigned int deal = audio->playEffect("deal.wav", true, 1.0f, -0.5f, 0.25f);
    audio->stopEffect(deal);
    audio->stopEffect(0xFFFFFFFFu);
    audio->stopAllEffects();
    audio->unloadEffect("deal.wav");
    audio->playBackgroundMusic("theme.ogg");
    audio->stopBackgroundMusic();
    audio->setEffectsVolume(2.0f);
    audio->setBackgroundMusicVolume(0.5f);
    // The backend lives on this test's stack, so it must be detached before the function returns
    // and TearDown resets the engine. The effect played next shows that the engine works on
    // without one.
    audio->setBackend(nullptr);
    audio->playEffect("after.wav");

    // Lines appear in call order. The "no sound" id is forwarded unchanged, and 0xFFFFFFFF prints
    // as 4294967295.
    const std::vector<std::string> expected = {
        "preload deal.wav",
        "play " + std::to_string(deal) + " deal.wav loop pan " + std::to_string(-0.5f) + " gain " +
            std::to_string(0.25f),
        "stop " + std::to_string(deal),
        "stop 4294967295",
        "stop all",
        "unload deal.wav",
        "music theme.ogg",
        "music stop",
        "effects " + std::to_string(1.0f),  // clamped before it reaches the device
        "music volume " + std::to_string(0.5f),
    };
    EXPECT_EQ(backend.lines, expected) << "the call made after the backend was removed is not played";
    // Ten calls reached the backend and the one after its removal did not, so the engine holds 11
    // records.
    EXPECT_EQ(audio->getRecords().size(), expected.size() + 1) << "the record is kept with a backend too";
}
