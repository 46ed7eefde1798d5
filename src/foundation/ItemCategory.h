#pragma once
// The three categories of gym parts and their merge chains.

#include <cstdint>
#include <string_view>

namespace bt {

// Written without the A in TREDMILL, as the save and the scenes have it.
enum class types : std::int32_t { CAP = 0, DUMBBELL = 1, TREDMILL = 2 };

// "Cap", "DumbBell", "TreadMill"; empty for any other value.
[[nodiscard]] std::string_view CategoryName(types type) noexcept;

// The highest level whose two parts still merge: 16 caps, 17 treadmills, 18 dumbbells (and
// any other value).
[[nodiscard]] int HighestMergeableLevel(types type) noexcept;

}  // namespace bt
