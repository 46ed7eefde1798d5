/*
 * Plays the game by feeding lines to its console and reading back what they print. Most methods
 * are short scripts over Run(), which catches the printed text. Quit() and Kill() both finish in
 * End(), which drops the session and the console, so nothing that uses them may be called after
 * that.
 */
#include "support/GameStart.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "support/TestGameOptions.h"

namespace fs = std::filesystem;

namespace bt::test {

GameStart::GameStart(const fs::path& dir, unsigned seed, long clockSeconds) {
    session_ = std::make_unique<GameSession>(TestGameOptions(seed, dir));
    console_ = std::make_unique<Console>(*session_);
    // The request belongs to the process, so one left by an earlier start would otherwise still
    // stand.
    Application::ClearQuitRequest();
    Run("clock advance " + std::to_string(clockSeconds));
}

GameStart::~GameStart() {
    if (session_) Quit();
}

std::string GameStart::Run(const std::string& line) {
    std::ostringstream out;
    // The old buffer goes back before out is destroyed; std::cout would otherwise write into a
    // dead one.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    std::string error;
    bool ok = console_->RunLine(line, error);
    std::cout.rdbuf(old);
    // A later line that succeeds does not clear this.
    if (!ok) lastError = line + ": " + error;
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void GameStart::Boot() {
    Run("scene Boot");
    Run("wait 0.2");
    // False when consent was accepted on an earlier start.
    if (Run("active @Canvas/ConsentPanel/AcceptButton") == "true")
        Run("click @Canvas/ConsentPanel/AcceptButton");
    Run("wait 5");
}

std::vector<std::string> GameStart::PressableTaps() {
    std::vector<std::string> taps;
    for (Button* button : session_->world().FindAll<Button>()) {
        if (!button->IsInteractable()) continue;
        auto rect = RectLayout::ScreenRectOf(button->sceneObject());
        if (!rect) continue;
        Vector2 c = rect->Center();
        if (c.x < 0 || c.y < 0 || c.x > 1080 || c.y > 1920) continue;
        taps.push_back("tap " + std::to_string(std::lround(c.x)) + " " +
                       std::to_string(std::lround(c.y)));
    }
    return taps;
}

bool GameStart::Completed() {
    return Run("store get IsTutorialCompleted") == "int 1";
}

bool GameStart::FollowHints(int maxActions, std::vector<std::string>* trace) {
    for (int a = 0; a < maxActions; ++a) {
        if (Completed()) return true;
        std::string hint = Run("hint");
        // An empty hint still uses up one of the actions and its wait.
        if (!hint.empty()) {
            if (trace) trace->push_back("  " + hint);
            Run(hint);
        }
        Run("wait 1.5");
    }
    return Completed();
}

void GameStart::Quit() {
    Run("app quit");
    End();
}

void GameStart::Kill(const fs::path& keepIn) {
    session_->store().Flush();
    fs::create_directories(keepIn);
    for (const auto& entry : fs::directory_iterator(session_->options().saveDir)) {
        std::string name = entry.path().filename().string();
        // These belong to the running process, not to the saved data.
        if (name == "save.lock" || name.ends_with("-shm")) continue;
        fs::copy_file(entry.path(), keepIn / name, fs::copy_options::overwrite_existing);
    }
    End();
}

void GameStart::End() {
    // The console refers to the session, so it goes first.
    console_.reset();
    session_.reset();
}

}  // namespace bt::test
