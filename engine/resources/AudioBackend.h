#pragma once

#include <string>

namespace eng {

// What actually makes the sound. The audio engine keeps its ids and its record of calls
// whatever backend is set; a host with a sound device sets one, tests leave none.
// File names are as the game gave them; the backend resolves them through FileUtils.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void playEffect(unsigned int soundId, const std::string& file, bool loop, float pitch, float pan,
                            float gain) = 0;
    // An id that is unknown or has finished playing is ignored.
    virtual void stopEffect(unsigned int soundId) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    // 0..1, already clamped.
    virtual void setEffectsVolume(float volume) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
};

}  // namespace eng
