#pragma once
// The headless console: one command per line, from a script or standard input. Answers of
// queries go to standard output, one line each; errors and the log go to standard error.
// Commands are listed in docs/console.md.

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/console/ConsoleRegistry.h"

namespace bt {

class Console final : public ConsoleContext {
  public:
    explicit Console(GameSession& session);
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Runs every line, then quits the session. Returns the exit code: 0 when every command
    // succeeded, 1 otherwise.
    int Run(std::istream& in);
    // One line; false (with the error logged as "line N: ...") when it failed.
    bool Execute(const std::string& line, int lineNumber);

    // --- ConsoleContext
    World& world() override { return session_.world(); }
    void Print(std::string line) override;
    void RunFrames(int count) override;
    [[nodiscard]] float FrameTime() const override { return session_.options().frameTime; }
    bool ResolveTarget(const std::vector<std::string>& args, size_t& index, SceneObject*& object,
                       Component*& component, std::string& error) override;
    bool RunLine(const std::string& line, std::string& error) override;

    [[nodiscard]] static std::optional<std::vector<std::string>> Tokenize(const std::string& line,
                                                                          std::string& error);

  private:
    bool Dispatch(const std::vector<std::string>& words, const std::string& line,
                  std::string& error);
    bool Expect(const std::string& line, std::string& error);
    bool Core(const std::vector<std::string>& words, std::string& error, bool& handled);
    bool MemberCommand(const std::string& verb, const std::vector<std::string>& words,
                       std::string& error);
    bool StoreCommand(const std::vector<std::string>& words, std::string& error);
    bool ClockCommand(const std::vector<std::string>& words, std::string& error);
    bool AppCommand(const std::vector<std::string>& words, std::string& error);
    bool OpenScene(const std::string& name, std::string& error);

    GameSession& session_;
    std::vector<std::string>* capture_ = nullptr;  // set while `expect` runs its command
    static constexpr size_t kLogLinesKept = 4096;
    std::vector<std::string> logLines_;  // since the last `log`, the newest kLogLinesKept
    int logSink_ = -1;
    bool stopped_ = false;  // the game quit: the rest is not run
};

}  // namespace bt
