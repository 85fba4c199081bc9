/*
 * Plays the engine's sounds through SDL_mixer. Effects are loaded once by file name and kept; each
 * playing one takes a mixer channel, for which its sound id and gain are recorded so that it can
 * be stopped or made louder later. Music is a single separate stream with its own volume.
 */
#include "MixerAudio.h"

#include <SDL.h>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace {

int mixVolume(float v) {
    // Adding a half rounds to the nearest step: with the mixer's maximum of 128, 0.7 gives 89.6
    // and so 90.
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // The subsystem was started above, so it is shut down again before giving up; no object
        // exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
    // Playback stops before the sounds are freed, and they are freed before the device is closed.
    // Files that failed to load have null entries.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& entry : _chunks) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(file);
    Mix_Chunk* loaded = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!loaded)
        eng::log("sound \"%s\" cannot be played: %s", file.c_str(),
                 path.empty() ? "no such file" : Mix_GetError());
    // A failure is stored too, as null, so a missing file is logged once and not looked up at
    // every play. unloadEffect forgets the entry, and the next use tries again.
    _chunks[file] = loaded;
    return loaded;
}

void MixerAudio::playEffect(unsigned int soundId, const std::string& file, bool loop, float, float pan,
                            float gain) {
    // Pitch stays 1: every caller plays sounds at their own pitch.
    Mix_Chunk* sound = chunk(file);
    if (!sound) return;
    // The mixer picks a free channel; -1 repeats the sound without end, 0 plays it once. Volume
    // and panning can only be set afterwards, when the channel is known.
    const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // every channel busy: this sound is dropped
    _channelIds[channel] = soundId;
    // The clamped gain is kept apart from the effects volume so that setEffectsVolume can work out
    // the product again.
    _channelGain[channel] = gain < 0 ? 0 : (gain > 1 ? 1 : gain);
    Mix_Volume(channel, mixVolume(_channelGain[channel] * _effectsVolume));
    // pan -1 is all left, 1 all right.
    const float p = pan < -1 ? -1 : (pan > 1 ? 1 : pan);
    // Left and right always add up to 255: pan -1 gives 255 and 0, pan 0 gives 128 and 127, pan 1
    // gives 0 and 255.
    const int right = static_cast<int>((p + 1.0f) * 127.5f);
    Mix_SetPanning(channel, static_cast<Uint8>(255 - right), static_cast<Uint8>(right));
}

void MixerAudio::stopEffect(unsigned int soundId) {
    for (int channel = 0; channel < kChannels; ++channel) {
        // A channel that has moved on to another sound keeps playing it.
        if (_channelIds[channel] == soundId && Mix_Playing(channel)) Mix_HaltChannel(channel);
    }
}

void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void MixerAudio::preloadEffect(const std::string& file) {
    chunk(file);
}

void MixerAudio::unloadEffect(const std::string& file) {
    auto it = _chunks.find(file);
    if (it == _chunks.end()) return;
    if (it->second) {
        for (int channel = 0; channel < kChannels; ++channel) {
            // Channels still on this sound are halted first, so that none reads its samples once
            // they are freed.
            if (Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
        }
        Mix_FreeChunk(it->second);
    }
    _chunks.erase(it);
}

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // The old music ends even when the new file turns out to be unplayable.
    stopBackgroundMusic();
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(file);
    _music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!_music) {
        eng::log("music \"%s\" cannot be played: %s", file.c_str(),
                 path.empty() ? "no such file" : Mix_GetError());
        return;
    }
    // Unlike an effect's repeat count, this one counts plays: 1 is once through, -1 is without
    // end.
    Mix_PlayMusic(_music, loop ? -1 : 1);
}

void MixerAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    // Cleared so that a second stop, or the destructor, does not free it again.
    _music = nullptr;
}

void MixerAudio::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (int channel = 0; channel < kChannels; ++channel) {
        // Sounds already playing change at once, each keeping its own gain: gain 0.5 at volume 0.5
        // is 32 of 128.
        Mix_Volume(channel, mixVolume(_channelGain[channel] * _effectsVolume));
    }
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}
