#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/math/types.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace eng {

// How a navigation mesh is built: the walking agent's size and what it may step over and up.
struct NavBakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45; // degrees
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
};

// A navigation mesh (one Detour tile) baked by Recast from world-space triangles, with a query
// object for nearest points and paths.
//
// Saved, it is a small header ("SNNM", the format version, a fingerprint of the triangles and
// settings it was baked from, the tile's size) followed by the Detour tile. The fingerprint tells
// a mesh that no longer matches its scene.
class NavMesh {
public:
    // The largest grid Recast is given, in cells along each side: at the default 0.1 m cells a
    // surface of about 200 m square. A larger one is refused rather than eating the machine.
    static constexpr int kMaxGridCells = 2048;
    // The fingerprint of what a bake would be made from.
    static std::uint64_t fingerprint(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                     const NavBakeSettings& settings);

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. Triangles face up when their corners run anticlockwise seen from above.
    // False, with the reason, when nothing walkable came out.
    bool bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
              const NavBakeSettings& settings, std::string& error);
    // The baked mesh as a file, and back (a mesh shipped with a scene). A file that is short,
    // forged or of another version is refused with the reason before Detour reads it.
    std::vector<unsigned char> serialise() const;
    bool save(const std::filesystem::path& file) const;
    bool load(std::span<const unsigned char> file, std::string& error);
    void clear();

    // The fingerprint of the triangles and settings this mesh was baked from.
    std::uint64_t source() const { return source_; }

    bool ready() const { return mesh_ != nullptr; }
    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }

    // The nearest point of the mesh within `halfExtents` of p (a box), and its polygon.
    bool nearest(Vec3 p, Vec3 halfExtents, Vec3& onMesh, std::uint64_t* polygon = nullptr) const;
    // Whether a path leads all the way from a to b (both first brought onto the mesh).
    bool connected(Vec3 a, Vec3 b, Vec3 halfExtents) const;

private:
    bool adopt(unsigned char* data, int size, std::string& error);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::vector<unsigned char> tileCopy_; // the tile bytes, for save()
    std::uint64_t source_ = 0;
};

} // namespace eng
