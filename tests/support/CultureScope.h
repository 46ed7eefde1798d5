#pragma once
// The current culture set for one scope of a test, and the one before it put back after.

#include "platform/services/Culture.h"

namespace bt {

class CultureScope {
  public:
    explicit CultureScope(const char* name) : saved_(Culture::Current()) {
        Culture::SetCurrent(*Culture::Get(name));
    }
    ~CultureScope() { Culture::SetCurrent(saved_); }
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

  private:
    Culture saved_;
};

}  // namespace bt
