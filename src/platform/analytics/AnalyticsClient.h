#pragma once
// The analytics client: a dependency check with a status, the collection switch, user
// properties, the session timeout and events. Each event and each set-up call is appended as
// one JSON line to analytics.jsonl in the game's state folder:
//
//   {"time":"2024-05-17
//   14:03:09.250","kind":"event","name":"TutorialCompleted_Buy","parameters":{}}
//
// kinds: "event", "collection", "user_property", "session_timeout". One client per world;
// asynchronous answers come from its frame-start hook, never inside the call.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/DeferredCalls.h"

namespace bt {

class World;

enum class Readiness {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableNeedsUpdate,
    UnavailableUpdating,
    UnavailableOther,
};
[[nodiscard]] std::string_view ReadinessName(Readiness status) noexcept;

class AnalyticsClient {
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    struct Record {
        std::string time;
        std::string kind;
        std::string name;
        Parameters parameters;
    };

    // Standard names of the client.
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";
    static constexpr const char* kCampaignParameter = "campaign";

    explicit AnalyticsClient(World& world);
    [[nodiscard]] static AnalyticsClient& Get();  // the current world's

    // --- start-up configuration: where analytics.jsonl goes. Without a folder the records
    //     stay in memory (tests).
    static void SetStateFolder(const std::filesystem::path& folder);
    static void ClearStateFolder();
    [[nodiscard]] static std::optional<std::filesystem::path> LogFile();
    // $XDG_STATE_HOME/brisktide, else ~/.local/state/brisktide.
    [[nodiscard]] static std::filesystem::path DefaultStateFolder();
    // What the dependency check reports (tests; default available).
    static void SetReadiness(Readiness status);

    // --- the client
    void CheckReadinessAsync(std::function<void(Readiness)> onDone);
    void SetCollecting(bool enabled);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetSessionGapSeconds(double seconds);
    void LogEvent(const std::string& name, const Parameters& parameters = {});
    [[nodiscard]] bool collectionEnabled() const noexcept { return collectionEnabled_; }

    // --- what was recorded
    [[nodiscard]] const std::vector<Record>& Records() const noexcept { return records_; }
    // The last `count` event names: from the file when there is one, else from this run.
    [[nodiscard]] std::vector<std::string> LastEventNames(size_t count) const;

  private:
    void Append(Record record);
    void FrameStart();

    World& world_;
    DeferredCalls calls_;
    std::vector<Record> records_;
    bool collectionEnabled_ = true;
    bool writeFailed_ = false;
};

}  // namespace bt
