#pragma once
// Where the game's content lives: assets/ beside the sources, or $BRISKTIDE_ASSETS.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bt::Assets {

[[nodiscard]] const std::filesystem::path& Root();
void SetRoot(std::filesystem::path root);

// A content name (scene, animator, sound, data asset) is letters, digits, '_', '-', '.' and ' '
// only: nothing a console or data file says may step outside the assets folder.
[[nodiscard]] bool IsSafeName(std::string_view name);

// assets/<folder>/<name><extension>, or nullopt for an unsafe name.
[[nodiscard]] std::optional<std::filesystem::path> PathOf(std::string_view folder,
                                                          std::string_view name,
                                                          std::string_view extension);

// The longest file of each kind the game reads whole: anything longer is refused unread.
inline constexpr std::size_t kLongestAssetFile = 64u << 20;
inline constexpr std::size_t kLongestSettingsFile = 4u << 20;

[[nodiscard]] bool ReadText(const std::filesystem::path& path, std::string& out);
// A regular file of at most LIMIT bytes; otherwise false with WHY (no file name in it).
[[nodiscard]] bool ReadText(const std::filesystem::path& path, std::string& out, std::size_t limit,
                            std::string& why);

}  // namespace bt::Assets
