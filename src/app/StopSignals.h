#pragma once
// SIGTERM, SIGINT and SIGHUP end the game as a quit does: the hosts see the request between
// frames and commands, run the quit hooks and commit the save. The handler only notes the
// signal and wakes whoever waits on WakeFd (the console reading its standard input). A signal
// the game was started with ignored (nohup) stays ignored. A standard output that went away
// (a reader such as `head -1` that has what it wanted) is the same quit, never SIGPIPE.

namespace bt::StopSignals {

void Install();                  // once, before the first frame
[[nodiscard]] bool Requested();  // a stop signal has arrived
[[nodiscard]] int WakeFd();      // readable once a stop signal has arrived (-1 before Install)
void OutputClosed();             // a write to standard output failed: stop as a signal would

}  // namespace bt::StopSignals
