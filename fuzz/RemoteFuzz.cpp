// Remote values: the typed readings of a value, and a whole fetch from a server file that holds
// the fuzz bytes. A broken file fails the fetch; the game's defaults stay.

#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/remoteconfig/ConfigValue.h"
#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/runtime/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bt::fuzz::QuietLog();
    std::string text(bt::fuzz::AsText(data, size));
    bt::ConfigValue value{text, bt::ValueSource::RemoteValue};
    (void)value.BooleanValue();
    (void)value.DoubleValue();
    (void)value.LongValue();

    auto file = bt::fuzz::Scratch().Path() / "remote.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    bt::RemoteConfigClient::ResetServer();
    bt::RemoteConfigClient::SetServerFile(file);
    bt::World world;
    world.MakeCurrent();
    auto& client = bt::RemoteConfigClient::Get();
    bool fetched = false;
    client.SeedDefaults({{"RemoteInterstitialTimer", 45LL}}, [](bt::RemoteTask) {});
    client.Download(0, [&](bt::RemoteTask task) {
        fetched = true;
        if (task.isCompleted && !task.isFaulted) client.ApplyDownloaded([](bool) {});
    });
    for (int frame = 0; frame < 12; ++frame) world.Step(1.0f / 60);
    if (!fetched) std::abort();  // a fetch always answers, failed or not
    bt::ConfigValue timer = client.GetValue("RemoteInterstitialTimer");
    (void)timer.DoubleValue();
    (void)timer.LongValue();
    (void)timer.BooleanValue();
    return 0;
}
