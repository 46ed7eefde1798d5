#pragma once
// The remote-configuration client: defaults, fetch (with a cache lifetime), activate, typed
// values and the last fetch status. The "server" is a JSON object of keys and text values,
// read at fetch time from the `--remote-config` file, with the console's `remote set` values
// on top; a missing or broken file, or `remote fail on`, makes a fetch fail. One client per
// world; answers come from its frame-start hook, never inside the call.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/remoteconfig/ConfigValue.h"
#include "platform/services/DeferredCalls.h"

namespace bt {

class World;

enum class LastFetchStatus { Success, Failure, Pending };
[[nodiscard]] std::string_view LastFetchStatusName(LastFetchStatus status) noexcept;

// What an asynchronous call hands its continuation.
struct RemoteTask {
    bool isCompleted = true;
    bool isFaulted = false;
};

class RemoteConfigClient {
  public:
    using DefaultValue = std::variant<std::string, long long, double, bool>;

    explicit RemoteConfigClient(World& world);
    [[nodiscard]] static RemoteConfigClient& Get();  // the current world's

    // --- the server (process-wide: the host's flag and the console)
    static void SetServerFile(std::optional<std::filesystem::path> file);
    static void SetServerValue(const std::string& key, const std::string& value);
    static void SetFetchFailure(bool failing);
    static void ResetServer();  // no file, no values, not failing (tests)
    [[nodiscard]] static bool FetchFailing();

    // --- the client
    void SeedDefaults(const std::map<std::string, DefaultValue>& defaults,
                      std::function<void(RemoteTask)> onDone);
    void Download(double cacheLifetimeSeconds, std::function<void(RemoteTask)> onDone);
    void ApplyDownloaded(std::function<void(bool activated)> onDone);
    [[nodiscard]] ConfigValue GetValue(const std::string& key) const;
    [[nodiscard]] LastFetchStatus lastFetchStatus() const noexcept { return lastFetchStatus_; }

    static constexpr double kFetchSeconds = 0.1;  // the round trip to the server

  private:
    // Reads the server now; nullopt (with the reason logged) when the fetch fails.
    [[nodiscard]] std::optional<std::map<std::string, std::string>> ReadServer() const;
    void FrameStart();
    [[nodiscard]] double Now() const;

    World& world_;
    DeferredCalls calls_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool hasFetched_ = false;
    bool fetchedPending_ = false;  // fetched values not yet activated
    double lastFetchAt_ = -1;
    LastFetchStatus lastFetchStatus_ = LastFetchStatus::Pending;
};

}  // namespace bt
