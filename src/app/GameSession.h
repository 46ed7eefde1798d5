#pragma once
// One run of the game: services configured from the command line, the save store and the
// world. Windowed and headless hosts both drive the frames of a session.

#include <functional>
#include <memory>

#include "app/HostOptions.h"
#include "platform/runtime/World.h"
#include "platform/store/PrefsStore.h"

namespace bt {

class GameSession {
  public:
    explicit GameSession(const HostOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    [[nodiscard]] World& world() noexcept { return *world_; }
    [[nodiscard]] PrefsStore& store() noexcept { return *store_; }
    [[nodiscard]] const HostOptions& options() const noexcept { return options_; }
    [[nodiscard]] bool ok() const noexcept { return ok_; }  // false: a flag's value was unusable

    // One frame of unscaled length dt; a fixed (headless) device clock moves with it.
    void Frame(float dt);
    // Called after every frame, however it was asked for (the window draws here).
    void SetAfterFrame(std::function<void(float)> afterFrame) {
        afterFrame_ = std::move(afterFrame);
    }
    // Quit hooks, then the store's last commit, once.
    void Quit();
    [[nodiscard]] bool HasQuit() const noexcept { return quit_; }

  private:
    HostOptions options_;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<World> world_;
    std::function<void(float)> afterFrame_;
    bool ok_ = true;
    bool quit_ = false;
};

}  // namespace bt
