#pragma once
// Tuning data kept outside any scene: assets/data/NAME.json, read once and kept for the life of
// the process. Every error names the file and what is wrong in it; nothing is thrown.

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/FieldCodec.h"

namespace bt {

class DataAssets {
  public:
    // The parsed file, or null with `error` naming the file.
    [[nodiscard]] static std::shared_ptr<const Json> Load(std::string_view name,
                                                          std::string& error);
    static void Clear();  // forgets every loaded asset (tests, reloads)
};

// Reading context of a data asset: there are no objects to refer to.
class NoObjectsContext final : public LoadContext {
  public:
    [[nodiscard]] SceneObject* ObjectById(long long) const override { return nullptr; }
};

// Reads data asset `name` into a reflected struct (one with `using IsReflected = void` and a
// Reflect(v) naming its members). Members missing from the file keep their defaults. On an
// error `out` is left as it was and `error` names the file and the field.
template <class T>
bool ReadDataAsset(std::string_view name, T& out, std::string& error) {
    auto json = DataAssets::Load(name, error);
    if (!json) return false;
    T read = out;
    std::string fieldError;
    if (!FieldCodec<T>::Read(*json, read, NoObjectsContext{}, fieldError)) {
        error = "data/" + std::string(name) + ".json: " + fieldError;
        return false;
    }
    out = std::move(read);
    return true;
}

}  // namespace bt
