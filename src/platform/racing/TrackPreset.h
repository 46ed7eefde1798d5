#pragma once
// One track: its scene, the regime it is raced in, the laps, its caption and what unlocks it.

#include <string>

#include "platform/racing/CarPreset.h"
#include "platform/runtime/FieldCodec.h"

namespace bt {

struct TrackPreset {
    using IsReflected = void;

    std::string TrackName;
    std::string TrackCaption;
    std::string SceneName;   // the track scene, loaded in place of the current scenes
    std::string RegimeName;  // a regime of the settings; its scene is loaded additively
    int LapsCount = 2;
    LockType Lock = LockType::Free;
    int Price = 0;
    std::string UnlockTrack;

    [[nodiscard]] bool IsUnlocked() const;

    template <class V>
    static void Reflect(V& v) {
        v("TrackName", &TrackPreset::TrackName);
        v("TrackCaption", &TrackPreset::TrackCaption);
        v("SceneName", &TrackPreset::SceneName);
        v("RegimeName", &TrackPreset::RegimeName);
        v("LapsCount", &TrackPreset::LapsCount);
        v("Lock", &TrackPreset::Lock);
        v("Price", &TrackPreset::Price);
        v("UnlockTrack", &TrackPreset::UnlockTrack);
    }
};

}  // namespace bt
