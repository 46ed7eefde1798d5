// A flat-shaded piece is drawn from one vertex per corner place: welding must keep every
// triangle where it was, wound as it was, and leave alone any piece whose normals are its own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "render/ModelLibrary.h"
#include "render/PrimitiveMeshes.h"

namespace bt {
namespace {

std::vector<Vector3> Corners(const std::vector<MeshVertex>& vertices,
                             const std::vector<unsigned>& triangles) {
    std::vector<Vector3> corners;
    for (unsigned i : triangles) corners.push_back(vertices.at(i).position);
    return corners;
}

TEST(ModelWeldTest, AFlatBoxBecomesItsEightCornersWithEveryTriangleInPlace) {
    std::vector<unsigned> triangles;
    std::vector<MeshVertex> vertices = PrimitiveMeshes::BuildVertices("Cube", triangles);
    for (MeshVertex& v : vertices) v.uv = {0, 0};  // as a model file without texture places
    const std::vector<Vector3> before = Corners(vertices, triangles);
    ASSERT_EQ(vertices.size(), 24u);

    ASSERT_EQ(ModelLibrary::WeldFlat(vertices, triangles), ModelLibrary::Weld::Closed);
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_EQ(Corners(vertices, triangles), before) << "same triangles, same corner order";
    for (const MeshVertex& v : vertices) EXPECT_EQ(v.normal, Vector3(0, 0, 0));
}

// Every triangle of the shape, with its corners in the opposite order.
std::vector<unsigned> Reversed(std::vector<unsigned> triangles) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t + 1], triangles[t + 2]);
    return triangles;
}

// Only a shape with no opening, each face wound as its normal says, may skip its far side.
TEST(ModelWeldTest, OnlyAShapeWithoutAnOpeningWoundLikeItsNormalsIsClosed) {
    struct Case {
        const char* shape;
        bool reversed;
        ModelLibrary::Weld expected;
    };
    for (const Case& c : {Case{"Cube", false, ModelLibrary::Weld::Closed},
                          Case{"Cube", true, ModelLibrary::Weld::Open},
                          Case{"Quad", false, ModelLibrary::Weld::Open}}) {
        std::vector<unsigned> triangles;
        std::vector<MeshVertex> vertices = PrimitiveMeshes::BuildVertices(c.shape, triangles);
        for (MeshVertex& v : vertices) v.uv = {0, 0};
        if (c.reversed) triangles = Reversed(triangles);
        EXPECT_EQ(ModelLibrary::WeldFlat(vertices, triangles), c.expected)
            << c.shape << (c.reversed ? " wound inside out" : "");
    }
}

struct Kept {
    const char* name;
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> triangles;
};

void PrintTo(const Kept& c, std::ostream* os) {
    *os << c.name;
}

class ModelWeldKeptTest : public ::testing::TestWithParam<Kept> {};

TEST_P(ModelWeldKeptTest, IsLeftAsItWas) {
    Kept c = GetParam();
    std::vector<MeshVertex> vertices = c.vertices;
    std::vector<unsigned> triangles = c.triangles;
    EXPECT_EQ(ModelLibrary::WeldFlat(vertices, triangles), ModelLibrary::Weld::Kept);
    EXPECT_EQ(triangles, c.triangles);
    ASSERT_EQ(vertices.size(), c.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(vertices[i].position, c.vertices[i].position);
        EXPECT_EQ(vertices[i].normal, c.vertices[i].normal);
    }
}

Kept Smooth() {
    Kept c{"a smooth sphere (a normal per corner)", {}, {}};
    c.vertices = PrimitiveMeshes::BuildVertices("Sphere", c.triangles);
    return c;
}

// One triangle in the z = 0 plane whose corners share a normal that is not the face's.
Kept Tilted() {
    Vector3 n = glm::normalize(Vector3(0, 1, 1));
    return {"a face with a normal of its own",
            {{{0, 0, 0}, n, {0, 0}, {0, 0, 0}},
             {{1, 0, 0}, n, {0, 0}, {0, 0, 0}},
             {{0, 1, 0}, n, {0, 0}, {0, 0, 0}}},
            {0, 1, 2}};
}

INSTANTIATE_TEST_SUITE_P(Pieces, ModelWeldKeptTest,
                         ::testing::Values(Smooth(), Tilted(), Kept{"no triangles", {}, {}}));

}  // namespace
}  // namespace bt
