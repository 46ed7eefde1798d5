#include "platform/runtime/Assets.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace bt::Assets {
namespace {
std::filesystem::path& RootSlot() {
    static std::filesystem::path root = [] {
        // An unset or empty variable falls through to the built-in folder.
        if (const char* env = std::getenv("BRISKTIDE_ASSETS"); env && *env)
            return std::filesystem::path(env);
        return std::filesystem::path(BRISKTIDE_ASSETS_DIR);
    }();
    return root;
}
}  // namespace

const std::filesystem::path& Root() {
    return RootSlot();
}
void SetRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    // A single dot may appear inside a name, so "boss.v2" passes while "boss..v2" does not.
    return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> PathOf(std::string_view folder, std::string_view name,
                                            std::string_view extension) {
    if (!IsSafeName(name)) return std::nullopt;
    return Root() / std::string(folder) / (std::string(name) + std::string(extension));
}

bool ReadText(const std::filesystem::path& path, std::string& out) {
    std::string why;
    return ReadText(path, out, kLongestAssetFile, why);
}

bool ReadText(const std::filesystem::path& path, std::string& out, std::size_t limit,
              std::string& why) {
    // A device, a pipe or a folder named as a file would be read forever or not at all.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = ec ? ec.message() : "not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    // Room for what the file says it holds (one byte more, to see one that grew past the limit),
    // read in steps: the limit itself is never reserved, which would fill it for every read.
    out.clear();
    const std::uintmax_t said = std::filesystem::file_size(path, ec);
    if (!ec) out.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(said, limit)) + 1);
    std::array<char, std::size_t{16} * 1024> step;
    while (out.size() <= limit) {
        const std::size_t want = std::min(step.size(), limit + 1 - out.size());
        in.read(step.data(), static_cast<std::streamsize>(want));
        out.append(step.data(), static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (out.size() > limit) {
        why = "longer than " + std::to_string(limit >> 20) + " MiB";
        out.clear();
        return false;
    }
    if (in.bad()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace bt::Assets
