/*
 * Finds content files by building paths under one root folder and reads them whole. The root sits
 * in a static slot that is filled on first use and can be replaced by SetRoot. PathOf checks only
 * the name, so the folder and extension come from the caller as they are.
 */
#include "platform/runtime/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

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
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace bt::Assets
