#pragma once
// Every host's last word on the save: a run whose changes never reached the file says so and
// fails, whatever else its exit code would have been.

namespace bt {

class GameSession;

// Quits the session (the last commit) and returns CODE, or 1 when the save was not written.
int WithSaveOutcome(GameSession& session, int code);

}  // namespace bt
