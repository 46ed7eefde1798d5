/*
 * Talks to a child game over two pipes, one into its standard input and one from its standard
 * output. Run sends a command followed by an echo of a marker line, then collects output until the
 * marker comes back, so it blocks until the answer is complete. A failed start or an end of output
 * sets failed_, and later calls then return nothing at once.
 */
#include "fight/ConsoleSession.h"
#include "support/TestPaths.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace bt::test {

namespace {
constexpr const char* kSentinel = "--end-of-answer--";
}

ConsoleSession::ConsoleSession(unsigned seed, const std::string& clock) {
    // The process id and the seed keep save folders apart, so sessions alive together in one
    // process need different seeds.
    save_ = std::filesystem::temp_directory_path() /
            ("brisktide-console-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(save_);
    std::signal(SIGPIPE, SIG_IGN);  // a game that stopped shows as an end of its output
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        failed_ = true;
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        // Error output is discarded, so it cannot clutter the test's own.
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 2);
        ::close(in[1]);
        ::close(out[0]);
        const std::string seedText = std::to_string(seed);
        const std::string saveText = save_.string();
        ::execl(bt::test::GameBinary(), bt::test::GameBinary(), "--headless", "--save-dir",
                saveText.c_str(), "--seed", seedText.c_str(), "--clock", clock.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent's copy of out[1] had to be closed first: while it stayed open, Run would never
    // see the end of the output.
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
    failed_ = pid_ < 0 || !to_ || !from_;
}

ConsoleSession::~ConsoleSession() {
    // Closing the input comes before the wait, because the child would otherwise go on waiting for
    // commands.
    if (to_) std::fclose(to_);
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (from_) std::fclose(from_);
    std::filesystem::remove_all(save_);
}

std::vector<std::string> ConsoleSession::Run(const std::string& command) {
    std::vector<std::string> lines;
    if (failed_) return lines;
    std::fprintf(to_, "%s\necho %s\n", command.c_str(), kSentinel);
    // Without the flush the command could sit in the buffer while the loop below waits for its
    // answer.
    std::fflush(to_);
    std::string line;
    for (int c = std::fgetc(from_);; c = std::fgetc(from_)) {
        if (c == EOF) {
            failed_ = true;  // the game stopped
            return lines;
        }
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        if (line == kSentinel) return lines;
        lines.push_back(line);
        line.clear();
    }
}

std::string ConsoleSession::Value(const std::string& query) {
    auto lines = Run(query);
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace bt::test
