/*
 * Connects the game's audio calls to a VoiceMixer whose output is written in SDL_mixer's post-mix
 * hook. Open sets up the device, builds a mixer for the device's real rate and channel count, and
 * installs the hook. From then on SDL calls MixHook for each output buffer. Until Open succeeds,
 * the voice calls do nothing.
 */
#include "render/MixerAudioDevice.h"

#include <SDL2/SDL.h>

#include "platform/services/Log.h"

namespace bt {

// The hook is removed first, so that no callback can reach the object while it is torn down.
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
        // Audio may have started although the device did not open; it is released here because the
        // destructor skips an unopened object.
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 44100;
    Uint16 format = 0;
    // The device may differ from what was asked, so its actual values are read back.
    Mix_QuerySpec(&frequency, &format, &channels_);
    if (format != AUDIO_S16SYS || channels_ < 1) {
        Log::Warning("sound: the device wants a sample format other than 16-bit; silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_ = std::make_unique<VoiceMixer>(frequency, channels_);
    mixer_->SetVolumes(music_, effects_);
    open_ = true;
    // Installed last: the hook may run on the audio thread at once and needs mixer_ and channels_
    // ready.
    Mix_SetPostMix(&MixerAudioDevice::MixHook, this);
    return true;
}

// The values are also kept so that Open can hand them to the mixer it creates.
void MixerAudioDevice::SetVolumes(float music, float effects) {
    music_ = music;
    effects_ = effects;
    mixer_->SetVolumes(music, effects);
}

int MixerAudioDevice::VoiceCount() const {
    return mixer_->VoiceCount();
}

void MixerAudioDevice::MixHook(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<MixerAudioDevice*>(self);
    // A frame is one sample per channel: 4096 bytes in stereo are 1024 frames.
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
