/*
 * Keeps the bookkeeping of sound calls and forwards them to a backend when one is set. Each call
 * first updates the engine's own state, then appends a record, then reaches the backend. What
 * counts as playing or preloaded is answered from that state alone, so the answers do not depend
 * on a backend.
 */
#include "resources/AudioEngine.h"

#include <algorithm>

#include "resources/AudioBackend.h"

namespace eng {

namespace {

AudioEngine* s_instance = nullptr;

float clampVolume(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void AudioEngine::record(Call call, const std::string& file, unsigned int id, bool loop, float pitch,
                         float pan, float gain) {
    _records.push_back(Record{call, file, id, loop, pitch, pan, gain});
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned int id = _nextId++;
    // After 0xFFFFFFFE the counter goes back to 1, so neither 0 nor the value with all bits set is
    // handed out.
    if (_nextId == 0xFFFFFFFFu) _nextId = 1;
    // Only looping ids are remembered; a one-shot effect is not reported as playing, even right
    // after it starts.
    if (loop) _looping.push_back(id);
    record(Call::PLAY_EFFECT, file, id, loop, pitch, pan, gain);
    if (_backend) _backend->playEffect(id, file, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(unsigned int soundId) {
    // An id that is not in the list leaves it unchanged, yet the call is still recorded and
    // forwarded.
    _looping.erase(std::remove(_looping.begin(), _looping.end(), soundId), _looping.end());
    record(Call::STOP_EFFECT, "", soundId, false, 0, 0, 0);
    if (_backend) _backend->stopEffect(soundId);
}

void AudioEngine::stopAllEffects() {
    _looping.clear();
    record(Call::STOP_ALL_EFFECTS, "", 0, false, 0, 0, 0);
    if (_backend) _backend->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
    // The name is listed once however often it is preloaded, so a single unload forgets it.
    if (!isEffectPreloaded(file)) _preloaded.push_back(file);
    record(Call::PRELOAD_EFFECT, file, 0, false, 0, 0, 0);
    if (_backend) _backend->preloadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    _preloaded.erase(std::remove(_preloaded.begin(), _preloaded.end(), file), _preloaded.end());
    record(Call::UNLOAD_EFFECT, file, 0, false, 0, 0, 0);
    if (_backend) _backend->unloadEffect(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    // The stored name doubles as the playing flag. A track that does not loop therefore counts as
    // playing until it is stopped.
    _music = file;
    record(Call::PLAY_MUSIC, file, 0, loop, 0, 0, 0);
    if (_backend) _backend->playBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    _music.clear();
    record(Call::STOP_MUSIC, "", 0, false, 0, 0, 0);
    if (_backend) _backend->stopBackgroundMusic();
}

void AudioEngine::setEffectsVolume(float volume) {
    // Clamped before it is stored, so the getter, the record and the backend agree: 1.5 becomes
    // 1.0 in all three.
    _effectsVolume = clampVolume(volume);
    record(Call::EFFECTS_VOLUME, "", 0, false, 0, 0, _effectsVolume);
    if (_backend) _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    record(Call::MUSIC_VOLUME, "", 0, false, 0, 0, _musicVolume);
    if (_backend) _backend->setBackgroundMusicVolume(_musicVolume);
}

bool AudioEngine::isEffectPlaying(unsigned int soundId) const {
    return std::find(_looping.begin(), _looping.end(), soundId) != _looping.end();
}

bool AudioEngine::isEffectPreloaded(const std::string& file) const {
    return std::find(_preloaded.begin(), _preloaded.end(), file) != _preloaded.end();
}

}  // namespace eng
