#pragma once
// The game binary in a child process, headless, for the crash and soak tests: started with a
// console script on a save folder, its output in files, killed or waited for.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bt::proof {

struct LaunchOptions {
    std::filesystem::path script;
    std::filesystem::path saveDir;
    std::vector<std::string> extraFlags;  // the script's "#!" flags, and any more
    unsigned seed = 1;
    std::string clock = "2026-01-01 12:00:00";
    std::filesystem::path commitTrace;  // BRISKTIDE_COMMIT_TRACE for the child, when set
    std::filesystem::path outFile;      // standard output and standard error go here
    std::filesystem::path errFile;
    std::vector<std::string> environment;  // "NAME=value" set for the child
    bool headless = true;                  // false: the windowed host (offscreen in tests)
    // Set: no --script; this text is the child's standard input, which stays open (a console
    // waiting for its next line) until the child ends.
    std::optional<std::string> standardInput = std::nullopt;
};

class GameProcess {
  public:
    // --- lifecycle
    explicit GameProcess(const LaunchOptions& spec);  // starts the child
    ~GameProcess();                                   // kills it if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // --- control
    void Kill();                  // SIGKILL, then reaps it
    void SendSignal(int number);  // does not wait
    // Waits for the end; false when it still ran after the timeout (it is then killed).
    bool Wait(std::chrono::milliseconds timeout);
    [[nodiscard]] bool Running();  // reaps it when it has ended

    // --- what happened (after Kill or Wait)
    [[nodiscard]] bool Exited() const noexcept { return exited_; }  // ended on its own
    [[nodiscard]] int ExitCode() const noexcept { return exitCode_; }
    [[nodiscard]] int Signal() const noexcept { return signal_; }  // 0 unless a signal ended it
    [[nodiscard]] std::optional<long> RssKiB() const;              // while it runs

    // --- helpers
    // The game binary this test build goes with.
    [[nodiscard]] static std::filesystem::path Binary();
    // The flags on a script's first line ("#! --flag value"), $E2E read as tests/e2e.
    [[nodiscard]] static std::vector<std::string> ScriptFlags(const std::filesystem::path& script);

  private:
    void Reap(int options);

    pid_t pid_ = -1;
    int stdinFd_ = -1;  // our end of the child's standard input, when given
    bool done_ = false;
    bool exited_ = false;
    int exitCode_ = -1;
    int signal_ = 0;
};

[[nodiscard]] std::string ReadFile(const std::filesystem::path& file);

}  // namespace bt::proof
