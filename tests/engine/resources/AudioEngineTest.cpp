#include <gtest/gtest.h>

#include "ResetAll.h"
#include "resources/AudioEngine.h"

using eng::AudioEngine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void TearDown() override { testsupport::resetAll(); }
};

}  // namespace

TEST_F(AudioEngineTest, EffectsGetFreshIdsAndEveryCallIsRecorded) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->preloadEffect("click.mp3");
    unsigned int click = audio->playEffect("click.mp3");
    unsigned int reel = audio->playEffect("reel.mp3", true, 1.0f, 0.0f, 0.5f);
    EXPECT_NE(click, reel);
    EXPECT_NE(click, 0xFFFFFFFFu);
    EXPECT_TRUE(audio->isEffectPreloaded("click.mp3"));
    EXPECT_TRUE(audio->isEffectPlaying(reel));
    EXPECT_FALSE(audio->isEffectPlaying(click)) << "a one-shot effect counts as finished";

    audio->stopEffect(reel);
    audio->stopEffect(0xFFFFFFFFu);  // the "no sound" id is harmless
    EXPECT_FALSE(audio->isEffectPlaying(reel));

    const auto& r = audio->getRecords();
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
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));

    audio->playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->setEffectsVolume(1.5f);
    audio->setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->getRecords().back().call, AudioEngine::Call::MUSIC_VOLUME);
}
