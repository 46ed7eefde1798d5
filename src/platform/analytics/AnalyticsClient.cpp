/*
 * Records analytics calls in memory and, when a state folder is set, as one JSON object per line
 * in a log file. The setters and LogEvent build a Record and pass it to Append, which stamps,
 * writes and keeps it. Folder and readiness are process-wide and shared by every client, while the
 * records and the collection switch belong to one client. Readiness answers wait in calls_ until
 * the frame-start hook runs them. LastEventNames reads back from the files if the current one
 * opens, otherwise from memory.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/runtime/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

struct Config {
    std::optional<std::filesystem::path> folder;
    Readiness status = Readiness::Available;
};
// A function-local static is built on first use, so the static setters work before any client
// exists.
Config& Cfg() {
    static Config config;
    return config;
}

constexpr const char* kFileName = "analytics.jsonl";
// The file is rolled over to "analytics.jsonl.1" at this size: the two keep the latest records
// (a game hour writes a few KiB) and never grow past twice this.
constexpr std::uintmax_t kLongestLogFile = 4u << 20;

// Appends to the whole name; replace_extension would have dropped ".jsonl".
std::filesystem::path OlderFile(const std::filesystem::path& file) {
    return file.string() + ".1";
}

}  // namespace

std::string_view ReadinessName(Readiness status) noexcept {
    switch (status) {
        case Readiness::Available:
            return "Available";
        case Readiness::UnavailableDisabled:
            return "UnavailableDisabled";
        case Readiness::UnavailableInvalid:
            return "UnavailableInvalid";
        case Readiness::UnavailableMissing:
            return "UnavailableMissing";
        case Readiness::UnavailablePermission:
            return "UnavailablePermission";
        case Readiness::UnavailableNeedsUpdate:
            return "UnavailableNeedsUpdate";
        case Readiness::UnavailableUpdating:
            return "UnavailableUpdating";
        case Readiness::UnavailableOther:
            return "UnavailableOther";
    }
    return "";
}

AnalyticsClient::AnalyticsClient(World& world) : world_(world) {
    world_.AddFrameStartHook([this] { FrameStart(); });
}

AnalyticsClient& AnalyticsClient::Get() {
    return World::Current().Service<AnalyticsClient>();
}

void AnalyticsClient::SetStateFolder(const std::filesystem::path& folder) {
    Cfg().folder = folder;
}
void AnalyticsClient::ClearStateFolder() {
    Cfg().folder.reset();
}
void AnalyticsClient::SetReadiness(Readiness status) {
    Cfg().status = status;
}

// No folder means no file: records are then kept in memory only.
std::optional<std::filesystem::path> AnalyticsClient::LogFile() {
    if (!Cfg().folder) return std::nullopt;
    return *Cfg().folder / kFileName;
}

// A relative or empty XDG_STATE_HOME is ignored. With HOME=/h the result is
// /h/.local/state/brisktide; without a usable HOME it starts from the current directory.
std::filesystem::path AnalyticsClient::DefaultStateFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "brisktide";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? home : ".";
    return base / ".local" / "state" / "brisktide";
}

void AnalyticsClient::FrameStart() {
    calls_.RunDue(world_.time().realtimeSinceStartup);
}

// The status is copied now, so a SetReadiness() made before the callback runs does not alter this
// answer. The call is due at the present time and is delivered through FrameStart().
void AnalyticsClient::CheckReadinessAsync(std::function<void(Readiness)> onDone) {
    Readiness status = Cfg().status;
    calls_.Post(world_.time().realtimeSinceStartup, [onDone = std::move(onDone), status] {
        if (onDone) onDone(status);
    });
}

// The change goes straight to Append, past the switch that LogEvent tests, so turning collection
// off is itself recorded. User properties and the session gap are likewise recorded while it is
// off.
void AnalyticsClient::SetCollecting(bool enabled) {
    collectionEnabled_ = enabled;
    Append({"", "collection", enabled ? "enabled" : "disabled", {}});
}

void AnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    Append({"", "user_property", name, {{"value", value}}});
}

void AnalyticsClient::SetSessionGapSeconds(double seconds) {
    // Going through JSON gives number text that does not depend on the locale: 1800 becomes
    // "1800.0".
    nlohmann::json n = seconds;
    Append({"", "session_timeout", "session_timeout", {{"seconds", n.dump()}}});
}

void AnalyticsClient::LogEvent(const std::string& name, const Parameters& parameters) {
    if (!collectionEnabled_) return;  // a switched-off client sends nothing
    Append({"", "event", name, parameters});
}

void AnalyticsClient::Append(Record record) {
    // Stamped here, whatever the caller put in, so the file line and the record in memory carry
    // the same time.
    record.time = Clock::Now().ToIsoString();
    auto file = LogFile();
    if (file) {
        nlohmann::json line;
        line["time"] = record.time;
        line["kind"] = record.kind;
        line["name"] = record.name;
        line["parameters"] = nlohmann::json::object();
        for (const auto& [k, v] : record.parameters) line["parameters"][k] = v;
        std::error_code ec;
        // The error_code form does not throw; if the folder cannot be made, opening the file below
        // fails and is reported there.
        std::filesystem::create_directories(file->parent_path(), ec);
        // For a missing file file_size returns the largest value and sets ec, so the size test
        // alone would pass; `!ec`, evaluated after it, prevents a pointless rename. The size is
        // checked before writing, so a file one byte short of 4194304 still takes another whole
        // record.
        if (std::filesystem::file_size(*file, ec) >= kLongestLogFile && !ec)
            std::filesystem::rename(*file, OlderFile(*file), ec);
        std::ofstream out(*file, std::ios::app | std::ios::binary);
        if (out) {
            // The replace handler swaps invalid UTF-8 for the replacement character; the default
            // handler would throw out of a logging call.
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        }
        if (!out && !writeFailed_) {
            writeFailed_ = true;  // said once; the records stay in memory
            Log::Warning("analytics: cannot append to " + file->string());
        }
    }
    // Done whether or not the file took the line, and last, because the move empties the record
    // used above.
    records_.push_back(std::move(record));
}

// Returns up to `count` names, oldest first. `keep` drops the front once the limit is passed:
// events a, b, c with a count of 2 give b, c, and a count of 0 gives nothing.
std::vector<std::string> AnalyticsClient::LastEventNames(size_t count) const {
    std::deque<std::string> names;
    auto keep = [&](std::string name) {
        names.push_back(std::move(name));
        if (names.size() > count) names.pop_front();
    };
    auto file = LogFile();
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    // `in` only tests that the current file opens; each file is then read through its own stream.
    // A missing older file yields no lines and does no harm.
    if (file && in) {
        // The rolled-over records first: a tail just after a roll-over still has them.
        for (const auto& path : {OlderFile(*file), *file}) {
            std::ifstream part(path, std::ios::binary);
            std::string text;
            int lineNo = 0;
            while (std::getline(part, text)) {
                ++lineNo;
                if (text.empty()) continue;
                auto j = nlohmann::json::parse(text, nullptr, false);
                // A damaged line, such as one cut off halfway, costs only itself: it is reported
                // by its number, blank lines counted, and reading goes on.
                if (j.is_discarded() || !j.is_object() || !j.contains("kind") ||
                    !j.contains("name") || !j["name"].is_string()) {
                    Log::Warning("analytics: " + path.string() + " line " + std::to_string(lineNo) +
                                 " is not a record; skipped");
                    continue;
                }
                if (j["kind"] == "event") keep(j["name"].get<std::string>());
            }
        }
    } else {
        for (const auto& r : records_) {
            if (r.kind == "event") keep(r.name);
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace bt
