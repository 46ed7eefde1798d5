#include "render/MixerAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"

namespace bt {

MixerAudioDevice::~MixerAudioDevice() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("sound: no audio device (") + Mix_GetError() +
                     "); the game goes on silent");
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    if (format != AUDIO_S16SYS || channels_ < 1) {
        Log::Warning("sound: the device wants a sample format other than 16-bit; silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_SetPostMix(&MixerAudioDevice::MixHook, this);
    return true;
}

void MixerAudioDevice::SetVolumes(float music, float effects) {
    std::lock_guard lock(mutex_);
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

int MixerAudioDevice::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void MixerAudioDevice::MixHook(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    int frames = bytes / static_cast<int>(sizeof(Sint16)) / device->channels_;
    device->Mix(reinterpret_cast<Sint16*>(stream), frames);
}

void MixerAudioDevice::Mix(Sint16* out, int frames) {
    std::lock_guard lock(mutex_);
    if (voices_.empty()) return;
    size_t values = static_cast<size_t>(frames) * channels_;
    accumulator_.assign(values, 0);
    for (size_t i = 0; i < values; ++i) accumulator_[i] = out[i];

    for (Voice& v : voices_) {
        if (v.paused || !v.clip) continue;
        const AudioClip& clip = *v.clip;
        std::int64_t length = clip.frames();
        if (length <= 0) {
            v.clip.reset();
            continue;
        }
        float gain = std::clamp(v.params.volume, 0.0f, 1.0f) * (v.params.loop ? music_ : effects_);
        double step = static_cast<double>(v.params.pitch) * clip.sampleRate / frequency_;
        int in = clip.channels;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length) || v.position < 0) {
                if (!v.params.loop) {
                    v.clip.reset();
                    break;
                }
                v.position = std::fmod(v.position, static_cast<double>(length));
                if (v.position < 0) v.position += static_cast<double>(length);
            }
            // Linear interpolation between neighbouring frames.
            auto i0 = static_cast<std::int64_t>(v.position);
            std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.params.loop ? 0 : i0);
            auto t = static_cast<float>(v.position - static_cast<double>(i0));
            for (int c = 0; c < channels_; ++c) {
                int from = std::min(c, in - 1);
                float a = clip.samples[static_cast<size_t>(i0 * in + from)];
                float b = clip.samples[static_cast<size_t>(i1 * in + from)];
                accumulator_[static_cast<size_t>(f) * channels_ + c] +=
                    static_cast<int>((a + (b - a) * t) * gain);
            }
            v.position += step;
        }
    }
    for (size_t i = 0; i < values; ++i) {
        out[i] = static_cast<Sint16>(std::clamp(accumulator_[i], -32768, 32767));
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
}

void MixerAudioDevice::Add(Voice voice) {
    if (voices_.size() >= kMaxVoices) {
        // The least important voice (the highest priority number) gives way, if it is less
        // important than the new one.
        auto weakest = std::max_element(
            voices_.begin(), voices_.end(),
            [](const Voice& a, const Voice& b) { return a.params.priority < b.params.priority; });
        if (weakest->params.priority < voice.params.priority) return;
        voices_.erase(weakest);
    }
    voices_.push_back(std::move(voice));
}

void MixerAudioDevice::Play(int sourceId, std::shared_ptr<const AudioClip> clip,
                            const AudioVoice& voice) {
    if (!open_ || !clip) return;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == sourceId && !v.oneShot; });
    Voice v;
    v.source = sourceId;
    v.clip = std::move(clip);
    v.params = voice;
    if (voice.pitch < 0) v.position = static_cast<double>(v.clip->frames()) - 1;  // backwards
    Add(std::move(v));
}

void MixerAudioDevice::PlayOneShot(int sourceId, std::shared_ptr<const AudioClip> clip,
                                   const AudioVoice& voice) {
    if (!open_ || !clip) return;
    std::lock_guard lock(mutex_);
    Voice v;
    v.source = sourceId;
    v.oneShot = true;
    v.clip = std::move(clip);
    v.params = voice;
    v.params.loop = false;
    if (voice.pitch < 0) v.position = static_cast<double>(v.clip->frames()) - 1;
    Add(std::move(v));
}

void MixerAudioDevice::Stop(int sourceId) {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == sourceId; });
}

void MixerAudioDevice::Pause(int sourceId, bool paused) {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.source == sourceId) v.paused = paused;
    }
}

void MixerAudioDevice::SetParams(int sourceId, const AudioVoice& voice) {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.source != sourceId) continue;
        if (v.oneShot) {
            v.params.volume = voice.volume;  // a one-shot keeps its own pitch and never loops
        } else {
            v.params = voice;
        }
    }
}

}  // namespace bt
