#pragma once
// The game binary in a child process, headless, driven line by line through its console: each
// command's answer is read back before the next is sent, so a test can react to what it sees.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bt::test {

class ConsoleSession {
  public:
    // Starts the game on a fresh save folder with the given seed and device clock.
    ConsoleSession(unsigned seed, const std::string& clock);
    ~ConsoleSession();  // ends the script (a quit) and waits for the child
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Runs one command; the lines it printed. `error` is set once the game has stopped.
    std::vector<std::string> Run(const std::string& command);
    // The first line a query printed, or the empty text.
    std::string Value(const std::string& query);
    [[nodiscard]] bool Failed() const noexcept { return failed_; }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    std::filesystem::path save_;
    bool failed_ = false;
};

}  // namespace bt::test
