#pragma once
// The game's models: glTF 2.0 files under assets/models/, read once on first use and uploaded
// to the GPU once (static buffers; nothing per frame). A model is a tree of named nodes, each
// with meshes of one colour; a renderer whose mesh names a model file draws every node's meshes
// with the node's place in the tree. A child object of the renderer's object named like a node
// turns that node (its local rotation on top of the rest pose), so poses live in the scene and
// its animators, not in the file. The first shape target of a mesh is the renderer's blend
// shape (the character's full build).

#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/services/NameHash.h"
#include "render/PrimitiveMeshes.h"

namespace bt {

class ModelLibrary {
  public:
    // One drawable piece: a mesh of one colour under a node.
    struct Piece {
        int node = 0;
        Vector4 color{1, 1, 1, 1};
        Vector3 emission{0, 0, 0};
    };
    struct Node {
        std::string name;
        int parent = -1;  // earlier in the list than the node
        glm::mat4 rest{1};
        Vector3 translation{0, 0, 0};
        glm::quat rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    struct Model {
        std::vector<Node> nodes;
        std::vector<Piece> pieces;
        Vector3 min{0, 0, 0}, max{0, 0, 0};  // of the rest pose, model units
        // False for a piece hung on a figure's joint (a root node's extras "castsShadow": false):
        // its blob would float in the air under it.
        bool castsShadow = true;
    };

    explicit ModelLibrary(PrimitiveMeshes& meshes, std::filesystem::path folder = DefaultFolder());

    // The model of that name, loaded on first use; null when there is no such file (the
    // renderer then draws its primitive) or it cannot be read (logged once).
    const Model* Find(std::string_view name);

    // One mesh of the model's pieces marked in `still`, in the rest pose, each vertex with its
    // piece's colour and emission: the parts of a model that nothing turns draw in one call.
    // Made once per model and marking; -1 when no piece is marked.
    int StillMesh(const Model& model, const std::vector<bool>& still);
    // The piece's own mesh (its number in PrimitiveMeshes), for a piece drawn apart from the
    // still mesh; uploaded when first asked for, as most pieces are only ever drawn still.
    int PieceMesh(const Model& model, size_t piece);

    // A piece shaded flat (each triangle's corners share its own face's normal) has its
    // corners at one place made one vertex, with a zero normal: the scene shader then takes
    // the face's normal from the surface itself, so it looks the same from a fraction of the
    // vertices (the driver works per vertex drawn). Any other piece is left as it is. A welded
    // piece is closed when every edge it has is shared by two triangles wound the same way
    // round as their normals: nothing of its inside can show, and its back faces are skipped.
    enum class Weld { Kept, Open, Closed };
    static Weld WeldFlat(std::vector<MeshVertex>& vertices, std::vector<unsigned>& triangles);

    [[nodiscard]] static std::filesystem::path DefaultFolder();
    // CPU side of loading: the model, and by piece its vertices and its triangles (three
    // vertex numbers each).
    static std::unique_ptr<Model> Read(const std::filesystem::path& file,
                                       std::vector<std::vector<MeshVertex>>& vertices,
                                       std::vector<std::vector<unsigned>>& triangles,
                                       std::string& error);

  private:
    PrimitiveMeshes& meshes_;
    std::filesystem::path folder_;
    // null: no model
    std::unordered_map<std::string, std::unique_ptr<Model>, NameHash, std::equal_to<>> models_;
    // A loaded model's geometry by piece, kept for its still meshes, and those made so far.
    struct Source {
        std::string key;
        std::vector<std::vector<MeshVertex>> vertices;
        std::vector<std::vector<unsigned>> triangles;
        std::vector<std::pair<std::vector<bool>, int>> stills;
        std::vector<int> pieceMeshes;  // by piece, -1 until uploaded
        std::vector<bool> closed;      // by piece
    };
    std::unordered_map<const Model*, Source> sources_;
};

}  // namespace bt
