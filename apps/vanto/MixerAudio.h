#pragma once
// The audio engine's sounds played through SDL_mixer.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/AudioBackend.h"

class MixerAudio : public eng::AudioBackend {
  public:
    // Opens the sound device; null, with the reason in error, when there is none.
    static std::unique_ptr<MixerAudio> open(std::string& error);
    ~MixerAudio() override;

    void playEffect(unsigned int soundId, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned int soundId) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void setEffectsVolume(float volume) override;
    void setBackgroundMusicVolume(float volume) override;

  private:
    MixerAudio() = default;
    // Loaded once and kept; null (logged once) for a file that is missing or cannot be read.
    Mix_Chunk* chunk(const std::string& file);

    static constexpr int kChannels = 16;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::vector<unsigned int> _channelIds =
        std::vector<unsigned int>(kChannels, 0);  // what each channel last played
    std::vector<float> _channelGain = std::vector<float>(kChannels, 1.0f);
    float _effectsVolume = 1.0f;
    Mix_Music* _music = nullptr;
};
