/*
 * Maps each category to its display name and to the top level that still merges, with one fallback
 * for values outside the enum in each function.
 */
#include "foundation/ItemCategory.h"

namespace bt {

std::string_view CategoryName(types type) noexcept {
    switch (type) {
        case types::CAP:
            return "Cap";
        case types::DUMBBELL:
            return "DumbBell";
        case types::TREDMILL:
            return "TreadMill";
    }
    return "";
}

int HighestMergeableLevel(types type) noexcept {
    switch (type) {
        case types::CAP:
            return 16;
        case types::TREDMILL:
            return 17;
        default:
            return 18;
    }
}

}  // namespace bt
