#pragma once
// A decoded sound: 16-bit samples, interleaved by channel. Clips are immutable once made and
// shared between the sources that play them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

struct AudioClip {
    std::string name;
    std::filesystem::path path;  // the file it came from; empty for clips made in code
    int channels = 1;
    int sampleRate = 22050;             // frames per second
    std::vector<std::int16_t> samples;  // interleaved; frames × channels values

    [[nodiscard]] std::int64_t frames() const noexcept {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    [[nodiscard]] float length() const noexcept {  // seconds
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0;
    }

    // Decodes a RIFF/WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, 1 to 8 channels.
    // A damaged or unsupported file gives null and says why in `error`.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromWav(std::string_view bytes,
                                                            std::string name, std::string& error);
    // A silent clip of the given length, for tests and placeholders.
    [[nodiscard]] static std::shared_ptr<const AudioClip> Silence(std::string name, float seconds,
                                                                  int sampleRate = 22050);
};

}  // namespace bt
