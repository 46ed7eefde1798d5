/*
 * Builds an arc of points between two objects and hands it to a line renderer, then fades in and
 * scrolls that line. SetTarget shapes the arc and may be called every frame, as it rebuilds only
 * on a change. Update decides separately whether the line shows, from showLine and the fight
 * tutorial's flag, so setting both ends does not make it appear.
 */
#include "tutorial/TutorialPathController.h"

#include <algorithm>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/LineRenderer.h"
#include "tutorial/TutorialManager.h"

namespace bt {

void TutorialPathController::Awake() {
    Instance = this;
    if (LineRenderer* line = rendererToUse.Get()) line->SetEnabled(false);
}

void TutorialPathController::SetTarget(SceneObject* target, int index) {
    if (index == 0)
        start = target;
    else
        end = target;
    // The first end to arrive waits here until the other one is known.
    if (!start || !end) return;
    Vector3 from = start->transform().position(), to = end->transform().position();
    if (!built_ || from != builtFrom_ || to != builtTo_ || arcHeight != builtArc_) {
        MoveTowardsBelt(0.01f, points_);
        // Summing 0.01 in floats may take 100 or 101 steps to reach 1, so the count is fixed at
        // kPoints by cutting the extra point or repeating the last.
        points_.resize(kPoints, points_.empty() ? Vector3(0) : points_.back());
        builtFrom_ = from;
        builtTo_ = to;
        builtArc_ = arcHeight;
        built_ = true;
        // Forgets the renderer so that the new arc is sent below. Otherwise positions are sent
        // only when rendererToUse changes.
        drawnOn_ = nullptr;
    }
    if (LineRenderer* line = rendererToUse.Get(); line && line != drawnOn_) {
        line->SetPositions(points_);
        drawnOn_ = line;
    }
}

void TutorialPathController::UnSetTarget() {
    showLine = false;
}

std::vector<Vector3> TutorialPathController::MoveTowardsBelt(float steps) const {
    std::vector<Vector3> points;
    MoveTowardsBelt(steps, points);
    return points;
}

// Samples a straight line from start to end and adds a parabola in height. At s = 0.5 the added
// height is 4 * h * 0.5 * 0.5 = h, so arcHeight is the rise at the middle. The first point lies
// one step past the start. A missing end or a step that is not positive, NaN included, leaves the
// buffer empty.
void TutorialPathController::MoveTowardsBelt(float steps, std::vector<Vector3>& points) const {
    points.clear();
    if (!start || !end || !(steps > 0)) return;
    Vector3 a = start->transform().position(), b = end->transform().position();
    float s = 0;
    do {
        s += steps;
        float t = std::clamp(s, 0.0f, 1.0f);
        points.push_back(a + (b - a) * t + Vector3(0, 4 * arcHeight * s * (1 - s), 0));
    } while (s < 1);
}

bool TutorialPathController::IsShown() const {
    const LineRenderer* line = rendererToUse.Get();
    return line && line->enabled() && line->sceneObject().liveInTree();
}

void TutorialPathController::Update() {
    float dt = Time::frameSeconds();
    LineRenderer* line = rendererToUse.Get();
    if (showLine) {
        timer = std::clamp(timer + dt, 0.0f, kFadeIn);
        if (timer >= kFadeIn && line)
            line->SetEnabled(showLine && !TutorialManager::IsRaceTutorialCompleted());
    } else {
        // The clock runs down instead of resetting: asked for again after 0.2 s away, a full clock
        // stands at 0.3 and the line returns 0.2 s later.
        timer = std::clamp(timer - dt, 0.0f, kFadeIn);
        if (line) line->SetEnabled(false);
    }
    if (line && line->enabled()) {
        Vector2 offset = line->material.GetTextureOffset(BaseMap);
        // A movementSpeed of 2 with a 0.02 s frame adds 0.01, so a full scroll takes 2 s. Zero
        // holds the texture still and avoids the division.
        float x =
            movementSpeed == 0 ? offset.x : std::clamp(offset.x + dt / movementSpeed, 0.0f, 1.0f);
        if (x >= 1) x = 0;
        line->material.SetTextureOffset(BaseMap, {x, offset.y});
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<TutorialPathController>("TutorialPathController")
        .Field("movementSpeed", &TutorialPathController::movementSpeed)
        .Field("rendererToUse", &TutorialPathController::rendererToUse)
        .Field("arcHeight", &TutorialPathController::arcHeight)
        .Field("showLine", &TutorialPathController::showLine)
        .Field("start", &TutorialPathController::start)
        .Field("end", &TutorialPathController::end)
        .Field("timer", &TutorialPathController::timer)
        .Property("IsShown", [](const TutorialPathController& p) { return p.IsShown(); })
        .Method("UnSetTarget", &TutorialPathController::UnSetTarget)
        .Register();
}  // namespace

}  // namespace bt
