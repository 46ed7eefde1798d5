#pragma once
// Behaviours attached to states of an animator's state machine (not components). An animator
// makes its own instance of each behaviour its controller names, once, when it loads; the
// instance hears the state being entered, updated each frame and left.
//
//   [[maybe_unused]] const bool kRegistered =
//       RegisterBehaviour<SwitchBoolState>("SwitchBoolState")
//           .Field("BoolStateName", &SwitchBoolState::BoolStateName)
//           .Field("NewValue", &SwitchBoolState::NewValue)
//           .Register();
//
// Fields are read from the controller file with the scene files' field codecs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/FieldCodec.h"

namespace bt {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;
    float length = 0;          // seconds of the clip
    float normalizedTime = 0;  // passes done: 1.5 is halfway through the second pass
    float speed = 1;
    bool loop = false;
};

class StateHook {
  public:
    virtual ~StateHook() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<StateHook>()> create;
    struct FieldReader {
        std::string name;
        std::function<bool(StateHook&, const Json&, std::string&)> read;
    };
    std::vector<FieldReader> fields;
};

class BehaviourRegistry {
  public:
    static void Add(BehaviourType type);
    [[nodiscard]] static const BehaviourType* Find(std::string_view name);

    // A configured instance: the type's fields read from `fields` (an object, or null for
    // none). Null with `error` set when the type is unknown or a field does not read.
    [[nodiscard]] static std::unique_ptr<StateHook> Make(std::string_view name, const Json& fields,
                                                         std::string& error);
};

template <class T>
class RegisterBehaviour {
  public:
    explicit RegisterBehaviour(std::string name) {
        static_assert(std::is_base_of_v<StateHook, T>);
        type_.name = std::move(name);
        type_.create = [] { return std::make_unique<T>(); };
    }
    template <class M, class C>
    RegisterBehaviour& Field(std::string name, M C::*member) {
        type_.fields.push_back(
            {std::move(name), [member](StateHook& b, const Json& j, std::string& e) {
                 return FieldCodec<M>::Read(j, static_cast<T&>(b).*member, NoObjects(), e);
             }});
        return *this;
    }
    bool Register() {
        BehaviourRegistry::Add(std::move(type_));
        return true;
    }

  private:
    // Behaviours live in assets, not scenes: they cannot refer to scene objects.
    static const LoadContext& NoObjects();
    BehaviourType type_;
};

namespace detail {
const LoadContext& NoObjectsContext();
}
template <class T>
const LoadContext& RegisterBehaviour<T>::NoObjects() {
    return detail::NoObjectsContext();
}

}  // namespace bt
