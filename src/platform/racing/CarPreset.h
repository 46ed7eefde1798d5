#pragma once
// One car the player can drive: the template it is made from, its paint colours, its caption
// and what unlocks it. Presets are data of the racing settings (assets/data/Settings.json).

#include <string>
#include <vector>

#include "platform/racing/CarColorPreset.h"
#include "platform/runtime/FieldCodec.h"

namespace bt {

enum class LockType { Free = 0, ByMoney = 1, ByTrack = 2 };

struct CarPreset {
    using IsReflected = void;

    // --- data
    std::string CarName;      // also the key part of the stored colour choice
    std::string CarCaption;   // shown in menus
    std::string CarTemplate;  // name of the car template object in the regime scene
    std::vector<CarColorPreset> Colors;
    LockType Lock = LockType::Free;
    int Price = 0;            // ByMoney: what it costs
    std::string UnlockTrack;  // ByTrack: a track whose race must be won first

    // --- queries
    // A random colour of the list; an invalid preset when the list is empty.
    [[nodiscard]] CarColorPreset GetRandomColor() const;
    [[nodiscard]] CarColorPreset ColorAt(int index) const;  // wrapped into the list
    [[nodiscard]] bool IsUnlocked() const;                  // against the player profile

    template <class V>
    static void Reflect(V& v) {
        v("CarName", &CarPreset::CarName);
        v("CarCaption", &CarPreset::CarCaption);
        v("CarTemplate", &CarPreset::CarTemplate);
        v("Colors", &CarPreset::Colors);
        v("Lock", &CarPreset::Lock);
        v("Price", &CarPreset::Price);
        v("UnlockTrack", &CarPreset::UnlockTrack);
    }
};

}  // namespace bt
