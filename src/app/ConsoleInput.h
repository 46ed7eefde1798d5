#pragma once
// The console's standard input as a stream that ends when a stop signal arrives, so a console
// waiting for its next line quits (and saves) at once instead of when the next line comes.

#include <array>
#include <streambuf>

namespace bt {

class ConsoleInput final : public std::streambuf {
  public:
    explicit ConsoleInput(int fd);  // reads FD; StopSignals::WakeFd ends it

  protected:
    int_type underflow() override;

  private:
    int fd_;
    std::array<char, 4096> buffer_{};
};

}  // namespace bt
