/*
 * Checks the bytes of a Detour tile by reading them in place. The header comes first, then
 * layOut() matches its counts to the size and sets the section pointers, and only then are
 * corners, polygons, search tree and off-mesh links read. Each stage relies on the ones before it,
 * so the order matters. The first failure ends the check with its reason in error.
 */
#include "engine/nav/nav_tile_check.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <DetourNavMesh.h>

namespace eng {

namespace {

// Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8.
constexpr std::uint64_t align4(std::uint64_t n) {
    return (n + 3) & ~std::uint64_t(3);
}

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Detour measures squared distances in floats and, when every one of them overflows, follows a
// null edge: corners stay near the tile's bounds, and the bounds within a size no scene reaches.
constexpr float kMaxCoordinate = 1e6f;

bool inBounds(const float* v, int count, const dtMeshHeader& h) {
    for (int i = 0; i < count; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            const float c = v[i * 3 + axis];
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. The margin of 1 allows corners slightly outside the bounds.
            if (!(c >= h.bmin[axis] - 1 && c <= h.bmax[axis] + 1)) return false;
        }
    return true;
}

// Pointers into the caller's buffer, which must outlive them; the link section has none.
struct Sections {
    const dtMeshHeader* header;
    const float* verts;
    const dtPoly* polys;
    const dtPolyDetail* detailMeshes;
    const float* detailVerts;
    const unsigned char* detailTris;
    const dtBVNode* bvTree;
    const dtOffMeshConnection* offMeshCons;
};

// The same layout dtNavMesh::addTile assumes.
bool layOut(const unsigned char* data, std::size_t size, Sections& s, std::string& error) {
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
    const int counts[] = {h->polyCount,       h->vertCount,       h->maxLinkCount,
                          h->detailMeshCount, h->detailVertCount, h->detailTriCount,
                          h->bvNodeCount,     h->offMeshConCount, h->offMeshBase};
    // A negative count would become a huge number in the 64-bit sums below.
    for (int c : counts)
        if (c < 0) {
            error = "a count in its header is negative";
            return false;
        }
    // In 64 bits the products of these non-negative int counts cannot overflow. Ten corners take 4
    // * 3 * 10 = 120 bytes.
    const std::uint64_t header = align4(sizeof(dtMeshHeader));
    const std::uint64_t verts = align4(sizeof(float) * 3 * std::uint64_t(h->vertCount));
    const std::uint64_t polys = align4(sizeof(dtPoly) * std::uint64_t(h->polyCount));
    const std::uint64_t links = align4(sizeof(dtLink) * std::uint64_t(h->maxLinkCount));
    const std::uint64_t details = align4(sizeof(dtPolyDetail) * std::uint64_t(h->detailMeshCount));
    const std::uint64_t detailVerts = align4(sizeof(float) * 3 * std::uint64_t(h->detailVertCount));
    const std::uint64_t detailTris = align4(4 * std::uint64_t(h->detailTriCount));
    const std::uint64_t bvTree = align4(sizeof(dtBVNode) * std::uint64_t(h->bvNodeCount));
    const std::uint64_t offMesh = align4(sizeof(dtOffMeshConnection) * std::uint64_t(h->offMeshConCount));
    // Exact equality refuses a tile that is too long as well as one too short; from here on an
    // index below its count lies within the buffer.
    if (header + verts + polys + links + details + detailVerts + detailTris + bvTree + offMesh != size) {
        error = "its sections do not add up to its size";
        return false;
    }
    const unsigned char* p = data + header;
    s.header = h;
    s.verts = reinterpret_cast<const float*>(p);
    p += verts;
    s.polys = reinterpret_cast<const dtPoly*>(p);
    // Links are skipped, since Detour builds them when the tile is added.
    p += polys + links;
    s.detailMeshes = reinterpret_cast<const dtPolyDetail*>(p);
    p += details;
    s.detailVerts = reinterpret_cast<const float*>(p);
    p += detailVerts;
    s.detailTris = p;
    p += detailTris;
    s.bvTree = reinterpret_cast<const dtBVNode*>(p);
    p += bvTree;
    s.offMeshCons = reinterpret_cast<const dtOffMeshConnection*>(p);
    return true;
}

bool checkPolygons(const Sections& s, std::string& error) {
    // With 10 polygons, 2 of them off-mesh links, the base and the detail mesh count must both be
    // 8. This keeps detailMeshes[i] in range below.
    const dtMeshHeader& h = *s.header;
    // Ground polygons come first, one detail mesh each; off-mesh links follow.
    if (h.offMeshBase != h.polyCount - h.offMeshConCount || h.detailMeshCount != h.offMeshBase) {
        error = "its polygon counts disagree";
        return false;
    }
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = s.polys[i];
        const bool link = i >= h.offMeshBase;
        const int type = poly.getType();
        // The corner count is limited here because it bounds the loop over the fixed arrays verts
        // and neis.
        if (type != (link ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND) ||
            poly.vertCount > DT_VERTS_PER_POLYGON || poly.vertCount < (link ? 2 : 3)) {
            error = "a polygon has a bad shape";
            return false;
        }
        for (int j = 0; j < poly.vertCount; ++j) {
            // Neighbours are stored as index plus one, 0 for none, so a value equal to polyCount
            // is the last polygon. With DT_EXT_LINK set the value is not a polygon index.
            const unsigned short nei = poly.neis[j];
            if (poly.verts[j] >= h.vertCount || (!(nei & DT_EXT_LINK) && nei > h.polyCount)) {
                error = "a polygon refers to a corner or a neighbour the tile does not have";
                return false;
            }
        }
        if (link) continue;
        const dtPolyDetail& detail = s.detailMeshes[i];
        // Widened first: in 32 bits a base of 0xffffffff plus 2 would wrap to 1 and pass.
        if (std::uint64_t(detail.vertBase) + detail.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(detail.triBase) + detail.triCount > std::uint64_t(h.detailTriCount)) {
            error = "a detail mesh lies outside the tile";
            return false;
        }
        // Detour finds the nearest point of a polygon on its boundary edges, and follows a null
        // edge when it has none.
        bool boundary = false;
        for (unsigned t = 0; t < detail.triCount; ++t) {
            const unsigned char* tri = s.detailTris + 4 * (std::uint64_t(detail.triBase) + t);
            for (int k = 0; k < 3; ++k) {
                // Indices run over the polygon's corners, then its detail corners: with 4 and 2 of
                // them, 5 is the last allowed.
                if (tri[k] >= poly.vertCount + detail.vertCount) {
                    error = "a detail triangle refers to a corner the tile does not have";
                    return false;
                }
                boundary = boundary || (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY);
            }
        }
        // A detail mesh without triangles ends here as well.
        if (!boundary) {
            error = "a polygon has no boundary";
            return false;
        }
    }
    return true;
}

bool checkSearchTree(const Sections& s, std::string& error) {
    const dtMeshHeader& h = *s.header;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // At node 4 of 10 a value of -6 skips exactly to the end and passes, -7 does not. Negating
        // in 64 bits keeps the lowest int from overflowing.
        const int index = s.bvTree[i].i;
        // A leaf names its polygon; an inner node how many nodes to skip past it.
        if (index >= 0 ? index >= h.polyCount : -std::int64_t(index) > h.bvNodeCount - i) {
            error = "its search tree refers outside the tile";
            return false;
        }
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& con = s.offMeshCons[i];
        // pos holds both end points, hence six floats.
        if (con.poly < h.offMeshBase || con.poly >= h.polyCount || !finite(con.pos, 6) ||
            !std::isfinite(con.rad)) {
            error = "an off-mesh link refers outside the tile";
            return false;
        }
    }
    return true;
}

} // namespace

bool checkNavTile(const unsigned char* data, std::size_t size, std::string& error) {
    if (size < sizeof(dtMeshHeader)) {
        error = "it is too short";
        return false;
    }
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION) {
        error = "it is not a navigation mesh of this version";
        return false;
    }
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::abs(h->bmin[axis]) <= kMaxCoordinate && std::abs(h->bmax[axis]) <= kMaxCoordinate)) {
            error = "its bounds are not numbers of a scene's size";
            return false;
        }
    // A flat floor has no height, so the y extent alone may be zero. The negated tests also refuse
    // NaN.
    if (!(h->bmax[0] > h->bmin[0]) || !(h->bmax[2] > h->bmin[2]) || !(h->bmax[1] >= h->bmin[1]) ||
        !std::isfinite(h->bvQuantFactor) || !(h->bvQuantFactor > 0) || !std::isfinite(h->walkableHeight) ||
        !std::isfinite(h->walkableRadius) || !std::isfinite(h->walkableClimb)) {
        error = "its bounds or agent sizes are not numbers";
        return false;
    }
    Sections s{};
    if (!layOut(data, size, s, error)) return false;
    if (!inBounds(s.verts, h->vertCount, *h) || !inBounds(s.detailVerts, h->detailVertCount, *h)) {
        error = "a corner lies outside its bounds";
        return false;
    }
    // checkSearchTree() relies on offMeshBase, which checkPolygons() has matched to the polygon
    // count.
    return checkPolygons(s, error) && checkSearchTree(s, error);
}

} // namespace eng
