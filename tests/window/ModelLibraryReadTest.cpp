// Models players may replace: a hostile file is refused with the file's field named (and drawn
// as its plain shape by the caller), never a crash, a hang or all of memory.

#include "render/ModelLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bt {
namespace {

namespace fs = std::filesystem;

// One triangle (three VEC3 floats, 36 bytes of zeros) under the given nodes and accessor.
std::string Model(const std::string& nodes, const std::string& accessor,
                  const std::string& roots = "[0]") {
    // The buffer is 48 base64 characters of 6 bits each, so 36 bytes with no padding; both
    // byteLength values depend on that figure and have to change with it. Only node 0 is a root
    // unless a caller passes other roots.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": )" + roots +
           R"(}], "nodes": )" + nodes +
           R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [)" +
           accessor + R"(],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
           std::string(48, 'A') + R"("}]})";
}

// Three elements of three 4-byte floats fill the 36-byte view exactly, and min and max are zero
// because the data is.
const std::string kTriangle =
    R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
        "min": [0, 0, 0], "max": [0, 0, 0]})";

struct Hostile {
    // Also the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string gltf;
    // Matched as a substring: the field's path and what is wrong with it are pinned, the rest of
    // the wording is free.
    const char* names;  // in the error
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const Hostile& c, std::ostream* os) {
    *os << c.name;
}

class ModelLibraryReadTest : public ::testing::TestWithParam<Hostile> {
  protected:
    // The process id keeps test processes running at once out of each other's directory, which
    // TearDown deletes whole.
    fs::path dir_ = fs::temp_directory_path() / ("bt-models-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<ModelLibrary::Model> Read(const std::string& gltf, std::string& error) {
        fs::path file = dir_ / "Hostile.gltf";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the library opens the file.
        std::ofstream(file) << gltf;
        std::vector<std::vector<MeshVertex>> vertices;
        std::vector<std::vector<unsigned>> triangles;
        return ModelLibrary::Read(file, vertices, triangles, error);
    }
};

// A null result alone would also pass for a file refused on other grounds, so the error has to
// name the expected field.
TEST_P(ModelLibraryReadTest, IsRefusedWithItsFieldNamed) {
    std::string error;
    EXPECT_EQ(Read(GetParam().gltf, error), nullptr);
    EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
}

// The node cases loop 0 to 0 and 0 to 1 to 0. The count is 2^60, which at 12 bytes each exceeds a
// signed 64-bit size. PastItsBuffer needs 24 + 3 * 12 = 60 bytes of 36.
INSTANTIATE_TEST_SUITE_P(
    Files, ModelLibraryReadTest,
    ::testing::Values(
        Hostile{"ItsOwnChild", Model(R"([{"mesh": 0, "children": [0]}])", kTriangle),
                "nodes[0] is listed again"},
        Hostile{"AncestorAsChild",
                Model(R"([{"children": [1]}, {"mesh": 0, "children": [0]}])", kTriangle),
                "nodes[0] is listed again"},
        Hostile{"CountNearTwoToTheSixty",
                Model(R"([{"mesh": 0}])",
                      R"({"bufferView": 0, "componentType": 5126, "count": 1152921504606846976,
                          "type": "VEC3"})"),
                "accessors[0].count 1152921504606846976"},
        Hostile{"PastItsBuffer",
                Model(R"([{"mesh": 0}])",
                      R"({"bufferView": 0, "byteOffset": 24, "componentType": 5126, "count": 3,
                          "type": "VEC3"})"),
                "accessors[0].count 3 does not fit"},
        Hostile{"ViewNotInTheFile",
                Model(R"([{"mesh": 0}])",
                      R"({"bufferView": 7, "componentType": 5126, "count": 3, "type": "VEC3"})"),
                "accessors[0].bufferView 7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelLibraryReadTest, AGoodTriangleAndADeepChainOfNodesAreRead) {
    std::string error;
    // Shows that the shared document text is readable, so the refusals come from the nodes or
    // accessor each case swaps in.
    EXPECT_NE(Read(Model(R"([{"mesh": 0}])", kTriangle), error), nullptr) << error;

    // Deeper than any call stack would take one frame a node.
    constexpr int kDepth = 200000;
    std::string nodes = "[";
    // Node i lists i + 1 as its only child; the last node, 199999, is added after the loop with
    // the mesh and no trailing comma.
    for (int i = 0; i < kDepth - 1; ++i)
        nodes += R"({"children": [)" + std::to_string(i + 1) + "]},";
    nodes += R"({"mesh": 0}])";
    auto model = Read(Model(nodes, kTriangle), error);
    ASSERT_NE(model, nullptr) << error;
    EXPECT_EQ(model->nodes.size(), static_cast<size_t>(kDepth));
    // The mesh node comes last, and its parent is the index just before it, 199998.
    EXPECT_EQ(model->nodes.back().parent, kDepth - 2) << "a parent comes before its child";
}

}  // namespace
}  // namespace bt
