/*
 * Passes gameplay's reads, writes and commit requests on to the preferences store of the current
 * world. No state is kept here: values, commit holds and status live in that store. A hold taken
 * with HoldCommits lasts until ReleaseCommits gives it back, so the two calls must be paired.
 */
#include "platform/store/SaveStore.h"

#include "platform/runtime/World.h"
#include "platform/store/PrefsStore.h"

namespace bt::SaveStore {
namespace {
// Looked up on each call and not cached, so a call reaches whichever world is current at that
// moment.
PrefsStore& S() {
    return World::Current().Prefs();
}
}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    return S().GetInt(key, defaultValue);
}
int GetInt(std::string_view key, int defaultValue, KeyLookup& lookup) {
    return S().GetInt(key, defaultValue, lookup);
}
float GetFloat(std::string_view key, float defaultValue) {
    return S().GetFloat(key, defaultValue);
}
float GetFloat(std::string_view key, float defaultValue, KeyLookup& lookup) {
    return S().GetFloat(key, defaultValue, lookup);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return S().GetString(key, defaultValue);
}
std::optional<std::string_view> PeekText(std::string_view key) {
    return S().PeekText(key);
}
bool HasKey(std::string_view key) {
    return S().HasKey(key);
}
bool HoldsOtherThanInt(std::string_view key) {
    auto type = S().TypeOf(key);
    // When TypeOf gives nothing the answer is false, so an absent key does not pass for a damaged
    // one.
    return type && *type != PrefsStore::Type::Int;
}
void SetInt(std::string_view key, int value) {
    S().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    S().SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    S().SetString(key, value);
}
void CommitAtFrameEnd() {
    S().RequestCommit();
}
void HoldCommits() {
    S().HoldCommits();
}
void ReleaseCommits() {
    S().ReleaseCommits();
}
SaveStatus Status() {
    return S().GetStatus();
}
std::uint64_t StatusVersion() {
    return S().StatusVersion();
}
void StampCommits(std::string key, std::function<void(std::string& into)> now) {
    S().StampCommits(std::move(key), std::move(now));
}

}  // namespace bt::SaveStore
