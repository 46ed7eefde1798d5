/*
 * Loads glTF models by name and turns their pieces into meshes. Find reads a file at the first
 * request and caches the outcome; Read flattens the node tree into a list and gathers each piece's
 * triangles, and WeldFlat then joins the vertices of flat-shaded pieces and tells whether they
 * close. The vertices stay in sources_, from which PieceMesh uploads a single piece and StillMesh
 * a merged set when first asked. Both find a model's source by its address, so they work only with
 * models that came from Find.
 */
#include "render/ModelLibrary.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/Assets.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

// Where an accessor's elements lie in its buffer: START, then one every STRIDE bytes, each
// ELEMENT bytes long. False with ERROR naming the field when the file's numbers cannot be true
// (an index past its list, a count or offset past the buffer); false with ERROR empty when the
// accessor is only not of a kind this reader takes.
struct Span {
    // Points into the gltf model's buffer, so a span must not outlive that model.
    const unsigned char* start = nullptr;
    size_t stride = 0;
    size_t count = 0;
};

bool FindSpan(const tinygltf::Model& gltf, int index, size_t element, Span& span,
              std::string& error) {
    const std::string name = "accessors[" + std::to_string(index) + "]";
    if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) {
        error = name + " is not in the file's accessors";
        return false;
    }
    const tinygltf::Accessor& a = gltf.accessors[index];
    if (a.bufferView < 0) return false;  // a sparse or empty accessor: not read
    if (a.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
        error = name + ".bufferView " + std::to_string(a.bufferView) + " is not in the file";
        return false;
    }
    const tinygltf::BufferView& view = gltf.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) {
        error = "bufferViews[" + std::to_string(a.bufferView) + "].buffer " +
                std::to_string(view.buffer) + " is not in the file";
        return false;
    }
    const std::vector<unsigned char>& data = gltf.buffers[view.buffer].data;
    // A stride of 0 means tightly packed: VEC3 floats then follow each other every 12 bytes.
    const size_t stride = view.byteStride ? view.byteStride : element;
    // Checked: a count near 2^60 must not wrap the sum into something that fits.
    size_t start = 0, reach = 0, end = 0;
    // Four VEC3 floats packed from byte 24: reach is 36, end 60, and with the last element 72, so
    // the buffer needs 72 bytes. The last element counts with its own length, not a full stride,
    // so interleaved data may end without padding. The test of count against the buffer's size
    // also bounds what the callers allocate.
    bool fits =
        a.count <= data.size() && !__builtin_add_overflow(view.byteOffset, a.byteOffset, &start) &&
        (a.count == 0 || (!__builtin_mul_overflow(stride, a.count - 1, &reach) &&
                          !__builtin_add_overflow(start, reach, &end) &&
                          !__builtin_add_overflow(end, element, &end) && end <= data.size()));
    if (!fits) {
        error = name + ".count " + std::to_string(a.count) + " does not fit in buffer " +
                std::to_string(view.buffer) + " (" + std::to_string(data.size()) + " bytes)";
        return false;
    }
    span.start = data.data() + start;
    span.stride = stride;
    span.count = a.count;
    return true;
}

// Floats of an accessor (VEC3 or VEC2, float components), count * width of them.
bool ReadFloats(const tinygltf::Model& gltf, int index, int width, std::vector<float>& out,
                std::string& error) {
    // An index out of range is let through here, for FindSpan to report it by name.
    if (index >= 0 && index < static_cast<int>(gltf.accessors.size())) {
        const tinygltf::Accessor& a = gltf.accessors[index];
        // Leaves error empty: the data is valid but of another kind, and the caller treats it as
        // absent.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
        if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != width) return false;
    }
    Span span;
    if (!FindSpan(gltf, index, sizeof(float) * width, span, error)) return false;
    out.resize(span.count * width);
    for (size_t i = 0; i < span.count; ++i) {
        // Copied as bytes, since the file's offsets need not be aligned for a float.
        std::memcpy(&out[i * width], span.start + span.stride * i, sizeof(float) * width);
    }
    return true;
}

// Widens 8, 16 and 32 bit indices to unsigned. Another component type gives false with error
// empty, which skips the piece but not the file.
bool ReadIndices(const tinygltf::Model& gltf, int index, std::vector<unsigned>& out,
                 std::string& error) {
    if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) {
        error = "accessors[" + std::to_string(index) + "] is not in the file's accessors";
        return false;
    }
    const int type = gltf.accessors[index].componentType;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(type));
    if (size <= 0) return false;
    Span span;
    if (!FindSpan(gltf, index, static_cast<size_t>(size), span, error)) return false;
    out.resize(span.count);
    for (size_t i = 0; i < span.count; ++i) {
        const unsigned char* p = span.start + span.stride * i;
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[i] = p[0];
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                out[i] = v;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                std::memcpy(&out[i], p, 4);
                break;
            default:
                return false;
        }
    }
    return true;
}

// Each node's place in the model at rest (parents come first).
std::vector<glm::mat4> RestPlaces(const ModelLibrary::Model& model) {
    std::vector<glm::mat4> global(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelLibrary::Node& n = model.nodes[i];
        // A parent moved by (1, 0, 0) and a child by (0, 2, 0) put the child's origin at (1, 2,
        // 0). The parent's entry must already be filled, hence the order of the nodes.
        global[i] = n.parent >= 0 ? global[n.parent] * n.rest : n.rest;
    }
    return global;
}

}  // namespace

// Kept leaves both lists untouched. Open and Closed both mean that the vertices were welded and
// their normals set to zero; Closed adds that the surface has no border and that its faces wind
// outward from their normals.
ModelLibrary::Weld ModelLibrary::WeldFlat(std::vector<MeshVertex>& vertices,
                                          std::vector<unsigned>& triangles) {
    if (triangles.empty()) return Weld::Kept;
    bool wound = true;  // every face counter-clockwise seen from its normal's side
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const MeshVertex& a = vertices[triangles[t]];
        const MeshVertex& b = vertices[triangles[t + 1]];
        const MeshVertex& c = vertices[triangles[t + 2]];
        // Compared exactly: a face whose corners differ even slightly counts as smooth, and
        // welding would lose that shading.
        if (a.normal != b.normal || a.normal != c.normal) return Weld::Kept;
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        float area = glm::length(face);
        if (area < 1e-12f) continue;  // covers no pixel: any normal will do
        // The cosine between the face and its stored normal: 1 for counter-clockwise, -1 for
        // clockwise. Both pass the next test, which allows about 2.5 degrees of tilt.
        float along = glm::dot(face / area, a.normal);
        if (std::abs(std::abs(along) - 1) > 1e-3f) return Weld::Kept;
        // A single face wound the other way rules out Closed, but the piece is still welded.
        wound = wound && along > 0;
    }
    std::vector<MeshVertex> welded;
    std::unordered_map<std::string, unsigned> known;
    std::vector<unsigned> remap(vertices.size(), 0);
    std::vector<bool> used(vertices.size(), false);
    // Vertices that no triangle names are dropped from the welded list.
    for (unsigned corner : triangles) used[corner] = true;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!used[i]) continue;
        MeshVertex v = vertices[i];
        // With the normal cleared, corners that differed only in it become equal: a cube's 24
        // vertices become 8 if their other fields agree.
        v.normal = {0, 0, 0};
        // The raw bytes are the key, so position, uv and the other fields must match to the bit;
        // 0.0 and -0.0 stay apart.
        std::string bytes(reinterpret_cast<const char*>(&v), sizeof v);
        // The new index is stored only if the key was unknown; otherwise at points to the earlier
        // vertex.
        auto [at, added] = known.emplace(std::move(bytes), static_cast<unsigned>(welded.size()));
        if (added) welded.push_back(v);
        remap[i] = at->second;
    }
    for (unsigned& corner : triangles) corner = remap[corner];
    vertices = std::move(welded);
    if (!wound) return Weld::Open;
    // Closed: each edge from a to b is matched by one from b to a.
    std::unordered_map<std::uint64_t, int> edges;
    auto key = [](unsigned from, unsigned to) {
        // From in the upper half and to in the lower: 1 to 2 is 4294967298, 2 to 1 is 8589934593.
        return (static_cast<std::uint64_t>(from) << 32) | to;
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            unsigned from = triangles[t + k], to = triangles[t + (k + 1) % 3];
            // Triangle 0 1 2 adds one to the edge 0 to 1, and its neighbour 1 0 3 takes it away
            // again. An edge with no neighbour keeps a balance other than zero.
            ++edges[key(from, to)];
            --edges[key(to, from)];
        }
    }
    for (const auto& [edge, balance] : edges)
        if (balance != 0) return Weld::Open;
    return Weld::Closed;
}

ModelLibrary::ModelLibrary(PrimitiveMeshes& meshes, std::filesystem::path folder)
    : meshes_(meshes), folder_(std::move(folder)) {}

std::filesystem::path ModelLibrary::DefaultFolder() {
    return Assets::Root() / "models";
}

// Fills vertices and triangles in step with the model's pieces: entry i of each list belongs to
// piece i. Returns null with error set when the file is refused.
std::unique_ptr<ModelLibrary::Model> ModelLibrary::Read(
    const std::filesystem::path& file, std::vector<std::vector<MeshVertex>>& vertices,
    std::vector<std::vector<unsigned>>& triangles, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string warning;
    bool binary = file.extension() == ".glb";
    bool read = binary ? loader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())
                       : loader.LoadASCIIFromFile(&gltf, &error, &warning, file.string());
    if (!read) return nullptr;
    // From here on a text in error means that an accessor's numbers are broken, so anything the
    // loader left must go.
    error.clear();

    auto model = std::make_unique<Model>();
    vertices.clear();
    triangles.clear();
    // Nodes in tree order, so a parent always comes before its children. Walked with a list of
    // its own, not the call stack: a deep chain must not overflow it, and a node met twice (a
    // cycle, or a child of two parents) refuses the file.
    std::vector<char> met(gltf.nodes.size(), 0);
    std::vector<std::pair<int, int>> pending;  // (node, its parent's place in model->nodes)
    auto visit = [&](int index, int parent) -> bool {
        // A child or root outside the file's nodes is passed over, not refused.
        if (index < 0 || index >= static_cast<int>(gltf.nodes.size())) return true;
        if (met[static_cast<size_t>(index)]) {
            error = "nodes[" + std::to_string(index) +
                    "] is listed again (a node that is its own ancestor, or a child of two "
                    "parents, in nodes[].children)";
            return false;
        }
        met[static_cast<size_t>(index)] = 1;
        const tinygltf::Node& n = gltf.nodes[index];
        Node node;
        node.name = n.name;
        node.parent = parent;
        if (n.matrix.size() == 16) {
            glm::mat4 m;
            // Both glTF and glm store columns first: element 13 lands in m[3][1], the y of the
            // translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[i]);
            node.rest = m;
            // Only the translation is taken out of a matrix; the node's rotation and scale members
            // keep their defaults, while rest has the full placement.
            node.translation = Vector3(m[3]);
        } else {
            if (n.translation.size() == 3)
                node.translation = {n.translation[0], n.translation[1], n.translation[2]};
            // glTF stores x, y, z, w but glm's constructor takes w first, hence element 3 in
            // front.
            if (n.rotation.size() == 4)
                node.rotation =
                    glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                              static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
            if (n.scale.size() == 3) node.scale = {n.scale[0], n.scale[1], n.scale[2]};
            // Scale is applied first, then rotation, then translation, the order glTF lays down.
            node.rest = glm::translate(glm::mat4(1), node.translation) *
                        glm::mat4_cast(node.rotation) * glm::scale(glm::mat4(1), node.scale);
        }
        // The place in model->nodes, which may differ from the file's index; pieces and children
        // refer to this one.
        int self = static_cast<int>(model->nodes.size());
        model->nodes.push_back(node);
        if (n.mesh >= 0 && n.mesh < static_cast<int>(gltf.meshes.size())) {
            for (const tinygltf::Primitive& prim : gltf.meshes[n.mesh].primitives) {
                // A mode of -1 is one the file did not set, read as triangles, glTF's default.
                // Strips, fans, lines and points are skipped.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
                auto at = prim.attributes.find("POSITION");
                if (at == prim.attributes.end()) continue;
                std::vector<float> pos, nor, uv, delta;
                bool positions = ReadFloats(gltf, at->second, 3, pos, error);
                auto nt = prim.attributes.find("NORMAL");
                if (nt != prim.attributes.end()) ReadFloats(gltf, nt->second, 3, nor, error);
                auto ut = prim.attributes.find("TEXCOORD_0");
                if (ut != prim.attributes.end()) ReadFloats(gltf, ut->second, 2, uv, error);
                // Only the first morph target is read, and of it only the positions.
                if (!prim.targets.empty()) {
                    auto dt = prim.targets[0].find("POSITION");
                    if (dt != prim.targets[0].end()) ReadFloats(gltf, dt->second, 3, delta, error);
                }
                std::vector<unsigned> indices;
                bool indexed = prim.indices < 0 || ReadIndices(gltf, prim.indices, indices, error);
                // Broken numbers in any accessor refuse the whole file, whereas an unsupported
                // kind of positions or indices only skips this primitive on the next line.
                if (!error.empty()) return false;
                if (!positions || !indexed) continue;
                size_t count = pos.size() / 3;
                std::vector<MeshVertex> piece;
                piece.reserve(count);
                auto vertex = [&](size_t i) {
                    MeshVertex v{};
                    v.position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
                    // Normals are used only if there is one for every position; otherwise all
                    // point up. Missing uvs and deltas stay zero.
                    if (nor.size() == pos.size())
                        v.normal = {nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]};
                    else
                        v.normal = {0, 1, 0};
                    if (uv.size() / 2 == count) v.uv = {uv[i * 2], uv[i * 2 + 1]};
                    if (delta.size() == pos.size())
                        v.shapeDelta = {delta[i * 3], delta[i * 3 + 1], delta[i * 3 + 2]};
                    return v;
                };
                // Indexed as the file is, so a vertex shared by triangles is shaded once.
                for (size_t i = 0; i < count; ++i) piece.push_back(vertex(i));
                std::vector<unsigned> corners;
                if (indices.empty()) {
                    // Without indices each three vertices in a row are a triangle; of 7 vertices
                    // the last is left over.
                    corners.resize(count - count % 3);
                    for (size_t i = 0; i < corners.size(); ++i)
                        corners[i] = static_cast<unsigned>(i);
                } else {
                    // Indices past the vertex list are left out, as later code uses the corners to
                    // index the piece unchecked.
                    for (unsigned i : indices)
                        if (i < count) corners.push_back(i);
                    corners.resize(corners.size() - corners.size() % 3);
                }
                Piece p;
                p.node = self;
                if (prim.material >= 0 && prim.material < static_cast<int>(gltf.materials.size())) {
                    const tinygltf::Material& m = gltf.materials[prim.material];
                    const auto& c = m.pbrMetallicRoughness.baseColorFactor;
                    if (c.size() == 4) p.color = {c[0], c[1], c[2], c[3]};
                    if (m.emissiveFactor.size() == 3)
                        p.emission = {m.emissiveFactor[0], m.emissiveFactor[1],
                                      m.emissiveFactor[2]};
                }
                // Pushed together with its vertices and triangles, which keeps the three lists in
                // step.
                model->pieces.push_back(p);
                vertices.push_back(std::move(piece));
                triangles.push_back(std::move(corners));
            }
        }
        // Children go on the list last first, so they come out in the file's order.
        for (auto child = n.children.rbegin(); child != n.children.rend(); ++child)
            pending.emplace_back(*child, self);
        return true;
    };
    // A file that names no default scene has -1 here, and its first scene is used.
    int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (scene < static_cast<int>(gltf.scenes.size())) {
        for (int root : gltf.scenes[scene].nodes) {
            pending.emplace_back(root, -1);
            // The list is emptied for one root before the next is added, so each root's subtree
            // stays together. Parent -1 marks a root.
            while (!pending.empty()) {
                auto [index, parent] = pending.back();
                pending.pop_back();
                if (!visit(index, parent)) return nullptr;
            }
            if (root < 0 || root >= static_cast<int>(gltf.nodes.size())) continue;
            // Only the scene's root nodes are asked, and one false among them turns the shadow off
            // for the whole model.
            const tinygltf::Value& extras = gltf.nodes[root].extras;
            if (!extras.IsObject()) continue;
            const tinygltf::Value& shadow = extras.Get("castsShadow");
            if (shadow.IsBool() && !shadow.Get<bool>()) model->castsShadow = false;
        }
    }
    if (model->pieces.empty()) {
        error = "no triangles in the file";
        return nullptr;
    }
    // The rest pose's bounds, for the shadow under the model.
    const std::vector<glm::mat4> global = RestPlaces(*model);
    // The first corner sets both bounds, so they do not stretch to the origin for a model that
    // lies away from it. Going by corners leaves out vertices no triangle uses.
    bool first = true;
    for (size_t i = 0; i < model->pieces.size(); ++i) {
        for (unsigned corner : triangles[i]) {
            const MeshVertex& v = vertices[i][corner];
            Vector3 p = Vector3(global[model->pieces[i].node] * glm::vec4(v.position, 1));
            model->min = first ? p : glm::min(model->min, p);
            model->max = first ? p : glm::max(model->max, p);
            first = false;
        }
    }
    return model;
}

// A missing or refused model is cached as null, so its file is tried, and its error logged, once.
// The model is held by unique_ptr, so its address stays the same while models_ grows.
const ModelLibrary::Model* ModelLibrary::Find(std::string_view name) {
    auto found = models_.find(name);
    if (found != models_.end()) return found->second.get();
    std::string key(name);
    std::unique_ptr<Model> model;
    std::filesystem::path file;
    for (const char* extension : {".gltf", ".glb"}) {
        std::filesystem::path candidate = folder_ / (key + extension);
        std::error_code ec;
        // A name that Assets::IsSafeName turns down never reaches the disk. With both files
        // present .gltf wins, being tried first.
        if (Assets::IsSafeName(key) && std::filesystem::is_regular_file(candidate, ec)) {
            file = candidate;
            break;
        }
    }
    if (!file.empty()) {
        std::vector<std::vector<MeshVertex>> vertices;
        std::vector<std::vector<unsigned>> triangles;
        std::string error;
        model = Read(file, vertices, triangles, error);
        if (!model) {
            Log::Error("model " + file.string() + ": " + error);
        } else {
            // Only a piece its node places without stretching: the still mesh turns its
            // normals by the node's place, which the surface's own normal would not follow.
            const std::vector<glm::mat4> global = RestPlaces(*model);
            std::vector<bool> closed(model->pieces.size(), false);
            for (size_t i = 0; i < vertices.size(); ++i) {
                glm::mat3 turn(global[model->pieces[i].node]);
                // For a rotation with an even scale s this product has s squared on the diagonal
                // and zeros elsewhere: scale 2 gives 4, 4, 4. A scale of (1, 2, 1) gives 1, 4, 1
                // and is not rigid. A mirrored node passes here; StillMesh tests for that itself.
                glm::mat3 square = turn * glm::transpose(turn);
                float scale = square[0][0];
                bool rigid = scale > 1e-12f;
                for (int r = 0; r < 3 && rigid; ++r)
                    for (int c = 0; c < 3 && rigid; ++c)
                        rigid = std::abs(square[c][r] - (r == c ? scale : 0.0f)) <= 1e-4f * scale;
                // A piece that is not rigid skips WeldFlat altogether and so keeps its vertices
                // and normals.
                closed[i] = rigid && WeldFlat(vertices[i], triangles[i]) == Weld::Closed;
            }
            std::vector<int> pieceMeshes(model->pieces.size(), -1);
            // The key is the model's address, which does not change when the unique_ptr is moved
            // into models_ below.
            sources_[model.get()] = {key, std::move(vertices),    std::move(triangles),
                                     {},  std::move(pieceMeshes), std::move(closed)};
        }
    }
    return models_.emplace(key, std::move(model)).first->second.get();
}

// Uploads the piece at its first request and returns the same mesh afterwards; -1 for a model
// without a source or a piece past the end.
int ModelLibrary::PieceMesh(const Model& model, size_t piece) {
    auto found = sources_.find(&model);
    if (found == sources_.end() || piece >= found->second.pieceMeshes.size()) return -1;
    Source& source = found->second;
    int& mesh = source.pieceMeshes[piece];
    if (mesh < 0) {
        mesh =
            meshes_.Upload("model:" + source.key + "#" + std::to_string(piece),
                           source.vertices[piece], source.triangles[piece], source.closed[piece]);
    }
    return mesh;
}

// Merges the marked pieces, each moved to its place at rest, into one mesh in the model's own
// space. This suits only pieces whose nodes do not move afterwards.
int ModelLibrary::StillMesh(const Model& model, const std::vector<bool>& still) {
    auto found = sources_.find(&model);
    if (found == sources_.end()) return -1;
    Source& source = found->second;
    // Marks are compared as whole lists, so each different selection gets a mesh of its own.
    for (const auto& [marked, mesh] : source.stills) {
        if (marked == still) return mesh;
    }
    const std::vector<glm::mat4> global = RestPlaces(model);
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
    size_t vertexCount = 0, indexCount = 0;
    // Pieces past the end of still count as not marked. The loop that copies has the same bounds,
    // so the reserved sizes match.
    for (size_t i = 0; i < model.pieces.size() && i < still.size(); ++i) {
        if (!still[i]) continue;
        vertexCount += source.vertices[i].size();
        indexCount += source.triangles[i].size();
    }
    vertices.reserve(vertexCount);  // a figure's thousands of vertices, copied once
    indices.reserve(indexCount);
    std::string key = "still:" + source.key + "#";
    bool closed = true;
    for (size_t i = 0; i < model.pieces.size() && i < still.size(); ++i) {
        // One digit a piece makes the name unique to the selection: pieces 0 and 2 of three end in
        // "#101".
        key += still[i] ? '1' : '0';
        if (!still[i]) continue;
        const Piece& piece = model.pieces[i];
        const glm::mat4& place = global[piece.node];
        glm::mat3 turn(place);
        // A negative determinant mirrors the piece and reverses its winding, so the merged mesh no
        // longer counts as closed. One such piece, or one open piece, decides for all.
        closed = closed && source.closed[i] && glm::determinant(turn) > 0;  // not mirrored
        auto base = static_cast<unsigned>(vertices.size());
        // Copied by value, so the source keeps its unplaced vertices for PieceMesh and other
        // selections.
        for (MeshVertex v : source.vertices[i]) {
            v.position = Vector3(place * glm::vec4(v.position, 1));
            // The zero normals of a welded piece stay zero.
            v.normal = turn * v.normal;  // as the shader turns a piece's normals by its place
            // A delta is a difference between two positions, so it is turned and scaled but not
            // moved.
            v.shapeDelta = turn * v.shapeDelta;
            // One mesh now holds several pieces, so each piece's color and emission travel with
            // its vertices.
            v.tint = piece.color;
            v.glow = piece.emission;
            vertices.push_back(v);
        }
        // Shifted past the pieces already added: after a first piece of 8 vertices, corner 0 of
        // the next becomes 8.
        for (unsigned corner : source.triangles[i]) indices.push_back(base + corner);
    }
    // With nothing marked, or only empty pieces, there is no upload; the -1 is remembered like any
    // other result.
    int mesh = vertices.empty() ? -1 : meshes_.Upload(key, vertices, indices, closed);
    source.stills.emplace_back(still, mesh);
    return mesh;
}

}  // namespace bt
