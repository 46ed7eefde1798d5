/*
 * Plays one main clip and any number of one-shots through the world's audio device, while keeping
 * its own account of how long each still has to sound. Play and PlayClipOnce start a sound on the
 * device and hand the source to AudioSystem for tracking; Advance then moves the clocks, sends the
 * device changed parameters and reports whether anything is left. Device calls carry the source's
 * id, so the id must be unique and stay fixed.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

namespace {
int NextSourceId() {
    static int next = 1;
    return next++;
}
// Playing backwards uses up a clip as fast as playing forwards, so the clocks take the size of the
// pitch without its sign.
float Rate(float pitch) {
    return std::abs(pitch);
}
}  // namespace

AudioSource::AudioSource() : id_(NextSourceId()) {}

// Only the settings are copied. The copy gets its own id, since a shared one would let either
// source stop or replace the other's sound on the device, and its playback state keeps the silent
// defaults.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      priority(other.priority),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatialBlend(other.spatialBlend),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      id_(NextSourceId()) {}

AudioVoice AudioSource::Voice() const {
    AudioVoice v;
    // Without a mixer in the world the source plays at its own volume.
    float mix = 1;
    if (auto* mixer = world().FindService<AudioMixer>())
        mix = mixer->VolumeOf(outputAudioMixerGroup);
    // Mute only zeroes the volume; the clip's clock keeps running, so unmuting picks the sound up
    // further on.
    v.volume = mute ? 0 : std::clamp(volume, 0.0f, 1.0f) * mix;
    v.pitch = pitch;
    v.loop = loop;
    v.priority = std::clamp(priority, 0, 256);
    v.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    v.music = outputAudioMixerGroup == kMusicGroup;
    // A positional sound fades with its distance from the listener (by the inverse of the
    // distance beyond kFullVolumeDistance), as much as its blend says; with no listener it plays
    // flat.
    if (v.spatialBlend > 0) {
        if (const AudioListener* ear = AudioListener::Active(world())) {
            float d = glm::length(transform().position() - ear->transform().position());
            // At 8 metres the fade is 4 / 8 = 0.5; with a blend of 0.5 the volume is then scaled
            // by 0.5 + 0.5 * 0.5 = 0.75.
            float fade = d <= kFullVolumeDistance ? 1.0f : kFullVolumeDistance / d;
            v.volume *= 1 - v.spatialBlend + v.spatialBlend * fade;
        }
    }
    return v;
}

AudioDevice* AudioSource::Device() const {
    return &world().Service<AudioSystem>().device();
}

void AudioSource::Play() {
    if (!isRunning()) {
        Log::Warning("Can not play a disabled audio source on '" + name() + "'");
        return;
    }
    if (playing_ || paused_) Stop();
    // The old clip is stopped before this load, so a missing or empty clip leaves the source
    // silent rather than still playing the old one.
    playingClip_ = clip.empty() ? nullptr : AudioClips::Load(clip);
    if (!playingClip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    startFrame_ = world().time().frameCount;
    // Remembering what the device was given lets Advance send parameters only when they differ.
    sent_ = Voice();
    auto& audio = world().Service<AudioSystem>();
    audio.device().Play(id_, playingClip_, sent_);
    audio.Track(*this);
}

void AudioSource::Stop() {
    // Read before the flags are cleared, so a source with nothing sounding makes no device call.
    // OnDisable can therefore call Stop at any time.
    bool wasSounding = playing_ || paused_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    position_ = 0;
    oneShots_.clear();
    if (wasSounding) Device()->Stop(id_);
}

void AudioSource::Pause() {
    // playing_ stays true during a pause; paused_ alone holds the clock, and UnPause goes on from
    // the same position.
    if (!playing_ || paused_) return;
    paused_ = true;
    Device()->Pause(id_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Device()->Pause(id_, false);
}

void AudioSource::PlayClipOnce(const std::string& clipName, float volumeScale) {
    auto shot = clipName.empty() ? nullptr : AudioClips::Load(clipName);
    if (!shot || !isRunning()) return;
    AudioVoice voice = Voice();
    // The scale is fixed into the voice at the start and applies on top of the source's own
    // volume, mute and distance fade.
    voice.volume *= std::clamp(volumeScale, 0.0f, 1.0f);
    voice.loop = false;
    oneShots_.push_back({shot->length(), world().time().frameCount});
    auto& audio = world().Service<AudioSystem>();
    audio.device().PlayClipOnce(id_, shot, voice);
    audio.Track(*this);
}

void AudioSource::SetClip(const std::string& clipName) {
    // Setting the same name again leaves a playing clip undisturbed.
    if (clipName == clip) return;
    if (playing_ || paused_) {
        playing_ = false;
        paused_ = false;
        position_ = 0;
        Device()->Stop(id_);
        // The device's Stop ends the one-shots too, so their records must go with it.
        oneShots_.clear();
    }
    clip = clipName;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::Advance(float unscaledDt) {
    const long long frame = world().time().frameCount;
    const float rate = Rate(pitch);
    // A sound started this frame is skipped, since the frame's time passed before it began. A 2
    // second clip at pitch 2 ends after 1 second; at pitch 0 the position never moves.
    if (playing_ && !paused_ && startFrame_ != frame && playingClip_) {
        position_ += unscaledDt * rate;
        float length = playingClip_->length();
        if (position_ >= length) {
            // The length test keeps an empty clip from looping, as fmod by zero gives no number.
            // Otherwise the overrun is kept: 2.3 seconds into a 1 second loop becomes 0.3.
            if (loop && length > 0) {
                position_ = std::fmod(position_, length);
            } else {
                playing_ = false;
                position_ = 0;
            }
        }
    }
    for (auto& shot : oneShots_) {
        if (shot.startFrame != frame) shot.remaining -= unscaledDt * rate;
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
    // A paused source counts as unfinished, so it stays tracked and its parameters still follow
    // changes in volume or distance.
    if (playing_ || paused_ || !oneShots_.empty()) {
        AudioVoice now = Voice();
        if (now.volume != sent_.volume || now.pitch != sent_.pitch ||
            now.priority != sent_.priority || now.spatialBlend != sent_.spatialBlend ||
            now.loop != sent_.loop) {
            sent_ = now;
            Device()->SetParams(id_, now);
        }
        return true;
    }
    return false;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("priority", &AudioSource::priority)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("SetClip", &AudioSource::SetClip)
        .Register();
}  // namespace

}  // namespace bt
