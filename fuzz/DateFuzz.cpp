// The date readers on arbitrary bytes; the first byte picks the culture. A date read from the
// fixed pattern writes back to a text that reads as the same date, and so does the culture's
// general form of a leniently read one (to the second: the general form has no fraction).

#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/services/Culture.h"
#include "platform/services/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bt::fuzz::QuietLog();
    if (size == 0) return 0;
    const bt::Culture culture = bt::fuzz::CultureFromByte(data[0]);
    std::string_view text = bt::fuzz::AsText(data + 1, size - 1);

    if (auto fixed = bt::DateTime::ParseFixedPattern(text)) {
        auto back = bt::DateTime::ParseFixedPattern(fixed->FormatFixedPattern());
        if (!back || *back != *fixed) std::abort();
    }
    if (auto lenient = bt::DateTime::ParseLenient(text, culture)) {
        auto back = bt::DateTime::ParseLenient(lenient->FormatGeneral(culture), culture);
        std::int64_t whole = lenient->Ticks() - lenient->Ticks() % bt::DateTime::kTicksPerSecond;
        if (!back || back->Ticks() != whole) std::abort();
    }
    if (auto given = bt::DateTime::FromText(text)) (void)given->ToIsoString();
    return 0;
}
