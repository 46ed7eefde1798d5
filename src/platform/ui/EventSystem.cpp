/*
 * Routes one pointer, typed text and submit to the widgets of a world, once a frame. A press is
 * hit-tested and its receivers are looked up and remembered; the release uses those remembered
 * receivers, and tests the screen again only to decide on the click. Hit testing sorts the root
 * canvases front to back and walks each tree depth first. Focus is a single selected object, moved
 * by presses or by SetSelected, and it decides who gets text and submit. Objects kept between
 * frames are held as Ref and read again before use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/InputState.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/WidgetGroup.h"
#include "platform/ui/WidgetHitTester.h"

namespace bt {
namespace {

bool IsWidget(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->IsDestroyQueued() || !c->enabled()) continue;
        // A Graphic with raycastTarget off does not count by itself, but a Selectable beside it
        // still makes the object a widget.
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Selectable*>(c.get())) return true;
    }
    return false;
}

// The first object from `start` up its parents with an enabled component of interface I.
template <class I>
SceneObject* FirstWith(SceneObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->sceneObject().components()) {
            // A component that is not running does not hold the event back: the search goes on to
            // the next component and then to the parents.
            if (!c->IsDestroyQueued() && c->isRunning() && dynamic_cast<I*>(c.get()))
                return &t->sceneObject();
        }
    }
    return nullptr;
}

// Calls every enabled component of `object` implementing I; over a snapshot, so a handler may
// add or destroy components.
template <class I, class F>
void SendTo(SceneObject* object, F&& call) {
    if (!object) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->components()) {
        if (dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
    }
    for (const auto& r : receivers) {
        Component* c = r.Get();
        // Checked again just before each call, since an earlier handler may have disabled or
        // destroyed this receiver.
        if (!c || c->IsDestroyQueued() || !c->isRunning()) continue;
        call(*dynamic_cast<I*>(c));
    }
}

}  // namespace

// The hook captures this, so the object must stay at its address for as long as the world runs the
// hook.
EventSystem::EventSystem(World& world) : world_(&world), input_(&world.Service<InputState>()) {
    // The input's hook was registered when it was made, so it runs before this one.
    world.AddFrameStartHook([this] { Process(); });
}

EventSystem& EventSystem::Current() {
    return World::Current().Service<EventSystem>();
}

// --- hit testing

std::vector<Canvas*> EventSystem::ScreenCanvasesFrontToBack() const {
    struct Entry {
        Canvas* canvas;
        int priority;
        size_t order;
    };
    std::vector<Entry> entries;
    size_t order = 0;
    for (const auto& o : world_->objects()) {
        // Counted before the filters, so order is the object's place in the world and no two
        // entries share one.
        ++order;
        if (!o->liveInTree() || o->IsDestroyQueued() || o->IsInTemplate()) continue;
        Canvas* canvas = o->FindComponent<Canvas>();
        if (!canvas || !canvas->enabled() || !canvas->IsScreenSpace() || !canvas->isRootCanvas())
            continue;
        auto testers = o->FindComponents<WidgetHitTester>();
        int priority = canvas->sortingOrder;
        // Without testers the canvas takes the pointer at its sortingOrder. With testers the first
        // enabled one sets the priority, and if all are disabled the canvas is left out.
        if (!testers.empty()) {
            auto on = std::find_if(testers.begin(), testers.end(),
                                   [](WidgetHitTester* r) { return r->enabled(); });
            if (on == testers.end()) continue;
            if ((*on)->sortOrderPriority() != WidgetHitTester::kUseCanvasOrder)
                priority = (*on)->sortOrderPriority();
        }
        entries.push_back({canvas, priority, order});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Priorities 0, 5, 0 in world order come out as second, third, first: the highest leads,
        // and of the equal two the later one lies in front.
        return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

SceneObject* EventSystem::HitInTree(SceneObject& object, const RectLayout::Frame& parent, Vector2 p,
                                    bool root) const {
    if (!object.liveInTree() || object.IsDestroyQueued()) return nullptr;
    if (!root) {
        if (auto* nested = object.FindComponent<Canvas>(); nested && !nested->enabled())
            return nullptr;
    }
    // The root's frame is passed in ready made, while each level below derives its own from its
    // parent's.
    const RectLayout::Frame frame = root ? parent : RectLayout::ChildFrame(parent, object);
    const auto& children = object.transform().children();
    // Children are tried even when the point lies outside this object, so a child that sticks out
    // of its parent can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (SceneObject* hit = HitInTree((*it)->sceneObject(), frame, p, false)) return hit;
    }
    // The root itself is never a hit, even if it carries a Graphic. An object whose group lets
    // rays through is passed over, and the search continues behind it.
    if (!root && IsWidget(object) && frame.Mapped().Contains(p) &&
        WidgetGroup::BlocksRaycastsAt(object))
        return &object;
    return nullptr;
}

SceneObject* EventSystem::WidgetAt(Vector2 screenPoint) const {
    for (Canvas* canvas : ScreenCanvasesFrontToBack()) {
        if (SceneObject* hit =
                HitInTree(canvas->sceneObject(), RectLayout::RootFrame(*canvas), screenPoint, true))
            return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverWidget() const {
    return WidgetAt(input_->PointerPosition()) != nullptr;
}

std::optional<Vector2> EventSystem::FindFreePoint() const {
    const Rect screen = RectLayout::ScreenRect();
    const Vector2 centre = screen.Center();
    if (!WidgetAt(centre)) return centre;
    constexpr float kStep = 40;
    // Samples cell centres from (20, 20), row by row. On a 1080 x 1920 screen that is 27 x 48 =
    // 1296 points, each a full hit test when widgets cover everything.
    for (float y = kStep / 2; y < screen.height; y += kStep) {
        for (float x = kStep / 2; x < screen.width; x += kStep) {
            if (!WidgetAt({x, y})) return Vector2{x, y};
        }
    }
    return std::nullopt;
}

// --- focus

void EventSystem::SetSelected(SceneObject* object) {
    SceneObject* old = selected_.Get();
    if (old == object) return;
    // Stored before any handler runs, so OnDeselect already sees the new selection and may itself
    // call SetSelected.
    selected_.Reset(object);
    if (old) SendTo<Selectable>(old, [](Selectable& s) { s.OnDeselect(); });
    // A deselect handler may have moved the focus elsewhere; respect that.
    if (object && selected_.Get() == object)
        SendTo<Selectable>(object, [](Selectable& s) { s.OnSelect(); });
}

SceneObject* EventSystem::PressedObject() const {
    return input_->PointerHeld() ? pressed_.Get() : nullptr;
}

// --- the frame

void EventSystem::Process() {
    PointerPress data;
    data.position = input_->PointerPosition();
    // The press goes first: when a short tap puts both in one frame, the release needs the
    // handlers that the press has just recorded.
    if (input_->PointerDown()) PointerDown(data);
    if (input_->PointerUp()) PointerUp(data, input_->PointerCanceled());

    // Comes after the pointer, so a field activated by this frame's click also gets this frame's
    // text.
    if (SceneObject* focused = selected_.Get()) {
        if (auto* field = focused->FindComponent<InputField>(); field && field->isFocused())
            field->TakeTyped(input_->InputString());
    }
    if (input_->ButtonDown("Submit")) {
        // Read again, because the text callbacks above may have moved the focus.
        if (SceneObject* focused = selected_.Get()) {
            SendTo<Selectable>(focused, [](Selectable& s) {
                if (s.IsInteractable()) s.OnSubmit();
            });
        }
    }
}

void EventSystem::PointerDown(const PointerPress& base) {
    PointerPress data = base;
    SceneObject* hit = WidgetAt(data.position);
    data.hitObject = hit;
    data.pressPosition = pressPosition_ = data.position;
    pressed_.Reset(hit);

    // The focus follows the press: to the pressed Selectable, or away when there is none.
    SceneObject* selectable = FirstWith<Selectable>(hit);
    // Clears the old focus even when the pressed Selectable turns out not to be interactable; then
    // nothing is focused. Pressing the focused one again changes nothing.
    if (selectable != selected_.Get()) SetSelected(nullptr);
    if (selectable) {
        auto* s = selectable->FindComponent<Selectable>();
        if (s && s->IsInteractable()) SetSelected(selectable);
    }

    // The three handlers are searched for separately and may sit on different ancestors of the
    // hit. These two are recorded before OnPress runs, so what that handler changes does not alter
    // the choice.
    upHandler_.Reset(FirstWith<ReleaseHandler>(hit));
    clickHandler_.Reset(FirstWith<ClickHandler>(hit));
    SendTo<PressHandler>(FirstWith<PressHandler>(hit), [&](PressHandler& h) { h.OnPress(data); });
}

void EventSystem::PointerUp(const PointerPress& base, bool canceled) {
    PointerPress data = base;
    SceneObject* hit = WidgetAt(data.position);
    data.hitObject = hit;
    data.pressPosition = pressPosition_;
    SceneObject* upTarget = upHandler_.Get();
    SceneObject* clickTarget = clickHandler_.Get();
    // Cleared before the handlers run, so they already see the press as over and a second release
    // finds nobody to call.
    upHandler_.Reset();
    clickHandler_.Reset();
    pressed_.Reset();

    SendTo<ReleaseHandler>(upTarget, [&](ReleaseHandler& h) { h.OnPressEnd(data); });
    // Compares handlers, not the widgets hit: pressing a button's icon and releasing on its label
    // still clicks, as both lead up to the same button.
    if (!canceled && clickTarget && FirstWith<ClickHandler>(hit) == clickTarget) {
        SendTo<ClickHandler>(clickTarget, [&](ClickHandler& h) { h.OnClick(data); });
    }
}

}  // namespace bt
