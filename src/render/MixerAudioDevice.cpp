#include "render/MixerAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/services/Log.h"

namespace bt {

namespace {
constexpr int kChannels = 32;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("sound: no audio device (") + Mix_GetError() + "); the game goes on silent");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, 0);
    return true;
}

void MixerAudioDevice::SetVolumes(float music, float effects) {
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
    for (auto& [id, voice] : sources_) Apply(voice);
    for (auto& [id, voice] : oneShots_) Apply(voice);
}

Mix_Chunk* MixerAudioDevice::Chunk(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->samples.empty() || clip->channels <= 0) return nullptr;
    // Forget chunks of clips that are gone, unless a channel might still play them.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.first.expired() && Mix_Playing(-1) == 0) {
            Mix_FreeChunk(it->second.second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end() && !found->second.first.expired()) return found->second.second;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                          format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Warning("sound: cannot convert clip " + clip->name);
        return nullptr;
    }
    auto bytes = static_cast<int>(clip->samples.size() * sizeof(std::int16_t));
    cvt.len = bytes;
    auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * std::max(1, cvt.len_mult)));
    std::memcpy(buffer, clip->samples.data(), static_cast<size_t>(bytes));
    cvt.buf = buffer;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(buffer);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes));
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

int MixerAudioDevice::FreeChannel(int priority) {
    for (int c = 0; c < kChannels; ++c) {
        if (!Mix_Playing(c) && !Mix_Paused(c)) return c;
    }
    // All busy: take a one-shot of lower importance (a higher number) than this one.
    for (auto it = oneShots_.begin(); it != oneShots_.end(); ++it) {
        if (it->second.params.priority > priority) {
            int c = it->second.channel;
            Mix_HaltChannel(c);
            oneShots_.erase(it);
            return c;
        }
    }
    return -1;
}

void MixerAudioDevice::Apply(const Voice& voice) {
    if (voice.channel < 0) return;
    float category = voice.params.loop ? music_ : effects_;
    int volume = static_cast<int>(std::clamp(voice.params.volume * category, 0.0f, 1.0f) * MIX_MAX_VOLUME);
    Mix_Volume(voice.channel, volume);
}

void MixerAudioDevice::ForgetChannel(int channel) {
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
        if (it->second.channel == channel) it->second.channel = -1;
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        it = it->second.channel == channel ? oneShots_.erase(it) : std::next(it);
    }
}

void MixerAudioDevice::Play(int sourceId, std::shared_ptr<const AudioClip> clip, const AudioVoice& voice) {
    if (!open_) return;
    Stop(sourceId);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int channel = FreeChannel(voice.priority);
    if (channel < 0) return;
    ForgetChannel(channel);
    Voice v{channel, voice};
    Apply(v);
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0) return;
    sources_[sourceId] = v;
}

void MixerAudioDevice::PlayOneShot(int sourceId, std::shared_ptr<const AudioClip> clip,
                                   const AudioVoice& voice) {
    if (!open_) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    int channel = FreeChannel(voice.priority);
    if (channel < 0) return;
    ForgetChannel(channel);
    AudioVoice once = voice;
    once.loop = false;
    Voice v{channel, once};
    Apply(v);
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) oneShots_.emplace(sourceId, v);
}

void MixerAudioDevice::Stop(int sourceId) {
    if (!open_) return;
    if (auto it = sources_.find(sourceId); it != sources_.end()) {
        if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
        sources_.erase(it);
    }
    auto [first, last] = oneShots_.equal_range(sourceId);
    for (auto it = first; it != last; ++it) Mix_HaltChannel(it->second.channel);
    oneShots_.erase(first, last);
}

void MixerAudioDevice::Pause(int sourceId, bool paused) {
    if (!open_) return;
    auto apply = [&](int channel) {
        if (channel < 0) return;
        if (paused) Mix_Pause(channel); else Mix_Resume(channel);
    };
    if (auto it = sources_.find(sourceId); it != sources_.end()) apply(it->second.channel);
    auto [first, last] = oneShots_.equal_range(sourceId);
    for (auto it = first; it != last; ++it) apply(it->second.channel);
}

void MixerAudioDevice::SetParams(int sourceId, const AudioVoice& voice) {
    if (!open_) return;
    if (auto it = sources_.find(sourceId); it != sources_.end()) {
        it->second.params = voice;
        Apply(it->second);
    }
}

}  // namespace bt
