#pragma once
// The game's diagnostic log. Lines go to every installed sink; standard error is the default
// sink, and tests or the console add their own to capture what was said.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class LogLevel { Debug, Info, Warning, Error };

[[nodiscard]] std::string_view LogLevelName(LogLevel level) noexcept;

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // --- writing
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // --- sinks
    static int AddSink(Sink sink);  // returns an id for RemoveSink
    static void RemoveSink(int id);
    static void SetStderrLevel(LogLevel minimum);  // lines below it skip standard error
    static void SetStderrEnabled(bool enabled);
};

// Records every line written while it lives; the usual way for a test to check the log.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<Line>& Lines() const noexcept { return lines_; }
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    int sinkId_ = -1;
    bool silenced_ = false;
};

}  // namespace bt
