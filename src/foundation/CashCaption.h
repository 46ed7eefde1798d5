#pragma once
// A money caption that a label shows every frame, made again only when what it says changed:
// the amount, the culture or the wording. The label is written only when its text differs.

#include <string>
#include <string_view>

namespace bt {

class Text;

class CashCaption {
  public:
    // PREFIX, then Utilities::CashFormatter(AMOUNT, IS_IT_DOLLAR, FORMATE), then SUFFIX.
    const std::string& Of(double amount, bool isItDollar, std::string_view formate,
                          std::string_view prefix = {}, std::string_view suffix = {});
    // The same caption on LABEL (nothing without one).
    void Show(Text* label, double amount, bool isItDollar, std::string_view formate,
              std::string_view prefix = {}, std::string_view suffix = {});

  private:
    std::string text_;
    double amount_ = 0;
    bool isItDollar_ = false;
    bool made_ = false;
    std::string culture_, formate_, prefix_, suffix_;
};

}  // namespace bt
