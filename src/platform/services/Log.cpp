/*
 * Sends each log line to standard error, if its settings allow, and then to the installed sinks.
 * All functions share one mutex-guarded state, and LogCapture is a sink that stores lines for as
 * long as it lives.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace bt {
namespace {

struct LogState {
    std::mutex mutex;  // the store's writer thread may log too
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Info;
    int stderrMuted = 0;
    bool stderrEnabled = true;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<Sink> sinks;
    bool toStderr = false;
    {
        std::lock_guard lock(s.mutex);
        sinks.reserve(s.sinks.size());
        // Sinks are copied under the lock and called after it is released. The mutex is not
        // recursive, so a sink that logs or removes itself would otherwise deadlock.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
        toStderr = s.stderrEnabled && s.stderrMuted == 0 && level >= s.stderrLevel;
    }
    if (toStderr) {
        // A string_view need not end in a zero byte, so the lengths are passed along.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not handed out again, so removing an old one can't hit a newer sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderrLevel(LogLevel minimum) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = minimum;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

LogCapture::LogCapture(bool silenceStderr) : silenced_(silenceStderr) {
    if (silenced_) {
        // The lock ends with this block, because AddSink takes the same mutex.
        std::lock_guard lock(State().mutex);
        // A count rather than a flag: with two overlapping captures, standard error comes back
        // when the last one ends.
        ++State().stderrMuted;
    }
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    if (silenced_) {
        std::lock_guard lock(State().mutex);
        --State().stderrMuted;
    }
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.level == level; }));
}

}  // namespace bt
