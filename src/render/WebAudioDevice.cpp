/*
 * Plays game audio in browser builds through the Web Audio API; elsewhere the file compiles to
 * nothing. The C++ methods keep each source's last settings and pause flag, while the JavaScript
 * functions keep the players in Module.gameAudio, and the source id links the two sides. A source
 * has at most one main voice, which Play replaces, plus any number of overlapping one-shots.
 * Samples are copied into a browser buffer on a clip's first start and reused from then on.
 * Without an audio context buffer ids are -1 and starts do nothing.
 */
#include "render/WebAudioDevice.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>

// clang-format off
EM_JS(void, web_audio_open, (), {
    const audio = Module.gameAudio = { context: null, buffers: [], voices: new Map(), plays: 0, asked: 0 };
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.context = new Context();
    // The page's one gesture handler starts it (again, until it runs).
    const start = () => {
        if (!audio.context || audio.context.state === 'closed') return true;
        if (audio.context.state !== 'running') {
            audio.asked++;
            // Browsers hold a new context suspended until the user acts, so the request has to
            // come from inside a gesture.
            audio.context.resume();
        }
        return false;
    };
    if (window.brisktide && window.brisktide.onGesture) {
        window.brisktide.onGesture(start);
    } else {
        for (const name of ['pointerdown', 'touchstart', 'keydown']) {
            window.addEventListener(name, start, { capture: true, passive: true });
        }
    }
});
// Clearing the state turns later calls into no-ops. The gesture handler still holds the old
// object, finds its context closed and asks for nothing more.
EM_JS(void, web_audio_close, (), {
    const audio = Module.gameAudio;
    if (audio && audio.context) audio.context.close();
    Module.gameAudio = null;
});
EM_JS(int, web_audio_buffer, (const short* samples, int frames, int channels, int rate), {
    const audio = Module.gameAudio;
    if (!audio || !audio.context || frames <= 0) return -1;
    const buffer = audio.context.createBuffer(channels, frames, rate);
    for (let c = 0; c < channels; c++) {
        const out = buffer.getChannelData(c);
        // The pointer counts bytes and HEAP16 counts 16-bit values, hence the shift. Interleaved
        // samples are split by channel: in stereo, frame 3 of channel 1 is value 3 * 2 + 1 = 7.
        // Dividing by 32768 brings them into -1 to just under 1, so 16384 becomes 0.5.
        for (let i = 0; i < frames; i++) out[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
    }
    audio.buffers.push(buffer);
    return audio.buffers.length - 1;
});
EM_JS(void, web_audio_start, (int source, int buffer, float volume, float rate, int loop, int oneShot), {
    const audio = Module.gameAudio;
    if (!audio || !audio.context || buffer < 0) return;
    const voices = audio.voices.get(source) || { main: null, shots: [] };
    audio.voices.set(source, voices);
    const player = audio.context.createBufferSource();
    player.buffer = audio.buffers[buffer];
    player.loop = loop !== 0;
    player.playbackRate.value = rate;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    player.connect(gain).connect(audio.context.destination);
    const voice = { player, gain, rate };
    if (oneShot) {
        voices.shots.push(voice);
        // A finished shot takes itself off the list, which would otherwise grow with each one
        // played.
        player.onended = () => { voices.shots = voices.shots.filter((v) => v !== voice); };
    } else {
        // A player can be started only once, so a replay gets a new one and the old main voice is
        // stopped first. Stopping one that has already ended does no harm.
        if (voices.main) voices.main.player.stop();
        voices.main = voice;
    }
    player.start();
    audio.plays++;
});
EM_JS(void, web_audio_stop, (int source), {
    const audio = Module.gameAudio;
    const voices = audio && audio.voices.get(source);
    if (!voices) return;
    for (const v of voices.shots.concat(voices.main ? [voices.main] : [])) v.player.stop();
    audio.voices.delete(source);
});
// Changes the main voice only. While paused, the new rate is just remembered, since setting it on
// the player would make it move again; unpausing applies it.
EM_JS(void, web_audio_set, (int source, float volume, float rate, int loop), {
    const audio = Module.gameAudio;
    const voices = audio && audio.voices.get(source);
    if (!voices || !voices.main) return;
    voices.main.gain.gain.value = volume;
    voices.main.rate = rate;
    if (!voices.paused) voices.main.player.playbackRate.value = rate;
    voices.main.player.loop = loop !== 0;
});
// A buffer player cannot pause; at speed 0 it holds its place.
EM_JS(void, web_audio_pause, (int source, int paused), {
    const audio = Module.gameAudio;
    const voices = audio && audio.voices.get(source);
    if (!voices) return;
    voices.paused = paused !== 0;
    for (const v of voices.shots.concat(voices.main ? [voices.main] : [])) {
        // The voice's own rate survives the pause: 1.2 goes to 0 and back to 1.2.
        v.player.playbackRate.value = voices.paused ? 0 : v.rate;
    }
});
// clang-format on

namespace bt {

namespace {

// Web Audio plays forwards only: a negative pitch plays at its speed.
float RateOf(const AudioVoice& voice) {
    return std::fabs(voice.pitch);
}

}  // namespace

WebAudioDevice::WebAudioDevice() {
    web_audio_open();
}

WebAudioDevice::~WebAudioDevice() {
    web_audio_close();
}

int WebAudioDevice::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end()) return found->second.second;
    int id = web_audio_buffer(clip->samples.data(), static_cast<int>(clip->frames()),
                              clip->channels, clip->sampleRate);
    // The key is the clip's address, so a clip must not change its samples after its first start:
    // the copy made then is what plays. A failed -1 is kept too and not tried again.
    buffers_.emplace(clip.get(), std::make_pair(clip, id));
    return id;
}

void WebAudioDevice::Start(int sourceId, const std::shared_ptr<const AudioClip>& clip,
                           const AudioVoice& voice, bool oneShot) {
    if (!clip || clip->frames() == 0) return;
    // One-shots are left out, so they can't overwrite the main voice's settings that SetVolumes
    // reapplies.
    if (!oneShot) voices_[sourceId] = voice;
    // A one-shot ignores the loop flag; looping, it would never end and never leave its list.
    web_audio_start(sourceId, BufferOf(clip), voice.volume * VolumeOf(voice), RateOf(voice),
                    voice.loop && !oneShot ? 1 : 0, oneShot ? 1 : 0);
    // A new player starts at its normal rate even on a paused source, so the pause is applied
    // again. This also covers a Pause that came before the source had any voice.
    if (paused_[sourceId]) web_audio_pause(sourceId, 1);
}

void WebAudioDevice::Play(int sourceId, std::shared_ptr<const AudioClip> clip,
                          const AudioVoice& voice) {
    Start(sourceId, clip, voice, false);
}

void WebAudioDevice::PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                                  const AudioVoice& voice) {
    Start(sourceId, clip, voice, true);
}

void WebAudioDevice::Stop(int sourceId) {
    web_audio_stop(sourceId);
    // Forgetting the pause lets the next Play on this source be heard.
    paused_.erase(sourceId);
    voices_.erase(sourceId);
}

void WebAudioDevice::Pause(int sourceId, bool paused) {
    paused_[sourceId] = paused;
    web_audio_pause(sourceId, paused ? 1 : 0);
}

void WebAudioDevice::SetParams(int sourceId, const AudioVoice& voice) {
    // The voice's own volume is stored, not the product with the group volume, so repeated changes
    // don't compound: 0.5 at effects 0.8 plays at 0.4, and at effects 0.4 it plays at 0.2.
    voices_[sourceId] = voice;
    web_audio_set(sourceId, voice.volume * VolumeOf(voice), RateOf(voice), voice.loop ? 1 : 0);
}

float WebAudioDevice::VolumeOf(const AudioVoice& voice) const {
    return voice.music ? music_ : effects_;
}

// The playing voices follow at once (one-shots end soon enough at their old loudness).
void WebAudioDevice::SetVolumes(float music, float effects) {
    music_ = music;
    effects_ = effects;
    // SetParams writes back to an entry that already exists, so nothing is inserted into the map
    // during the loop.
    for (const auto& [id, voice] : voices_) SetParams(id, voice);
}

}  // namespace bt

#endif  // __EMSCRIPTEN__
