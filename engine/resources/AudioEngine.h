#pragma once

#include <string>
#include <vector>

namespace eng {

class AudioBackend;

// The sound player. It hands out effect ids and records every call so tests can check what
// would have been heard; with no backend set (headless, tests) it plays nothing.
class AudioEngine {
  public:
    enum class Call {
        PLAY_EFFECT,
        STOP_EFFECT,
        STOP_ALL_EFFECTS,
        PRELOAD_EFFECT,
        UNLOAD_EFFECT,
        PLAY_MUSIC,
        STOP_MUSIC,
        EFFECTS_VOLUME,
        MUSIC_VOLUME,
    };
    struct Record {
        Call call;
        std::string file;  // empty for calls without a file
        unsigned int id;   // the effect id given or stopped, 0 otherwise
        bool loop;
        float pitch, pan, gain;  // playEffect's arguments; the volume for volume calls
    };

    static AudioEngine* getInstance();
    static void destroyInstance();

    // Where calls are played from now on (not owned); null plays nothing. Ids and the record of
    // calls are the same with or without one.
    void setBackend(AudioBackend* backend) { _backend = backend; }
    AudioBackend* getBackend() const { return _backend; }

    // Ids start at 1 and are never reused, so the "no sound" id (all bits set) never names an effect.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int soundId);  // an unknown or finished id is harmless
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !_music.empty(); }

    void setEffectsVolume(float volume);  // clamped to 0..1
    float getEffectsVolume() const { return _effectsVolume; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // For tests.
    const std::vector<Record>& getRecords() const { return _records; }
    void clearRecords() { _records.clear(); }
    bool isEffectPlaying(unsigned int soundId) const;  // looping effects play until stopped
    bool isEffectPreloaded(const std::string& file) const;

  private:
    AudioEngine() = default;
    void record(Call call, const std::string& file, unsigned int id, bool loop, float pitch, float pan,
                float gain);

    AudioBackend* _backend = nullptr;
    unsigned int _nextId = 1;
    std::vector<unsigned int> _looping;
    std::vector<std::string> _preloaded;
    std::string _music;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::vector<Record> _records;
};

}  // namespace eng
