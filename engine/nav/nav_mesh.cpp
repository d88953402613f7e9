/*
 * Turns walkable triangles into a single-tile Detour navigation mesh by way of Recast, writes and
 * reads it as bytes, and answers nearest-point and reachability queries. Baking and loading both
 * clear the object first and end in adopt, which builds the mesh and its query object, so a
 * failure of either leaves the object empty. A hash of the input geometry and settings travels
 * with the mesh from bake through the file to load. The queries return false while no mesh is
 * held.
 */
#include "engine/nav/nav_mesh.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/nav/nav_tile_check.h"

namespace eng {

namespace {
// Detour's default query filter passes a polygon only if it has at least one flag bit set, so
// walkable polygons need a nonzero flag.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 2048;

constexpr char kMagic[4] = {'S', 'N', 'N', 'M'};
// Also hashed into the fingerprint, so raising it changes every fingerprint as well as making load
// refuse older files.
constexpr std::uint32_t kFormatVersion = 1;
struct FileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint64_t source;
    std::uint64_t tileBytes;
};
// The header is copied to and from files as raw memory. 4 + 4 + 8 + 8 = 24 leaves no room for
// padding, so a changed layout stops the build here.
static_assert(sizeof(FileHeader) == 24);

// FNV-1a, over whole millimetres so that a rounding difference between builds is not a change.
struct Fingerprint {
    std::uint64_t hash = 1469598103934665603ull;
    void add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            // Bytes are taken lowest first by shifting, so the hash does not depend on the
            // machine's byte order.
            hash ^= std::uint64_t(v >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    }
    // 0.5 and 0.5001 both become 500 and hash alike. Infinities and NaN cannot be rounded, so they
    // share one fixed value.
    void add(float f) { add(std::isfinite(f) ? std::int64_t(std::llround(double(f) * 1000)) : INT64_MIN); }
};

// Frees a Recast object with its matching free function on every return path of bake. Copying is
// deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* p) : p(p) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};
} // namespace

std::uint64_t NavMesh::fingerprint(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                   const NavBakeSettings& s) {
    Fingerprint f;
    f.add(std::int64_t(kFormatVersion));
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        f.add(v);
    // Each count goes in ahead of its elements, so that vertex data and index data cannot run
    // together into the same sequence.
    f.add(std::int64_t(vertices.size()));
    for (const Vec3& v : vertices) {
        f.add(v.x);
        f.add(v.y);
        f.add(v.z);
    }
    f.add(std::int64_t(indices.size()));
    for (int i : indices)
        f.add(std::int64_t(i));
    return f.hash;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() {
    clear();
}

void NavMesh::clear() {
    // The query object points into the mesh, so it goes first. Both free functions accept null,
    // which lets clear run on an empty object. Freeing the mesh also frees its tile block.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    tileCopy_.clear();
    source_ = 0;
}

bool NavMesh::bake(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                   const NavBakeSettings& s, std::string& error) {
    clear();
    if (vertices.empty() || indices.size() < 3) {
        error = "there is no walkable geometry";
        return false;
    }
    // Recast uses the indices without bounds checks, so a bad one has to be caught before any of
    // its calls.
    for (int i : indices)
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            error = "a triangle refers to a vertex that does not exist";
            return false;
        }
    const float* verts = &vertices[0].x;
    const int nv = static_cast<int>(vertices.size());
    // Indices left over after the last full triangle are ignored: 7 indices give 2 triangles.
    const int nt = static_cast<int>(indices.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so the agent
    // is never treated as smaller or more agile than asked: radius 0.5 with 0.3 cells becomes 2
    // cells, climb 0.4 with 0.25 cells becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve world units expressed in cells, 48 at a cell size of 0.25. The region areas below are
    // cell counts instead, so their real size changes with the cell size.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    // Must come before the bounds and the size limits: comparisons with NaN are false, so a NaN
    // extent would slip past those limits.
    for (const Vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "a corner of the walkable geometry is not a number";
            return false;
        }
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Spans round their tops up to whole cells; starting the grid a hair less than a cell below
    // the lowest point keeps a floor that lies a whole number of cells above it exact instead of
    // a cell high.
    cfg.bmin[1] -= (1 - 1e-3f) * cfg.ch;
    // A cell of margin round the sides, so that flat or thin geometry still makes a grid.
    for (int axis : {0, 2}) {
        cfg.bmin[axis] -= cfg.cs;
        cfg.bmax[axis] += cfg.cs;
    }
    // The grid's memory grows with its area, and Recast keeps corners in 16 bits: a stray object
    // far away must not make it unbounded.
    const double across = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double along = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    const double up = std::ceil((double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch);
    if (across > kMaxGridCells || along > kMaxGridCells || up > 60000) {
        // The figures are capped at 1e9 before the cast because a larger double may not fit in an
        // int.
        error = "the walkable geometry spans " + std::to_string(int(std::min(across * cfg.cs, 1e9))) + " × " +
                std::to_string(int(std::min(along * cfg.cs, 1e9))) + " m (" +
                std::to_string(int(std::min(up * cfg.ch, 1e9))) +
                " m high), more than a navigation mesh of " + std::to_string(kMaxGridCells) +
                " cells a side holds at this cell size; keep the scene's walkable objects together, "
                "narrow the surface's layers or make its cells larger";
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's own logging and timers; failures are reported through error alone.
    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "the walkable area is too large for its cell size";
        return false;
    }
    // Zero means not walkable. The marking step only sets triangles that are flat enough, so steep
    // ones keep this value but are still rasterised as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, indices.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), nt, *solid.p,
                              cfg.walkableClimb)) {
        error = "the geometry could not be rasterised";
        return false;
    }
    // The order matters: this pass makes low obstacles walkable again where the agent can step
    // onto them, and could undo the ledge pass if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Each stage reads what the earlier ones produced, and || stops at the first failure. Erosion
    // comes before the regions so that polygons keep the agent's radius away from walls and edges.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) || !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours.p) ||
        !rcBuildPolyMesh(&ctx, *contours.p, cfg.maxVertsPerPoly, *poly.p) ||
        !rcBuildPolyMeshDetail(&ctx, *poly.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *detail.p)) {
        error = "Recast could not build the mesh";
        return false;
    }
    // Recast can succeed and still yield no polygons, for example when erosion removes a narrow
    // floor entirely.
    if (poly.p->npolys == 0) {
        error = "no surface is walkable for an agent of this size";
        return false;
    }
    for (int i = 0; i < poly.p->npolys; ++i)
        if (poly.p->areas[i] == RC_WALKABLE_AREA) poly.p->flags[i] = kWalkFlag;

    // These pointers only borrow from poly and detail. dtCreateNavMeshData copies everything into
    // one new block, so both can be freed when bake returns.
    dtNavMeshCreateParams params{};
    params.verts = poly.p->verts;
    params.vertCount = poly.p->nverts;
    params.polys = poly.p->polys;
    params.polyAreas = poly.p->areas;
    params.polyFlags = poly.p->flags;
    params.polyCount = poly.p->npolys;
    params.nvp = poly.p->nvp;
    params.detailMeshes = detail.p->meshes;
    params.detailVerts = detail.p->verts;
    params.detailVertsCount = detail.p->nverts;
    params.detailTris = detail.p->tris;
    params.detailTriCount = detail.p->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::memcpy(params.bmin, poly.p->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, poly.p->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not create the mesh data";
        return false;
    }
    if (!adopt(data, size, error)) return false;
    source_ = fingerprint(vertices, indices, s);
    return true;
}

// Takes ownership of data, which must come from Detour's allocator, whether it succeeds or not;
// callers must not free it afterwards.
bool NavMesh::adopt(unsigned char* data, int size, std::string& error) {
    // Copied before init because Detour writes polygon links into the block it is given.
    tileCopy_.assign(data, data + size);
    mesh_ = dtAllocNavMesh();
    if (dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        // A failed init has not taken the block over, so it is freed by hand. Once init succeeds,
        // DT_TILE_FREE_DATA makes the mesh free it, and clear is enough.
        dtFree(data);
        clear();
        error = "the mesh data is not a navigation mesh";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (dtStatusFailed(query_->init(mesh_, kMaxQueryNodes))) {
        clear();
        error = "the mesh cannot be queried";
        return false;
    }
    return true;
}

std::vector<unsigned char> NavMesh::serialise() const {
    if (!mesh_) return {};
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.source = source_;
    header.tileBytes = tileCopy_.size();
    std::vector<unsigned char> out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    out.insert(out.end(), tileCopy_.begin(), tileCopy_.end());
    return out;
}

bool NavMesh::save(const std::filesystem::path& file) const {
    // With no mesh the file is not even opened, so an existing one is not overwritten.
    if (!mesh_) return false;
    const std::vector<unsigned char> bytes = serialise();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool NavMesh::load(std::span<const unsigned char> file, std::string& error) {
    clear();
    FileHeader header{};
    if (file.size() < sizeof header) {
        error = "it is too short to be a navigation mesh";
        return false;
    }
    // Copied out rather than cast, since the span may start at any alignment.
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        error = "it is not a navigation mesh";
        return false;
    }
    if (header.version != kFormatVersion) {
        error = "it was baked in format " + std::to_string(header.version) + ", this game reads format " +
                std::to_string(kFormatVersion);
        return false;
    }
    const std::span<const unsigned char> tile = file.subspan(sizeof header);
    // The tile must fill the rest of the file exactly, and its size must fit the int that adopt
    // takes.
    if (header.tileBytes != tile.size() || tile.size() > std::size_t(INT32_MAX)) {
        error = "its size does not match its header";
        return false;
    }
    // The mesh will release this block with dtFree, so it has to come from dtAlloc.
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    std::memcpy(data, tile.data(), tile.size());
    if (!checkNavTile(data, tile.size(), error)) {
        dtFree(data);
        return false;
    }
    if (!adopt(data, static_cast<int>(tile.size()), error)) return false;
    source_ = header.source;
    return true;
}

bool NavMesh::nearest(Vec3 p, Vec3 halfExtents, Vec3& onMesh, std::uint64_t* polygon) const {
    if (!query_) return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float out[3];
    // Detour reports success with a zero reference when no polygon lies in the search box, hence
    // the second test. onMesh and polygon are written only on success.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, out)) || !ref)
        return false;
    onMesh = Vec3(out[0], out[1], out[2]);
    if (polygon) *polygon = ref;
    return true;
}

bool NavMesh::connected(Vec3 a, Vec3 b, Vec3 halfExtents) const {
    std::uint64_t from = 0, to = 0;
    Vec3 pa, pb;
    if (!nearest(a, halfExtents, pa, &from) || !nearest(b, halfExtents, pb, &to)) return false;
    dtQueryFilter filter;
    constexpr int kMaxPath = 256;
    dtPolyRef path[kMaxPath];
    int count = 0;
    if (dtStatusFailed(query_->findPath(from, to, &pa.x, &pb.x, &filter, path, &count, kMaxPath)) ||
        count == 0)
        return false;
    // findPath also succeeds with a partial path that ends as near the goal as it got, so only a
    // path whose last polygon is the goal counts. A route of more than 256 polygons is cut short
    // and reads as not connected.
    return path[count - 1] == to;
}

} // namespace eng
