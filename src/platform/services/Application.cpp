/*
 * Keeps the application's process-wide settings in one shared state object and decides which
 * addresses may be opened. An address goes through IsAcceptableURL, is recorded and logged, and
 * then, unless the run is headless or has no display, reaches the installed opener or, outside a
 * browser build, xdg-open. Quitting and the frame rate are only stored values here: Quit raises a
 * flag, and acting on it is left to whoever polls QuitRequested. Nothing locks the shared state,
 * so calls must not overlap across threads.
 */
#include "platform/services/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "platform/services/Log.h"

extern char** environ;

namespace bt {
namespace {

constexpr size_t kMaxUrlLength = 2048;

struct AppState {
    AppPlatform platform = AppPlatform::Desktop;
    std::string lastUrl;
    Application::Opener opener;
    int openerCalls = 0;
    bool headless = false;
    bool quitRequested = false;
    int targetFrameRate = -1;
};

// Built on the first call, so it is ready even when another file's static initialiser asks for it.
AppState& State() {
    static AppState state;
    return state;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // a browser page always shows
#endif
    // Either variable is enough, and one set to an empty string counts as unset.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

#ifndef __EMSCRIPTEN__
// Starts xdg-open with the address as its only argument and reaps it on a detached thread.
bool SpawnXdgOpen(const std::string& url) {
    // The child gets /dev/null for its three standard streams, so it neither reads from nor writes
    // to the game's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp wants writable char pointers and a null-terminated list, hence the local
    // copies, which must outlive the call.
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number directly; on failure there is no child to reap.
    if (rc != 0) {
        Log::Warning("open url: could not start xdg-open");
        return false;
    }
    // The pid is captured by value because this function returns before the child exits. Without
    // the wait, a finished child would linger as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
#endif

// Printable form of a rejected address for the log: control bytes become '?'.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    // The cast matters where char is signed: bytes of 0x80 and up would compare as negative and
    // turn into '?', spoiling UTF-8 text.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

AppPlatform Application::Platform() {
    return State().platform;
}
void Application::SetPlatform(AppPlatform platform) {
    State().platform = platform;
}
bool Application::IsMobilePlatform() {
    return State().platform != AppPlatform::Desktop;
}

std::string_view Application::Version() {
#ifdef BRISKTIDE_VERSION
    return BRISKTIDE_VERSION;
#else
    return "0.0.0";
#endif
}

bool Application::IsAcceptableURL(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//") || rest.size() <= 2 || rest[2] == '/') return false;
    } else if (scheme == "market") {
        if (rest.empty()) return false;
    } else {
        return false;
    }
    // Unreserved and reserved URI characters, less the quote and semicolon; '%' must escape.
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&()*+,=%";
    // The scan covers the whole address, scheme included, so blanks, control bytes and backslashes
    // are refused wherever they stand.
    for (size_t i = 0; i < url.size(); ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c)) continue;
        if (allowed.find(static_cast<char>(c)) == std::string_view::npos) return false;
        // Both hex digits must lie inside the address: with 10 bytes, a '%' at index 7 can still
        // fit its digits at 8 and 9, while one at 8 is refused.
        if (c == '%' &&
            (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
             !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return false;
    }
    return url.front() != '-';
}

bool Application::OpenURL(std::string_view url) {
    auto& s = State();
    if (!IsAcceptableURL(url)) {
        Log::Warning("open url rejected: \"" + Printable(url) + "\"");
        return false;
    }
    s.lastUrl = std::string(url);
    Log::Info("open url: " + s.lastUrl);
    // True here means accepted, not started; the opener count stays as it was.
    if (s.headless || !HasDisplay()) return true;
    // Counted before the attempt, so a start that fails is included.
    ++s.openerCalls;
    if (s.opener) return s.opener(s.lastUrl);
#ifdef __EMSCRIPTEN__
    return false;  // a page opens addresses through the opener its host sets
#else
    return SpawnXdgOpen(s.lastUrl);
#endif
}

const std::string& Application::LastOpenedURL() {
    return State().lastUrl;
}
void Application::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}
int Application::OpenerCalls() {
    return State().openerCalls;
}

void Application::SetHeadless(bool headless) {
    State().headless = headless;
}
bool Application::IsHeadless() {
    return State().headless;
}
void Application::Quit() {
    State().quitRequested = true;
}
bool Application::QuitRequested() {
    return State().quitRequested;
}
// The request stays raised until this is called, so a host that runs again in the same process
// must clear it first.
void Application::ClearQuitRequest() {
    State().quitRequested = false;
}
int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

}  // namespace bt
