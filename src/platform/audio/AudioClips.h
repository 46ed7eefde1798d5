#pragma once
// The sound files of the game, assets/sounds/NAME.wav, loaded on first use and kept for the
// life of the process. A missing or damaged file is logged once, naming the file, and reads as
// null (a source given it stays silent).

#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace bt::AudioClips {

[[nodiscard]] std::shared_ptr<const AudioClip> Load(std::string_view name);
// Makes `clip` the answer for its name (tests, generated sounds).
void Register(std::shared_ptr<const AudioClip> clip);
void Clear();  // forgets every loaded clip and every failure

}  // namespace bt::AudioClips
