#pragma once
// How a path answers for a distance beyond its ends.

namespace bt {

enum class EndOfPathInstruction {
    Loop = 0,     // wrap round to the start
    Reverse = 1,  // run back and forth
    Stop = 2,     // stay at the nearer end
};

}  // namespace bt
