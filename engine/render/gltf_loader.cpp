/*
 * Turns a parsed glTF model into one engine mesh. The mesh is picked by name or is the first one,
 * its skin is read before any vertex so that weights can be checked against it, and then each
 * triangle primitive is appended with its indices shifted past the vertices already there.
 * Positions, normals and inverse bind matrices are mirrored in Z, so a change to the axes has to
 * be made in all of them together. The joints' reach is measured last, from the finished vertices.
 */
#include "engine/render/gltf_loader.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/load_context.h"
#include "engine/render/gltf_access.h"

namespace eng {

namespace {

using gltf::readFloats;

// The skin of the first node that draws the mesh with one, or -1.
int skinOfMesh(const tinygltf::Model& model, int mesh) {
    for (const tinygltf::Node& n : model.nodes)
        if (n.mesh == mesh && n.skin >= 0) return n.skin;
    return -1;
}

// The meshes to read: every mesh drawn with the skin (a character made of several parts), in the
// order of their nodes; without a skin, the first mesh.
std::vector<int> meshesToRead(const tinygltf::Model& model, int skin) {
    std::vector<int> out{0};
    if (skin < 0) return out;
    // The test n.mesh > 0 drops nodes without a mesh (-1) and mesh 0, which is already in. Nodes
    // with the skin drawing meshes 2, 0, 1, 2 give {0, 2, 1}.
    for (const tinygltf::Node& n : model.nodes)
        if (n.skin == skin && n.mesh > 0 && std::find(out.begin(), out.end(), n.mesh) == out.end())
            out.push_back(n.mesh);
    return out;
}

// The skin's joints and every node above them, parents first, in the engine's axes.
std::shared_ptr<Skin> readSkin(const tinygltf::Model& model, int skinIndex, const std::string& where) {
    const tinygltf::Skin& s = model.skins.at(std::size_t(skinIndex));
    if (s.joints.empty()) throw LoadError(where + ": its skin has no joints");
    if (s.joints.size() > std::size_t(Skin::kMaxJoints))
        throw LoadError(where + ": its skin has " + std::to_string(s.joints.size()) +
                        " joints, more than the " + std::to_string(Skin::kMaxJoints) +
                        " a skinned mesh may have");
    const std::vector<int> parents = gltf::nodeParents(model, where);
    std::vector<int> depth(model.nodes.size(), -1); // of the nodes the skin needs
    for (int j : s.joints) {
        if (j < 0 || std::size_t(j) >= model.nodes.size())
            throw LoadError(where + ": a joint is out of range");
        // Climbing can stop at a node that has its depth, because the climb that set it went on to
        // the root or to another such node. Both loops rely on parent chains without cycles.
        for (int n = j; n >= 0 && depth[std::size_t(n)] < 0; n = parents[std::size_t(n)]) {
            int d = 0;
            for (int p = parents[std::size_t(n)]; p >= 0; p = parents[std::size_t(p)])
                ++d;
            depth[std::size_t(n)] = d;
        }
    }
    std::vector<int> order;
    for (std::size_t n = 0; n < depth.size(); ++n)
        if (depth[n] >= 0) order.push_back(int(n));
    // Sorting by depth puts a parent before its children even where the file lists it later: node
    // 5 above node 3 gives the order 5, 3. The stable sort keeps file order within a depth.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return depth[std::size_t(a)] < depth[std::size_t(b)]; });

    auto skin = std::make_shared<Skin>();
    std::vector<int> slot(model.nodes.size(), -1);
    for (int n : order) {
        const math::TrsParts pose = gltf::localPose(model.nodes[std::size_t(n)]);
        const int parent = parents[std::size_t(n)];
        slot[std::size_t(n)] = int(skin->nodes.size());
        // The parent's slot is filled already, thanks to the order; a root gets -1.
        skin->nodes.push_back({gltf::nodeName(model, n), parent >= 0 ? slot[std::size_t(parent)] : -1,
                               pose.position, pose.rotation, pose.scale});
    }
    // From here joints are positions in skin->nodes, no longer node numbers of the file, in the
    // order that JOINTS_0 counts them.
    for (int j : s.joints)
        skin->joints.push_back(slot[std::size_t(j)]);
    // glTF takes missing inverse bind matrices as identity.
    skin->inverseBind.assign(s.joints.size(), Mat4(1));
    if (s.inverseBindMatrices >= 0) {
        const std::vector<float> m = readFloats(model, s.inverseBindMatrices, 16, where);
        if (m.size() < s.joints.size() * 16)
            throw LoadError(where + ": its skin has fewer inverse bind matrices than joints");
        for (std::size_t j = 0; j < s.joints.size(); ++j) {
            Mat4 ibm;
            // Both glTF and glm store columns first, so element 12 goes to ibm[3][0], the x of the
            // translation.
            for (int i = 0; i < 16; ++i)
                ibm[i / 4][i % 4] = m[j * 16 + std::size_t(i)];
            skin->inverseBind[j] = gltf::mirrorZ(ibm);
        }
    }
    skin->reach.assign(s.joints.size(), 0.0f);
    return skin;
}

// The joints and weights of one primitive's vertices, checked against the skin.
void readSkinWeights(const tinygltf::Model& model, const tinygltf::Primitive& prim, std::size_t count,
                     const Skin& skin, const std::string& where, std::vector<SkinWeights>& out) {
    auto joints = prim.attributes.find("JOINTS_0");
    auto weights = prim.attributes.find("WEIGHTS_0");
    if (joints == prim.attributes.end() || weights == prim.attributes.end())
        throw LoadError(where + ": a primitive of the skinned mesh has no JOINTS_0 or WEIGHTS_0");
    const std::vector<std::uint32_t> j = gltf::readUnsigned(model, joints->second, 4, where);
    const std::vector<float> w = gltf::readNormalised(model, weights->second, 4, where);
    if (j.size() != count * 4) throw LoadError(where + ": the joints do not match the vertices in number");
    if (w.size() != count * 4) throw LoadError(where + ": the weights do not match the vertices in number");
    for (std::size_t v = 0; v < count; ++v) {
        SkinWeights sw;
        float sum = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const float weight = std::max(0.0f, w[v * 4 + i]);
            // An index out of range counts only where it has a weight; an unused slot may hold
            // anything and is set to joint 0 below.
            if (j[v * 4 + i] >= skin.joints.size() && weight > 0)
                throw LoadError(where + ": a vertex names joint " + std::to_string(j[v * 4 + i]) +
                                " of a skin of " + std::to_string(skin.joints.size()));
            sw.joints[i] = weight > 0 ? std::uint16_t(j[v * 4 + i]) : 0;
            sw.weights[int(i)] = weight;
            // The sum is for scaling to one: weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0.
            sum += weight;
        }
        // Weights are meant to add up to one; a vertex with none follows the first joint.
        sw.weights = sum > 0 ? sw.weights / sum : Vec4(1, 0, 0, 0);
        out.push_back(sw);
    }
}

// How far each joint's vertices lie from it in bind pose: the skinned mesh's bounds grow by that
// much around each joint, whatever the pose.
void measureReach(const Mesh& mesh, Skin& skin) {
    // Needs skinWeights to have an entry for each vertex, and the weights to be final.
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
        for (int i = 0; i < 4; ++i) {
            // Unused slots name joint 0 and would stretch its reach to vertices it does not move.
            if (mesh.skinWeights[v].weights[i] <= 0) continue;
            const std::size_t j = mesh.skinWeights[v].joints[std::size_t(i)];
            // The inverse bind matrix brings the vertex into the joint's own space, where the
            // joint is the origin, so the length is the distance.
            const float d = glm::length(Vec3(skin.inverseBind[j] * Vec4(mesh.vertices[v].position, 1)));
            skin.reach[j] = std::max(skin.reach[j], d);
        }
}

} // namespace

std::shared_ptr<Mesh> loadGltfMesh(const std::filesystem::path& file, std::string_view name) {
    const std::string where = "model '" + std::string(name) + "'";
    const auto parsed = gltf::readModel(file, name, where);
    const tinygltf::Model& model = *parsed;
    if (model.meshes.empty()) throw LoadError(where + ": the file has no mesh");
    const tinygltf::Mesh* picked = &model.meshes.front();
    if (const std::string_view item = Assets::itemOf(name); !item.empty()) {
        const auto found = std::find_if(model.meshes.begin(), model.meshes.end(),
                                        [item](const tinygltf::Mesh& m) { return m.name == item; });
        if (found == model.meshes.end()) throw LoadError(where + ": the file has no mesh of that name");
        picked = &*found;
    }

    auto mesh = std::make_shared<Mesh>();
    std::shared_ptr<Skin> skin;
    try {
        // A mesh named after '#' is read alone (one part of a character, in its own material);
        // otherwise the first mesh takes in every other part drawn with its skin.
        const int meshIndex = int(picked - model.meshes.data());
        const int skinIndex = skinOfMesh(model, meshIndex);
        if (skinIndex >= 0) skin = readSkin(model, skinIndex, where);
        const std::vector<int> parts =
            Assets::itemOf(name).empty() ? meshesToRead(model, skinIndex) : std::vector<int>{meshIndex};
        std::vector<const tinygltf::Primitive*> primitives;
        for (int m : parts)
            for (const tinygltf::Primitive& prim : model.meshes.at(std::size_t(m)).primitives)
                primitives.push_back(&prim);
        for (const tinygltf::Primitive* primitive : primitives) {
            const tinygltf::Primitive& prim = *primitive;
            // Other modes, strips and fans included, are skipped; if nothing else is left, the
            // check for empty indices throws.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
            auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end()) throw LoadError(where + ": a primitive has no positions");
            std::vector<float> p = readFloats(model, pos->second, 3, where);
            std::vector<float> n, uv;
            if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
                n = readFloats(model, it->second, 3, where);
            if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
                uv = readFloats(model, it->second, 2, where);
            const std::size_t count = p.size() / 3;
            // Appends count entries just before count vertices are appended, which keeps
            // skinWeights and vertices parallel across primitives.
            if (skin) readSkinWeights(model, prim, count, *skin, where, mesh->skinWeights);
            std::vector<std::uint32_t> idx;
            if (prim.indices >= 0) {
                idx = gltf::readIndices(model, prim.indices, where);
            } else {
                idx.resize(count);
                for (std::size_t i = 0; i < count; ++i)
                    idx[i] = std::uint32_t(i);
            }
            // Checked before base is added, as a larger index could land in another primitive's
            // vertices.
            for (std::uint32_t i : idx)
                if (i >= count) throw LoadError(where + ": an index points past the vertices");

            // Mirroring Z into our axes keeps the model's look and turns its winding the other way.
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (std::size_t i = 0; i < count; ++i) {
                Vertex v;
                v.position = {p[i * 3], p[i * 3 + 1], -p[i * 3 + 2]};
                // Zero is the start of the sum made from the faces below when the file has no
                // normals.
                v.normal = n.empty() ? Vec3(0) : Vec3(n[i * 3], n[i * 3 + 1], -n[i * 3 + 2]);
                // glTF puts v = 0 at the top of the image, so 0.25 becomes 0.75.
                v.uv = uv.empty() ? Vec2(0) : Vec2(uv[i * 2], 1 - uv[i * 2 + 1]);
                mesh->vertices.push_back(v);
            }
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                // The second and third corners are swapped to make up for the mirror: 0, 1, 2
                // becomes 0, 2, 1.
                std::uint32_t a = base + idx[t], b = base + idx[t + 2], c = base + idx[t + 1];
                mesh->indices.insert(mesh->indices.end(), {a, b, c});
                if (n.empty()) {
                    auto& va = mesh->vertices[a];
                    auto& vb = mesh->vertices[b];
                    auto& vc = mesh->vertices[c];
                    // The cross product is left at its full length, twice the triangle's area, so
                    // at a shared vertex larger faces count for more. It uses the swapped corners,
                    // so that the normal agrees with the new winding.
                    Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
                    va.normal += face;
                    vb.normal += face;
                    vc.normal += face;
                }
            }
        }
    } catch (const std::out_of_range&) {
        throw LoadError(where + ": a reference inside the file is out of range");
    }
    if (mesh->indices.empty()) throw LoadError(where + ": the first mesh has no triangles");
    // Scales summed and file normals alike to length one; a vertex with a zero normal, such as one
    // in no triangle of a file without normals, gets straight up.
    for (Vertex& v : mesh->vertices)
        v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : Vec3(0, 1, 0);
    if (skin) {
        measureReach(*mesh, *skin);
        mesh->skin = std::move(skin);
    }
    return mesh;
}

} // namespace eng
