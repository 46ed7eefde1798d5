#pragma once
// Declared by the catalogue but read by no step of the game: a parcel's price record.

#include "foundation/ItemCategory.h"
#include "platform/runtime/Component.h"

namespace bt {

struct ItemTypes {
    using IsReflected = void;
    types type = types::CAP;
    int upgradedPrice = 0;
    int retailPrice = 0;
    template <class V>
    static void Reflect(V& v) {
        v("type", &ItemTypes::type);
        v("upgradedPrice", &ItemTypes::upgradedPrice);
        v("retailPrice", &ItemTypes::retailPrice);
    }
};

class Parcel : public Component {
  public:
    ItemTypes parcelType;
};

class ParcelStats : public Component {};

}  // namespace bt
