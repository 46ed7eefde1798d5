/*
 * Imitates a remote-configuration service from a local JSON file and values set at run time.
 * Values pass through a chain of maps: ReadServer builds one, Download keeps it as fetched,
 * ApplyDownloaded copies it to active, and GetValue looks there before the defaults, so a download
 * changes no reading until it is applied. Continuations wait in calls_ with a due time and run
 * from the frame-start hook, so they need the world to keep starting frames. The server's settings
 * are shared by the whole process, while the maps belong to one client.
 */
#include "platform/remoteconfig/RemoteConfigClient.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Assets.h"
#include "platform/runtime/World.h"
#include "platform/services/InvariantText.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

struct Server {
    std::optional<std::filesystem::path> file;
    std::map<std::string, std::string> values;  // `remote set`, on top of the file
    bool failing = false;
};
Server& TheServer() {
    static Server server;
    return server;
}

// Defaults are stored as text so that they go through the same typed readings as fetched values;
// "true" and "false" are among the words BooleanValue accepts.
std::string DefaultText(const RemoteConfigClient::DefaultValue& v) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(long long n) const { return std::to_string(n); }
        std::string operator()(double d) const { return InvariantText::Double(d); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
    };
    return std::visit(Visitor{}, v);
}

}  // namespace

std::string_view LastFetchStatusName(LastFetchStatus status) noexcept {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    // Reached only by a number cast to the enum that matches none of its names.
    return "";
}

RemoteConfigClient::RemoteConfigClient(World& world) : world_(world) {
    // The hook holds a plain `this`, so the client must stay alive and at the same address for as
    // long as the world calls it.
    world_.AddFrameStartHook([this] { FrameStart(); });
}

RemoteConfigClient& RemoteConfigClient::Get() {
    return World::Current().Service<RemoteConfigClient>();
}

void RemoteConfigClient::SetServerFile(std::optional<std::filesystem::path> file) {
    TheServer().file = std::move(file);
}
void RemoteConfigClient::SetServerValue(const std::string& key, const std::string& value) {
    TheServer().values[key] = value;
}
void RemoteConfigClient::SetFetchFailure(bool failing) {
    TheServer().failing = failing;
}
bool RemoteConfigClient::FetchFailing() {
    return TheServer().failing;
}
void RemoteConfigClient::ResetServer() {
    TheServer() = Server{};
}

double RemoteConfigClient::Now() const {
    return world_.time().realtimeSinceStartup;
}
void RemoteConfigClient::FrameStart() {
    calls_.RunDue(Now());
}

void RemoteConfigClient::SeedDefaults(const std::map<std::string, DefaultValue>& defaults,
                                      std::function<void(RemoteTask)> onDone) {
    // Later calls merge into earlier ones: a repeated key takes the new text, and the other keys
    // stay.
    for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
    calls_.Post(Now(), [onDone = std::move(onDone)] {
        if (onDone) onDone(RemoteTask{});
    });
}

std::optional<std::map<std::string, std::string>> RemoteConfigClient::ReadServer() const {
    const Server& server = TheServer();
    // The failure switch is tested first, so it wins over a readable file and over set values.
    if (server.failing) {
        Log::Warning("remote config: fetch failed (switched to fail)");
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    if (server.file) {
        std::string text;
        std::string why;
        if (!Assets::ReadText(*server.file, text, Assets::kLongestSettingsFile, why)) {
            Log::Warning("remote config: " + server.file->string() + " cannot be read (" + why +
                         "); fetch failed");
            return std::nullopt;
        }
        // With exceptions turned off by the last argument, broken JSON comes back as a discarded
        // value, tested below.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("remote config: " + server.file->string() +
                       " is not a JSON object of keys and values; fetch failed");
            return std::nullopt;
        }
        // An entry that is null, an array or an object is left out with a warning, and the rest of
        // the file still counts. Numbers become their JSON text, so 2.5 is kept as "2.5".
        for (const auto& [key, value] : j.items()) {
            if (value.is_string())
                values[key] = value.get<std::string>();
            else if (value.is_boolean())
                values[key] = value.get<bool>() ? "true" : "false";
            else if (value.is_number())
                values[key] = value.dump();
            else
                Log::Warning("remote config: " + server.file->string() + ": \"" + key +
                             "\" is not a text, number or boolean; skipped");
        }
    } else if (server.values.empty()) {
        // Set values alone are enough for a successful fetch; only having neither a file nor
        // values fails here.
        Log::Warning("remote config: no server (no --remote-config file); fetch failed");
        return std::nullopt;
    }
    for (const auto& [key, value] : server.values) values[key] = value;
    return values;
}

void RemoteConfigClient::Download(double cacheLifetimeSeconds,
                                  std::function<void(RemoteTask)> onDone) {
    // Only a last fetch that succeeded can serve as a cache, so a call after a failure or during a
    // pending fetch reads the server again. After a fetch at 100 s, a lifetime of 60 s serves a
    // call at 130 s from the cache but not one at 160 s; a lifetime of 0 fetches each time.
    bool cached = hasFetched_ && lastFetchStatus_ == LastFetchStatus::Success &&
                  cacheLifetimeSeconds > 0 && Now() - lastFetchAt_ < cacheLifetimeSeconds;
    if (cached) {
        calls_.Post(Now(), [onDone = std::move(onDone)] {
            if (onDone) onDone(RemoteTask{});
        });
        return;
    }
    lastFetchStatus_ = LastFetchStatus::Pending;
    // The server is read when the delay has passed, not when Download is called, so settings
    // changed in between take effect.
    calls_.Post(Now() + kFetchSeconds, [this, onDone = std::move(onDone)] {
        auto values = ReadServer();
        if (values) {
            // The whole map is replaced, so a key the server has dropped does not linger.
            fetched_ = std::move(*values);
            hasFetched_ = true;
            fetchedPending_ = true;
            lastFetchAt_ = Now();
            lastFetchStatus_ = LastFetchStatus::Success;
        } else {
            // Earlier fetched values and their pending flag are untouched, so they can still be
            // applied after a failure.
            lastFetchStatus_ = LastFetchStatus::Failure;
        }
        // A failed fetch still completes its task; the status tells the outcome.
        if (onDone) onDone(RemoteTask{true, !values.has_value()});
    });
}

void RemoteConfigClient::ApplyDownloaded(std::function<void(bool)> onDone) {
    // Taken before the flag is cleared, because the continuation runs later and must learn whether
    // this call brought in new values. A second call with no fetch in between reports false.
    bool activated = fetchedPending_;
    if (activated) {
        active_ = fetched_;
        fetchedPending_ = false;
    }
    calls_.Post(Now(), [onDone = std::move(onDone), activated] {
        if (onDone) onDone(activated);
    });
}

ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
    // Presence decides, not content: an active empty text still hides the default.
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::DefaultValue};
    return {"", ValueSource::StaticValue};
}

}  // namespace bt
