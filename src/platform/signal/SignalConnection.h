#pragma once
// A listener's hold on a signal: while it lives the listener is called; when it is destroyed,
// reset or assigned over, the listener is gone. Keep it as a member of whoever listens, so a
// listener dies with its owner however the owner dies (a world torn down included). Outliving
// the signal is harmless. A copy (a component copied from a template) holds nothing: the
// copy wires its own.

#include <memory>
#include <utility>

namespace bt {

// What a connection needs from the signal it holds on to.
class SignalListeners {
  public:
    virtual ~SignalListeners() = default;
    virtual void Drop(int id) noexcept = 0;
};

class SignalConnection {
  public:
    SignalConnection() = default;
    SignalConnection(std::weak_ptr<SignalListeners> listeners, int id) noexcept
        : listeners_(std::move(listeners)), id_(id) {}
    SignalConnection(const SignalConnection&) noexcept {}
    SignalConnection& operator=(const SignalConnection& other) noexcept {
        if (this != &other) Reset();
        return *this;
    }
    SignalConnection(SignalConnection&& other) noexcept
        : listeners_(std::move(other.listeners_)), id_(std::exchange(other.id_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            Reset();
            listeners_ = std::move(other.listeners_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~SignalConnection() { Reset(); }

    void Reset() noexcept {
        if (id_ == 0) return;
        if (auto listeners = listeners_.lock()) listeners->Drop(id_);
        listeners_.reset();
        id_ = 0;
    }
    // True while it still holds a listener on a living signal.
    [[nodiscard]] bool Connected() const noexcept { return id_ != 0 && !listeners_.expired(); }

  private:
    std::weak_ptr<SignalListeners> listeners_;
    int id_ = 0;
};

}  // namespace bt
