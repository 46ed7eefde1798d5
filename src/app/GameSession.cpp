#include "app/GameSession.h"

#include "platform/ads/AdsClient.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace bt {

GameSession::GameSession(const HostOptions& options) : options_(options) {
    Application::SetHeadless(options.headless);
    Culture::SetCurrent(Culture::Resolve(
        options.culture ? std::optional<std::string_view>(*options.culture) : std::nullopt));
    if (options.seed) Random::Reseed(*options.seed);
    if (options.clock) {
        if (auto start = DateTime::FromText(*options.clock)) {
            Clock::SetFixed(*start);
        } else {
            Log::Error("--clock: '" + *options.clock +
                       "' is not a date as \"YYYY-MM-DD HH:MM:SS\"");
            ok_ = false;
        }
    } else if (options.headless) {
        Clock::SetFixed(Clock::Now());  // headless time moves with the frames only
    }
    // The outside clients read their settings when the world first asks for them.
    if (options.ads) {
        std::filesystem::path ads = *options.ads;
        AdsClient::Configure(&ads);  // a bad file is logged; the defaults play
    } else {
        AdsClient::Configure(nullptr);
    }
    RemoteConfigClient::SetServerFile(
        options.remoteConfig ? std::optional<std::filesystem::path>(*options.remoteConfig)
                             : std::nullopt);
    AnalyticsClient::SetStateFolder(options.saveDirGiven ? options.saveDir
                                                         : AnalyticsClient::DefaultStateFolder());
    store_ = options.saveInMemory ? PrefsStore::InMemory() : PrefsStore::Open(options.saveDir);
    if (store_->FolderInUse()) ok_ = false;  // logged by the store; this game does not start
    world_ = std::make_unique<World>();
    world_->MakeCurrent();
    world_->SetStore(store_.get());
}

GameSession::~GameSession() {
    Quit();
    world_.reset();  // objects go before the store they may write to
    store_.reset();
}

void GameSession::Frame(float dt) {
    if (Clock::IsFixed()) Clock::Advance(dt);
    world_->Step(dt);
    if (afterFrame_) afterFrame_(dt);
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    world_->ApplicationQuit();
}

}  // namespace bt
