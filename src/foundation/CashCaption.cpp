/*
 * Caches one formatted caption with the inputs it was made from; Show asks Of for the text and
 * touches the label only on a difference. The reference Of returns is to the member text, so a
 * later call may change what it reads.
 */
#include "foundation/CashCaption.h"

#include "foundation/Utilities.h"
#include "platform/services/Culture.h"
#include "platform/ui/Text.h"

namespace bt {

const std::string& CashCaption::Of(double amount, bool isItDollar, std::string_view formate,
                                   std::string_view prefix, std::string_view suffix) {
    const std::string& culture = Culture::Current().Name();
    // Without made_, a first call with amount 0 could match the initial members and return an
    // empty text.
    if (made_ && amount == amount_ && isItDollar == isItDollar_ && culture == culture_ &&
        formate == formate_ && prefix == prefix_ && suffix == suffix_) {
        return text_;
    }
    text_.assign(prefix);
    text_ += Utilities::CashFormatter(amount, isItDollar, formate);
    text_ += suffix;
    amount_ = amount;
    isItDollar_ = isItDollar;
    culture_ = culture;
    formate_.assign(formate);
    prefix_.assign(prefix);
    suffix_.assign(suffix);
    made_ = true;
    return text_;
}

void CashCaption::Show(Text* label, double amount, bool isItDollar, std::string_view formate,
                       std::string_view prefix, std::string_view suffix) {
    if (!label) return;
    const std::string& text = Of(amount, isItDollar, formate, prefix, suffix);
    if (label->GetText() != text) label->SetText(text);
}

}  // namespace bt
