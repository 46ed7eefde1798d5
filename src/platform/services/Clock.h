#pragma once
// The device's local wall clock, replaceable for tests and the headless host: real time by
// default, or a fixed time that only moves when told to.

#include "platform/services/DateTime.h"

namespace bt {

class Clock {
  public:
    // --- reading
    [[nodiscard]] static DateTime Now();     // local wall-clock time
    [[nodiscard]] static DateTime UtcNow();  // real UTC time, whatever the source (file names)

    // --- source
    static void SetFixed(DateTime now);   // from now on Now() returns this until moved
    static void Advance(double seconds);  // moves a fixed clock; no effect on real time
    static void UseRealTime();
    [[nodiscard]] static bool IsFixed();
};

}  // namespace bt
