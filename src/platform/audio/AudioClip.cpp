/*
 * Turns the bytes of a WAV file into 16-bit interleaved samples, or makes a silent clip. FromWav
 * walks the chunks, has ReadFormat check the format and remembers where the samples lie; only
 * after the walk does it check the two against each other and run Decode on each sample. Errors
 * come back as null with a message.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bt {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the little-endian value byte by byte, so neither the host's byte order nor alignment
// matters. The top byte is widened to unsigned first, as shifting it as an int could reach the
// sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// The caller has already checked that `size` bytes lie within the file. On success the format is
// one Decode can handle.
bool ReadFormat(const unsigned char* p, std::uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "format chunk too short";
        return false;
    }
    f.tag = U16(p);
    f.channels = U16(p + 2);
    // The cap keeps the cast from turning negative; a capped rate then fails the range check
    // below.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format's first two bytes sit at 24 and 25, hence at least 26 bytes.
        if (size < 26) {
            error = "extensible format chunk too short";
            return false;
        }
        f.tag = U16(p + 24);  // the first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(f.tag);
        return false;
    }
    if (f.channels < 1 || f.channels > 8) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return false;
    }
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        error = "unsupported sample rate " + std::to_string(f.sampleRate);
        return false;
    }
    bool bitsOk = f.tag == kFormatFloat
                      ? f.bits == 32
                      : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) {
        error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
        return false;
    }
    // Stereo at 16 bits must give 4. This also guarantees a block size above zero, which FromWav
    // divides by.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        error = "block size " + std::to_string(f.blockAlign) + " does not match the format";
        return false;
    }
    return true;
}

std::int16_t Decode(const unsigned char* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
            // 32512.
            return static_cast<std::int16_t>((p[0] - 128) << 8);
        case 16:
            return static_cast<std::int16_t>(U16(p));
        case 24:
            // Skips the lowest byte and keeps the upper 16 bits.
            return static_cast<std::int16_t>(U16(p + 1));
        default:
            break;
    }
    if (f.tag == kFormatFloat) {
        float v;
        std::uint32_t bits = U32(p);
        std::memcpy(&v, &bits, sizeof v);
        // A NaN would pass through the clamp and has no meaningful rounding; infinities become
        // silence too.
        if (!std::isfinite(v)) v = 0;
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return static_cast<std::int16_t>(U16(p + 2));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name,
                                              std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The length is tested first so that the comparisons stay inside the buffer.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // A full chunk header must fit, which also keeps `available` below from wrapping round. Fewer
    // than 8 trailing bytes are ignored.
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        std::uint32_t chunkSize = U32(chunk + 4);
        size_t available = size - at - 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (chunkSize > available) {
            error = isData ? "sample data cut short (" + std::to_string(available) + " of " +
                                 std::to_string(chunkSize) + " bytes)"
                           : "chunk runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk + 8, chunkSize, format, error)) return nullptr;
            haveFormat = true;
        } else if (isData) {
            // Only noted here, because decoding needs the format and that chunk may come later. If
            // a kind of chunk repeats, the last one counts.
            samples = chunk + 8;
            sampleBytes = chunkSize;
        }
        // A 5-byte chunk advances 14: header, content and one pad byte. If the final pad is
        // absent, `at` passes the end and the loop stops.
        at += 8 + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no format chunk";
        return nullptr;
    }
    // An empty data chunk still sets the pointer, so it yields a clip with no samples rather than
    // an error.
    if (!samples) {
        error = "no sample data";
        return nullptr;
    }
    // Whole frames only, so the sample count divides evenly by the channels.
    if (sampleBytes % static_cast<size_t>(format.blockAlign) != 0) {
        error = "sample data ends inside a frame";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = format.channels;
    clip->sampleRate = format.sampleRate;
    const size_t step = static_cast<size_t>(format.bits / 8);
    // One value per channel: 8 bytes of 16-bit stereo make 4 values, or 2 frames.
    clip->samples.resize(sampleBytes / step);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = Decode(samples + i * step, format);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, float seconds,
                                                    int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(sampleRate, 1);
    // The clip keeps the default single channel, so frames equal samples: 0.5 seconds at 22050
    // gives 11025 zeros. A negative length gives an empty clip.
    clip->samples.assign(static_cast<size_t>(std::max(seconds, 0.0f) * clip->sampleRate), 0);
    return clip;
}

}  // namespace bt
