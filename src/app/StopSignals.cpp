#include "app/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace bt::StopSignals {
namespace {

volatile sig_atomic_t gSignal = 0;
int gPipe[2] = {-1, -1};

void OnSignal(int number) {
    gSignal = number;
    if (gPipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] auto n = ::write(gPipe[1], &byte, 1);  // full pipe: already awake
    }
}

}  // namespace

void OutputClosed() {
    OnSignal(SIGPIPE);
}

void Install() {
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A closed standard output fails the write instead (the console then quits).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        // One ignored by whoever started us stays ignored (nohup, a shell's background job).
        struct sigaction old {};
        if (sigaction(number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

bool Requested() {
    return gSignal != 0;
}

int WakeFd() {
    return gPipe[0];
}

}  // namespace bt::StopSignals
