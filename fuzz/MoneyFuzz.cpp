// The money text readers on arbitrary bytes. The first byte picks the culture; whatever reads
// as a finite number must come back exactly from the text the game would write for it.

#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/Utilities.h"
#include "platform/services/Culture.h"
#include "platform/services/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bt::fuzz::QuietLog();
    if (size == 0) return 0;
    const bt::Culture culture = bt::fuzz::CultureFromByte(data[0]);
    bt::Culture::SetCurrent(culture);
    std::string_view text = bt::fuzz::AsText(data + 1, size - 1);

    double read = bt::Utilities::StringToDouble(text);
    std::optional<double> money = bt::NumberFormat::ParseMoneyText(text, culture);
    (void)bt::NumberFormat::ParseDouble(text, culture);
    for (double value : {read, money.value_or(0.0)}) {
        if (!std::isfinite(value)) continue;
        std::string written = bt::Utilities::DoubleToString(value);
        std::optional<double> back = bt::NumberFormat::ParseMoneyText(written, culture);
        if (!back || *back != value) std::abort();  // the save would lose money
        if (bt::Utilities::StringToDouble(written) != value) std::abort();
    }
    return 0;
}
