#pragma once
// Gameplay's view of the save: typed values under text keys; every read names its default.
// Every write is visible to the next read at once; the store commits at frame ends.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/KeyLookup.h"
#include "platform/store/SaveState.h"

namespace bt::SaveStore {

[[nodiscard]] int GetInt(std::string_view key, int defaultValue);
// For a key read every frame: LOOKUP remembers where its entry is (the value is always fresh).
[[nodiscard]] int GetInt(std::string_view key, int defaultValue, KeyLookup& lookup);
[[nodiscard]] float GetFloat(std::string_view key, float defaultValue);
[[nodiscard]] float GetFloat(std::string_view key, float defaultValue, KeyLookup& lookup);
[[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue);
[[nodiscard]] bool HasKey(std::string_view key);
// Whether `key` holds an entry of another kind than an int (a damaged record).
[[nodiscard]] bool HoldsOtherThanInt(std::string_view key);
// The text under `key` without a copy, good until the next write; nothing when absent.
[[nodiscard]] std::optional<std::string_view> PeekText(std::string_view key);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

// A commit at this frame's end, as a pause makes one: for a change that must not wait.
void CommitAtFrameEnd();

// While held (counted), no commit reaches the file; a forced one waits for the release.
void HoldCommits();
void ReleaseCommits();

// Whether changes reach the save, and what was moved aside; StatusVersion changes whenever
// Status would answer otherwise, so a frame can look at it alone.
[[nodiscard]] SaveStatus Status();
[[nodiscard]] std::uint64_t StatusVersion();

// From now on every commit also writes NOW() under KEY in the same transaction.
void StampCommits(std::string key, std::function<void(std::string& into)> now);

}  // namespace bt::SaveStore
