/*
 * Registers both components by name during static initialisation; Parcel exposes its price record,
 * while ParcelStats has no fields.
 */
#include "merge/Parcel.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {
[[maybe_unused]] const bool kParcel =
    Reflect<Parcel>("Parcel").Field("parcelType", &Parcel::parcelType).Register();
[[maybe_unused]] const bool kParcelStats = Reflect<ParcelStats>("ParcelStats").Register();
}  // namespace
}  // namespace bt
