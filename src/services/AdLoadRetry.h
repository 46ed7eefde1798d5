#pragma once
// How an advert format loads and tries again. After a failed load the retry exponent grows by
// the format's step and the format's load operation runs again 2^exponent seconds later, with
// no cap; a load that succeeds sets the exponent back to 0. The full-screen formats load
// through LoadFullScreen; the banner loads through its view and reports each outcome here.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/FieldCodec.h"

namespace bt {

class AdLoadRetry {
  public:
    // The log lines of one full-screen format's load.
    struct Lines {
        const char* loading;  // before the request
        const char* failed;   // followed by the error description
        const char* loaded;   // followed by the client's response description
    };
    using Loaded = std::function<void(std::shared_ptr<FullScreenAd>)>;

    // `retryMethod` is the owner's registered load operation; `unscheduled`, when given, is
    // logged if the retry cannot be scheduled (otherwise that is swallowed silently).
    AdLoadRetry(float step, const char* retryMethod, const char* unscheduled = nullptr) noexcept
        : step_(step), retryMethod_(retryMethod), unscheduled_(unscheduled) {}

    // Reads as the exponent, which is what a format's retry field has always held.
    operator float() const noexcept { return exponent_; }  // NOLINT: implicit on purpose
    [[nodiscard]] float exponent() const noexcept { return exponent_; }
    void SetExponent(float exponent) noexcept { exponent_ = exponent; }  // the console, tests

    void Succeeded() noexcept { exponent_ = 0; }
    // Grows the exponent and has `owner` run the retry method after the new delay.
    void Failed(Component& owner);

    // Destroys and drops `held`, then asks the client for an advert. The outcome is handled
    // only while `owner` (which holds this helper) lives: a failure logs, calls `failed` and
    // schedules the retry; a success resets the exponent, logs the response and passes the
    // advert to `loaded`.
    void LoadFullScreen(Component& owner, AdFormat format, const std::string& adUnitId,
                        std::shared_ptr<FullScreenAd>& held, const Lines& lines,
                        std::function<void()> failed, Loaded loaded);

  private:
    float step_;
    const char* retryMethod_;
    const char* unscheduled_;
    float exponent_ = 0;
};

// A format's retry field reads, loads and sets as its exponent, a number.
template <>
struct FieldCodec<AdLoadRetry> {
    using Number = FieldCodec<float>;
    static constexpr ValueKind kind = Number::kind;
    static bool Read(const Json& j, AdLoadRetry& out, const LoadContext& ctx, std::string& error) {
        float exponent = 0;
        if (!Number::Read(j, exponent, ctx, error)) return false;
        out.SetExponent(exponent);
        return true;
    }
    static Value Get(const AdLoadRetry& retry) { return Number::Get(retry.exponent()); }
    static bool Set(AdLoadRetry& retry, const Value& value) {
        float exponent = 0;
        if (!Number::Set(exponent, value)) return false;
        retry.SetExponent(exponent);
        return true;
    }
    static void Remap(AdLoadRetry&, const RemapFn&) {}
};

}  // namespace bt
