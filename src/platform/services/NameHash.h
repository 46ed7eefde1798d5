#pragma once
// Hashes names as views, so maps keyed by std::string are searched with a string_view or a
// literal without making a string (no allocation in a frame).

#include <cstddef>
#include <functional>
#include <string_view>

namespace bt {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

}  // namespace bt
