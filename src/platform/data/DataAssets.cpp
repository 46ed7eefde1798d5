#include "platform/data/DataAssets.h"

#include <map>

#include "platform/runtime/Assets.h"

namespace bt {

namespace {
// By full path, since tests move the assets root. Failures are not kept: a fixed file is read
// on the next ask. Main thread only.
std::map<std::string, std::shared_ptr<const Json>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Json>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const Json> DataAssets::Load(std::string_view name, std::string& error) {
    const std::string label = "data/" + std::string(name) + ".json";
    auto path = Assets::PathOf("data", name, ".json");
    if (!path) {
        error = "data asset '" + std::string(name) + "': not a valid asset name";
        return nullptr;
    }
    std::string key = path->string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string text;
    if (!Assets::ReadText(*path, text)) {
        error = label + ": cannot read " + key;
        return nullptr;
    }
    try {
        auto json = std::make_shared<const Json>(Json::parse(text));
        cache.emplace(std::move(key), json);
        return json;
    } catch (const Json::parse_error& e) {
        // The parser's own text says where (byte offset) and what it expected.
        error = label + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
}

void DataAssets::Clear() {
    Cache().clear();
}

}  // namespace bt
