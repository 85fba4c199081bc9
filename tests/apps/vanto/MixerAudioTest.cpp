// The sounds played through SDL_mixer, on SDL's silent sound device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MixerAudio.h"
#include "ResetAll.h"
#include "base/Log.h"
#include "resources/AudioEngine.h"
#include "resources/FileUtils.h"

using eng::AudioEngine;

namespace {

// Opens a real mixer and makes it the backend of the audio engine, so the tests can ask SDL_mixer
// itself what is playing.
class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The silent driver has to be named in the environment before the open, which is when SDL
        // picks its device.
        std::string error;
        audio = MixerAudio::open(error);
        ASSERT_NE(audio, nullptr) << error;
        eng::FileUtils::getInstance()->addSearchPath(std::string(VANTO_ASSETS_DIR) + "/shared");
        // The engine is given a plain pointer; the fixture stays the owner.
        AudioEngine::getInstance()->setBackend(audio.get());
    }
    void TearDown() override {
        testsupport::resetAll();  // the audio engine lets go of the backend before it closes
        audio.reset();
    }

    std::unique_ptr<MixerAudio> audio;
};

}  // namespace

// Both sounds loop, so neither can run out before it is counted. Mix_Playing(-1) counts the busy
// channels over the whole mixer.
TEST_F(MixerAudioTest, AnEffectPlaysUntilItsOwnIdIsStopped) {
    AudioEngine* engine = AudioEngine::getInstance();
    const unsigned int reel = engine->playEffect("spinning.mp3", true);
    const unsigned int click = engine->playEffect("click.mp3", true, 1.0f, -1.0f, 0.5f);
    EXPECT_EQ(Mix_Playing(-1), 2) << "both sounds are on a channel";

    engine->stopEffect(0xFFFFFFFFu);
    engine->stopEffect(click + 100);
    EXPECT_EQ(Mix_Playing(-1), 2) << "ids that name no sound stop nothing";
    engine->stopEffect(reel);
    EXPECT_EQ(Mix_Playing(-1), 1);
    engine->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, AMissingOrUnreadableSoundIsLoggedOnceAndPlaysNothing) {
    eng::LogCapture::start();
    AudioEngine* engine = AudioEngine::getInstance();
    engine->preloadEffect("no-such-sound.mp3");
    // The preload has already logged the missing file, so this play must stay silent in the log
    // too.
    engine->playEffect("no-such-sound.mp3");
    EXPECT_EQ(Mix_Playing(-1), 0);
    size_t lines = 0;
    for (const std::string& line : eng::LogCapture::lines())
        lines += line.find("no-such-sound.mp3") != std::string::npos;
    EXPECT_EQ(lines, 1u) << "one line, not one per play";
    EXPECT_TRUE(eng::LogCapture::contains("no such file"));

    // Unloading a sound that never loaded must leave the engine able to play others.
    engine->unloadEffect("no-such-sound.mp3");
    engine->playEffect("dealcard.mp3");
    EXPECT_EQ(Mix_Playing(-1), 1) << "a sound that exists still plays";
}
