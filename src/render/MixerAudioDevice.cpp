/*
 * Plays the game's sounds by handing its calls to a VoiceMixer, which SDL's audio thread drains
 * through Fill. Open makes a mixer for the device's own rate and channels before it starts the
 * callback. Until then the voice calls are dropped, while volumes are kept and given to the new
 * mixer.
 */
#include "render/MixerAudioDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/services/Log.h"

namespace bt {

MixerAudioDevice::~MixerAudioDevice() {
    // This body runs before the members are destroyed, so mixer_ outlives the last callback.
    if (!open_) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::Open() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &MixerAudioDevice::Fill;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device plays.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        (device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0)) == 0) {
        Log::Warning(std::string("sound: no audio device (") + SDL_GetError() +
                     "); the game goes on silent");
        // Either step may have failed; the subsystem is quit only if it did start.
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = have.channels;
    // Replaces the default mixer while the device is still paused, so no callback can be using the
    // old one.
    mixer_ = std::make_unique<VoiceMixer>(have.freq, channels_);
    mixer_->SetVolumes(music_, effects_);
    open_ = true;
    SDL_PauseAudioDevice(device_, 0);  // opened paused: the callback starts on a ready mixer
    return true;
}

void MixerAudioDevice::SetVolumes(float music, float effects) {
    music_ = music;
    effects_ = effects;
    // Works before Open too, as a default mixer exists from construction.
    mixer_->SetVolumes(music, effects);
}

int MixerAudioDevice::VoiceCount() const {
    return mixer_->VoiceCount();
}

void MixerAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    std::memset(stream, 0, static_cast<size_t>(bytes));  // silence, that the voices add to
    // Bytes to samples to frames: 4096 bytes are 2048 samples, or 1024 stereo frames.
    int frames = bytes / static_cast<int>(sizeof(Sint16)) / device->channels_;
    device->mixer_->Mix(reinterpret_cast<Sint16*>(stream), frames);
}

void MixerAudioDevice::Play(int sourceId, std::shared_ptr<const AudioClip> clip,
                            const AudioVoice& voice) {
    if (open_) mixer_->Play(sourceId, std::move(clip), voice);
}

void MixerAudioDevice::PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                                    const AudioVoice& voice) {
    if (open_) mixer_->PlayClipOnce(sourceId, std::move(clip), voice);
}

void MixerAudioDevice::Stop(int sourceId) {
    if (open_) mixer_->Stop(sourceId);
}

void MixerAudioDevice::Pause(int sourceId, bool paused) {
    if (open_) mixer_->Pause(sourceId, paused);
}

void MixerAudioDevice::SetParams(int sourceId, const AudioVoice& voice) {
    if (open_) mixer_->SetParams(sourceId, voice);
}

}  // namespace bt
