#pragma once
// Shared pieces of the fuzz targets: a quiet log and a scratch folder per process.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/Culture.h"
#include "platform/services/Log.h"

namespace bt::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The log still runs its formatting (that is code under test) but prints nothing.
// One of the cultures the game formats for, chosen by an input byte.
inline Culture CultureFromByte(std::uint8_t byte) {
    static const char* const kCultures[] = {"invariant", "en-US", "en-GB", "de-DE", "fr-FR"};
    auto culture = Culture::Get(kCultures[byte % std::size(kCultures)]);
    if (!culture) std::abort();
    return *culture;
}

inline void QuietLog() {
    static const bool quiet = [] {
        Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
}

// A folder of this process's own, emptied again when the process ends.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bt-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Empties the folder but keeps it.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
            std::filesystem::remove_all(entry.path(), ec);
        }
    }

  private:
    std::filesystem::path path_;
};

inline ScratchDir& Scratch() {
    static ScratchDir dir;
    return dir;
}

}  // namespace bt::fuzz
