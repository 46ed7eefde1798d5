#pragma once
// The game on a save of its own, drawn every frame into an offscreen window as the windowed
// host draws it, for the window tests and the windowed benchmarks. ok() is false (with the
// reason in error()) where no OpenGL context can be made.

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/services/Log.h"
#include "render/FrameRenderer.h"
#include "render/GameWindow.h"
#include "support/TempDir.h"
#include "support/TestGameOptions.h"

namespace bt::test {

class WindowedGame {
  public:
    WindowedGame() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!window_.Open(WindowSettings{}, true, error_)) return;
        if (save_.Path().empty()) {
            error_ = "no save folder";
            return;
        }
        Log::SetStderrEnabled(false);
        HostOptions options = TestGameOptions(1, save_.Path());
        options.headless = false;  // drawn, as the windowed host draws it
        session_ = std::make_unique<GameSession>(options);
        renderer_ = std::make_unique<FrameRenderer>();
        if (!renderer_->ok()) {
            error_ = "the shaders did not build";
            return;
        }
        session_->SetAfterFrame([this](float) {
            Vector2 size = window_.DrawableSize();
            renderer_->Render(session_->world(), static_cast<int>(size.x),
                              static_cast<int>(size.y));
            window_.Swap();
        });
        console_ = std::make_unique<Console>(*session_);
        ok_ = true;
    }
    ~WindowedGame() {
        console_.reset();
        renderer_.reset();
        session_.reset();
        Log::SetStderrEnabled(true);
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    // Console lines in order; false at the first that fails (its line and reason in error()).
    bool Run(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) {
            std::string why;
            if (!console_->RunLine(line, why)) {
                error_ = line + ": " + why;
                return false;
            }
        }
        return true;
    }
    // Past the tutorial, on the merge board, its intro over.
    bool StartOnTheBoard(int frames) {
        return Run({"store set int CurrentStep 20", "store set int IsTutorialCompleted 1",
                    "scene Merge", "frames " + std::to_string(frames)});
    }

    GameWindow& window() noexcept { return window_; }
    GameSession& session() noexcept { return *session_; }
    FrameRenderer& renderer() noexcept { return *renderer_; }

  private:
    GameWindow window_;
    TempDir save_;  // outlives the session, which writes to it
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<Console> console_;
    std::string error_;
    bool ok_ = false;
};

}  // namespace bt::test
