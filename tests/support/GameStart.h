#pragma once
// One start of the real game, in this process, on a save folder: the boot scene, the console's
// commands, and its end as a quit or a kill. Several starts on one folder play as a player's
// starts of the app do.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bt {
class Console;
class GameSession;
}  // namespace bt

namespace bt::test {

class GameStart {
  public:
    // The device clock reads CLOCKSECONDS after 2026-01-01 12:00:00.
    GameStart(const std::filesystem::path& dir, unsigned seed, long clockSeconds);
    ~GameStart();  // a quit, unless it ended already
    GameStart(const GameStart&) = delete;
    GameStart& operator=(const GameStart&) = delete;

    // One console line; what it printed (errors go to lastError).
    std::string Run(const std::string& line);
    // The boot scene, its consent accepted, on to the merge scene.
    void Boot();
    // "tap X Y" at every button a player could press now: shown, interactable, on screen.
    [[nodiscard]] std::vector<std::string> PressableTaps();
    [[nodiscard]] bool Completed();  // the save's "IsTutorialCompleted" is 1
    // Runs what `hint` prints (waiting 1.5 s after each) until the tutorial is completed or
    // MAXACTIONS have run; whether it was. Every hint run is added to TRACE.
    bool FollowHints(int maxActions, std::vector<std::string>* trace = nullptr);

    void Quit();
    // The game is killed: KEEPIN gets the save folder as the store's writer had left it; the
    // rest of this start (its last commit too) goes to the folder it ran on.
    void Kill(const std::filesystem::path& keepIn);

    std::string lastError;

  private:
    void End();

    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Console> console_;
};

}  // namespace bt::test
