// Materials and renderers: named properties, per-renderer overrides, scene data, blend shapes
// and line points.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/visual/BlendShapeMesh.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"

namespace bt {
namespace {

// In the override test blue is the shared material's colour and red the override, so reading the
// wrong source gives a visibly wrong value.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(Material, NamedPropertiesMapOntoTheirFieldsAndOthersAreKept) {
    Material m;
    // Written as "_Color", the value lands in the color field and can be read back as
    // "_BaseColor".
    m.SetColor("_Color", kRed);
    m.SetFloat("_Smoothness", 0.8f);
    m.SetColor("_EmissionColor", kBlue);
    // This name has no field of its own, so it goes into the floats list. The size check below
    // also shows that "_Smoothness" did not end up there.
    m.SetFloat("_Cutoff", 0.3f);
    m.SetFloat("_Cutoff", 0.4f);
    EXPECT_EQ(m.color, kRed);
    EXPECT_EQ(m.GetColor("_BaseColor"), kRed) << "the two colour names are one slot";
    EXPECT_FLOAT_EQ(m.smoothness, 0.8f);
    EXPECT_EQ(m.emission, kBlue);
    ASSERT_EQ(m.floats.size(), 1u) << "setting a name twice overwrites it";
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.4f);
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // Reading an unknown name gives 0, and HasProperty is the way to tell that from a stored 0.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0);

    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    m.SetTextureOffset("_BumpMap", {9, 9});
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f)) << "only the main texture scrolls";
}

TEST(Renderer, OverrideWinsOverTheMaterialAndLeavesItUntouched) {
    World world;
    auto* a = world.CreateObject("A")->AttachComponent<MeshRenderer>();
    auto* b = world.CreateObject("B")->AttachComponent<MeshRenderer>();
    Material shared;
    shared.color = kBlue;
    shared.smoothness = 0.2f;
    // Assignment copies the material, so from here on a and b each hold their own.
    a->material = shared;
    b->material = shared;

    a->SetPropertyColor("_Color", kRed);
    a->SetPropertyFloat("_Smoothness", 0.9f);

    EXPECT_EQ(a->GetColor("_Color"), kRed);
    // The override was set as "_Color" and answers to the other colour name too.
    EXPECT_EQ(a->GetColor("_BaseColor"), kRed);
    EXPECT_FLOAT_EQ(a->GetFloat("_Smoothness"), 0.9f);
    EXPECT_EQ(a->material.color, kBlue) << "the material itself is not changed";
    EXPECT_EQ(b->GetColor("_Color"), kBlue) << "another renderer of the same material";
    // EffectiveMaterial combines the two sources: the material's values with the overrides laid on
    // top.
    Material drawn = a->EffectiveMaterial();
    EXPECT_EQ(drawn.color, kRed);
    EXPECT_FLOAT_EQ(drawn.smoothness, 0.9f);

    a->material.color = Color{0, 1, 0, 1};
    EXPECT_EQ(a->GetColor("_Color"), kRed) << "a later material change does not beat the override";
    a->ClearPropertyOverrides();
    // Clearing reveals the material as it is now, green, and not the blue it had when the override
    // was set.
    EXPECT_EQ(a->GetColor("_Color"), (Color{0, 1, 0, 1}));
}

// Belt covers the nested material object, including a property kept by name, and Body covers a
// plain list of weights. The copy is then changed to show that the template does not follow.
TEST(Renderer, ReadsFromASceneAndCopiesWithATemplate) {
    World world;
    ASSERT_TRUE(world.OpenSceneFromJson("S", R"({"objects": [
      {"id": 1, "name": "Belt", "template": true, "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "Plane", "castShadows": false,
                   "material": {"name": "Belt", "color": [1, 0.5, 0, 1], "texture": "belt",
                                "textureOffset": [0, 0.25], "smoothness": 0.1,
                                "floats": [{"name": "_Cutoff", "value": 0.5}]}}}]},
      {"id": 2, "name": "Body", "components": [{"type": "BlendShapeMesh",
        "fields": {"mesh": "Boy", "blendShapeCount": 2, "blendShapeWeights": [100, 20]}}]}
    ]})"))
        << world.lastSceneError();
    auto* belt = world.FindByPath("Belt")->FindComponent<MeshRenderer>();
    ASSERT_NE(belt, nullptr);
    EXPECT_EQ(belt->mesh, "Plane");
    // "Plane" is recognised as a primitive by its mesh name.
    EXPECT_TRUE(belt->isPrimitive());
    EXPECT_FALSE(belt->castShadows);
    EXPECT_EQ(belt->material.texture, "belt");
    EXPECT_EQ(belt->material.mainTextureOffset(), Vector2(0, 0.25f));
    EXPECT_EQ(belt->material.color, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(belt->material.GetFloat("_Cutoff"), 0.5f);

    auto* copy = world.Instantiate(*world.FindByPath("Belt"))->FindComponent<MeshRenderer>();
    copy->material.SetMainTextureOffset({0, 0.75f});
    EXPECT_EQ(belt->material.mainTextureOffset(), Vector2(0, 0.25f))
        << "each copy owns its material";

    auto* body = world.FindByPath("Body")->FindComponent<BlendShapeMesh>();
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 20);
}

TEST(Renderer, ABadMaterialFieldNamesTheField) {
    World world;
    LogCapture log;
    // The colour is given as text where a list of numbers is expected. Loading must fail as a
    // whole, and the error must name both the outer field and the one inside it.
    EXPECT_FALSE(world.OpenSceneFromJson("Bad", R"({"objects": [{"id": 1, "name": "Cell",
      "components": [{"type": "MeshRenderer", "fields": {"material": {"color": "blue"}}}]}]})"));
    EXPECT_NE(world.lastSceneError().find("material"), std::string::npos) << world.lastSceneError();
    EXPECT_NE(world.lastSceneError().find("color"), std::string::npos) << world.lastSceneError();
}

// With a count of 2 the valid indices are 0 and 1. Weights stop at 100, so 140 is stored as 100,
// while writes to 2 and -1 are dropped without growing the list.
TEST(BlendShapeMesh, WeightsAreClampedAndBadIndicesIgnored) {
    World world;
    auto* body = world.CreateObject("Body")->AttachComponent<BlendShapeMesh>();
    body->blendShapeCount = 2;
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 0) << "unset shapes read 0";
    // Index 1 is written before index 0, so the list has to cope with a later shape being set
    // first.
    body->SetBlendShapeWeight(1, 64.1f);
    body->SetBlendShapeWeight(0, 140);
    body->SetBlendShapeWeight(2, 50);
    body->SetBlendShapeWeight(-1, 50);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(1), 64.1f);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(2), 0);
    EXPECT_EQ(body->blendShapeWeights.size(), 2u);
}

TEST(LineRenderer, PointsByIndexAndInWorldSpace) {
    World world;
    SceneObject* o = world.CreateObject("Line");
    // The object is moved off the origin so that world and local points differ.
    o->transform().localPosition = {10, 0, 0};
    auto* line = o->AttachComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 3});
    // Three points means indices 0 to 2, so this write is ignored and does not lengthen the line.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    // Reading past the end gives the zero vector.
    EXPECT_EQ(line->GetPosition(7), Vector3(0, 0, 0));
    // By default points are taken as world positions, so the object's offset of 10 is not added.
    EXPECT_EQ(line->WorldPositions()[1], Vector3(1, 2, 3));
    line->useWorldSpace = false;
    // Now the points are relative to the object: 1 + 10 = 11 on x, with y and z unchanged.
    EXPECT_EQ(line->WorldPositions()[1], Vector3(11, 2, 3));
    // A negative count is treated as 0 and empties the line.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace bt
