/*
 * Runs the game binary as a child process, with its output sent to files, and reports how it
 * ended. The constructor builds arguments and environment, forks and execs; after that the parent
 * learns of the child's end only through Reap, which Running, Wait and Kill all go through. Once
 * done_ is set the result is final and no more signals are sent.
 */
#include "proof/GameProcess.h"
#include "support/TestPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace bt::proof {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path GameProcess::Binary() {
    return bt::test::GameBinary();
}

// Splits the rest of a "#!" first line at spaces and tabs, except inside double quotes: `#! --a "b
// c"` gives `--a` and `b c`. A script without that line has no flags.
std::vector<std::string> GameProcess::ScriptFlags(const std::filesystem::path& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    std::vector<std::string> flags;
    if (first.rfind("#!", 0) != 0) return flags;
    std::string word;
    bool quoted = false;
    bool any = false;
    // One step past the end reads as a space, which pushes the last word.
    for (size_t i = 2; i <= first.size(); ++i) {
        char c = i < first.size() ? first[i] : ' ';
        if (c == '"') {
            quoted = !quoted;
            // Lets a quoted empty word "" count as an argument.
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) flags.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    for (auto& flag : flags) {
        for (size_t at = flag.find("$E2E"); at != std::string::npos; at = flag.find("$E2E")) {
            flag.replace(at, 4, bt::test::E2eDir());
        }
    }
    return flags;
}

GameProcess::GameProcess(const LaunchOptions& spec) {
    std::vector<std::string> args = {Binary().string()};
    if (spec.headless) args.push_back("--headless");
    for (const std::string& arg :
         {std::string("--save-dir"), spec.saveDir.string(), std::string("--seed"),
          std::to_string(spec.seed), std::string("--clock"), spec.clock})
        args.push_back(arg);
    args.insert(args.end(), spec.extraFlags.begin(), spec.extraFlags.end());
    if (!spec.standardInput) {
        args.push_back("--script");
        args.push_back(spec.script.string());
    }
    int input[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own descriptors out of the game, so it sees end of input once
    // the parent closes its end; the dup2 copy on descriptor 0 stays open.
    if (spec.standardInput && ::pipe2(input, O_CLOEXEC) != 0) input[0] = input[1] = -1;
    // These pointers go into args, which must not change from here on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Made before the fork: the child only hands them to putenv.
    std::vector<std::string> envCopies = spec.environment;
    std::vector<char*> env;
    for (auto& pair : envCopies) env.push_back(pair.data());

    pid_ = ::fork();
    if (pid_ == 0) {
        // The child: only async-signal-safe calls from here to exec.
        int out = ::open(spec.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(spec.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input[0] >= 0) ::dup2(input[0], 0);
        if (out >= 0) ::dup2(out, 1);
        if (err >= 0) ::dup2(err, 2);
        // Unset otherwise, so a value inherited from the test's environment starts no trace.
        if (!spec.commitTrace.empty())
            ::setenv("BRISKTIDE_COMMIT_TRACE", spec.commitTrace.c_str(), 1);
        else
            ::unsetenv("BRISKTIDE_COMMIT_TRACE");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& pair : env) ::putenv(pair);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // With no child pid_ is -1, and kill(-1) would signal every process it may; done_ rules that
    // out.
    if (pid_ < 0) done_ = true;
    if (input[0] >= 0) ::close(input[0]);
    stdinFd_ = input[1];
    if (stdinFd_ >= 0 && !spec.standardInput->empty()) {
        [[maybe_unused]] auto n =
            ::write(stdinFd_, spec.standardInput->data(), spec.standardInput->size());
    }
}

GameProcess::~GameProcess() {
    if (!done_) Kill();
    if (stdinFd_ >= 0) ::close(stdinFd_);
}

void GameProcess::SendSignal(int number) {
    if (!done_) ::kill(pid_, number);
}

// With WNOHANG, waitpid gives 0 while the child runs and nothing changes. After a successful wait
// the system may reuse the pid, hence done_.
void GameProcess::Reap(int options) {
    if (done_) return;
    int status = 0;
    pid_t got = ::waitpid(pid_, &status, options);
    if (got != pid_) return;
    done_ = true;
    if (WIFEXITED(status)) {
        exited_ = true;
        exitCode_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
    }
}

// A child that had already ended keeps its own exit status, so Exited() can be true after a kill
// that came too late.
void GameProcess::Kill() {
    if (done_) return;
    ::kill(pid_, SIGKILL);
    Reap(0);
}

bool GameProcess::Running() {
    Reap(WNOHANG);
    return !done_;
}

// Gives false only when the time ran out and the child was killed; true says nothing about how it
// ended.
bool GameProcess::Wait(std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= until) {
            Kill();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::optional<long> GameProcess::RssKiB() const {
    if (done_) return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // For "VmRSS:  5120 kB" the number is read after the 6-character label, giving 5120.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return std::nullopt;
}

}  // namespace bt::proof
