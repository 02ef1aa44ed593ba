#include "platform/render/StillScenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace render {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

namespace {

bool MayMerge(const DrawItem& item) { return item.model->fixed && !item.model->model.glowing && item.alpha >= 1.f; }

// A point is covered when it lies this much inside a cover's edge, and at most this far under its line.
constexpr float kCoverMargin = 0.3f;
constexpr float kCoverDepth = 0.5f;
// Triangles are split along a cover's edges down to this size; one is left out only when it is no larger than
// kDropSize, so the bends of a road (40 m round at least) stay within its samples.
constexpr float kSplitSize = 5.f;
constexpr float kDropSize = 10.f;

bool Overlap(Vec3 alo, Vec3 ahi, Vec3 blo, Vec3 bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.z <= bhi.z && blo.z <= ahi.z;
}

}  // namespace

bool StillScenery::Floor::Holds(eng::Vec2 p) const {
    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 a = corners[i], b = corners[(i + 1) % 4];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.f) return false;
    }
    return true;
}

StillScenery::CellKey StillScenery::CellOf(Vec3 p, float extent, bool underlay, bool behindRing) {
    const bool wide = extent >= 0.5f * kCellSize;
    const float size = wide ? kWideCellSize : kCellSize;
    const auto x = static_cast<int64_t>(std::floor(p.x / size));
    const auto z = static_cast<int64_t>(std::floor(p.z / size));
    // The lowest bit tells the two sizes apart, the next what lies under the rest, the next what lies behind hills.
    return static_cast<CellKey>((static_cast<uint64_t>(x) << 35) ^ ((static_cast<uint64_t>(z) & 0xffffffffu) << 3)) |
           (behindRing ? 4 : 0) | (underlay ? 2 : 0) | (wide ? 1 : 0);
}

void StillScenery::Clear() {
    tracked_.clear();
    covers_.clear();
    floors_.clear();
    rings_.clear();
    cells_.clear();
    dirty_.clear();
    rebuilt_.clear();
}

void StillScenery::Update(std::vector<DrawItem>& items) {
    ++frame_;
    rebuilt_.clear();
    merging_.clear();
    for (DrawItem& item : items) {
        if (!MayMerge(item)) continue;
        Tracked& t = tracked_[item.renderer];
        if (t.model == item.model && t.world == item.world && t.tint == item.tint && t.glow == item.glow) {
            ++t.still;
        } else {
            if (t.merged) Release(item.renderer, t);
            t.model = item.model;
            t.world = item.world;
            t.tint = item.tint;
            t.glow = item.glow;
            t.still = 0;
        }
        t.seen = frame_;
        if (!t.merged && t.still >= kSettleDraws) merging_.push_back(item.renderer);
        item.merged = t.merged || t.still >= kSettleDraws;
    }
    ringsNow_.clear();
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        Tracked& t = it->second;
        if (t.seen == frame_) {
            PlacedRing ring;
            if ((t.merged || t.still >= kSettleDraws) && t.model->model.skyCover.ringInner > 0.f &&
                PlaceRing(t.model->model.skyCover, t.world, ring))
                ringsNow_.push_back({it->first, ring});
            ++it;
            continue;
        }
        if (t.merged) Release(it->first, t);
        it = tracked_.erase(it);
    }
    // The rings of hills decide the cells of everything else: when one comes, goes or moves, what was merged is
    // sorted again.
    std::sort(ringsNow_.begin(), ringsNow_.end(), [](const auto& a, const auto& b) { return std::less<>{}(a.first, b.first); });
    const auto same = [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.middle == b.second.middle && a.second.inner == b.second.inner &&
               a.second.reach == b.second.reach && a.second.ridge == b.second.ridge && a.second.foot == b.second.foot;
    };
    if (!std::equal(ringsNow_.begin(), ringsNow_.end(), rings_.begin(), rings_.end(), same)) {
        rings_.swap(ringsNow_);
        for (auto& [key, t] : tracked_) {
            if (!t.merged) continue;
            Release(key, t);
            Merge(key, t);
        }
    }
    for (const eng::MeshRenderer* key : merging_) Merge(key, tracked_.at(key));
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    for (CellKey key : dirty_) {
        auto it = cells_.find(key);
        if (it == cells_.end()) continue;
        if (it->second.members.empty()) cells_.erase(it);
        else Rebuild(key, it->second);
        rebuilt_.push_back(key);
    }
    dirty_.clear();
}

namespace {

// How many builds of a model the still scenery can bake: itself and its coarser ones.
int Builds(const LoadedModel& model) {
    int n = 1;
    for (const LoadedModel* m = &model; m->far && n < StillScenery::kCopies; m = m->far.get()) ++n;
    return n;
}

}  // namespace

void StillScenery::Bake(Tracked& t) {
    const float scale = std::max({glm::length(Vec3(t.world[0])), glm::length(Vec3(t.world[1])), glm::length(Vec3(t.world[2]))});
    t.anchor = Vec3(t.world * Vec4(t.model->center, 1.f));
    t.radius = t.model->radius * scale;
    t.copies = t.radius <= kCoarseRadius ? Builds(*t.model) : 1;
    const bool anchored = t.copies > 1;
    struct Triangle {
        Vertex corner[3];
        int copy;
        float extent;
        bool underlay, behindRing;
    };
    std::vector<Triangle> baked;
    for (int copy = 0; copy < t.copies; ++copy) {
        const Model& model = t.model->Coarser(copy).model;
        for (const ModelPart& part : model.parts) {
            const Mat4 m = t.world * glm::translate(Mat4(1.f), part.pivot);
            const glm::mat3 normals(m);
            const float glow = model.lit ? std::max(t.glow, part.glow) : 1.f;
            const MeshData& mesh = part.mesh;
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Triangle& tri = baked.emplace_back();
                for (std::size_t k = 0; k < 3; ++k) {
                    const render::Vertex& v = mesh.vertices[mesh.indices[i + k]];
                    const Vec3 rgb = Vec3(v.rgba[0], v.rgba[1], v.rgba[2]) / 255.f;
                    const Vec3 base = rgb * glm::mix(Vec3(1.f), Vec3(t.tint), static_cast<float>(v.rgba[3]) / 255.f);
                    const Vec3 n = glm::normalize(normals * v.normal);
                    tri.corner[k] = {Vec3(m * Vec4(v.position, 1.f)), Vec4(LitColour(base, n, glow), model.fogged ? 1.f : 0.f)};
                }
                const Vec3 lo = glm::min(glm::min(tri.corner[0].position, tri.corner[1].position), tri.corner[2].position);
                const Vec3 hi = glm::max(glm::max(tri.corner[0].position, tri.corner[1].position), tri.corner[2].position);
                tri.copy = copy;
                tri.extent = part.distant ? kCellSize : std::max(hi.x - lo.x, hi.z - lo.z);
                tri.underlay = part.underlay;
                tri.behindRing = part.behindRing;
            }
        }
    }
    // A model baked in copies goes whole to its middle's cell, behind the rings only when all of it is.
    bool allBehind = anchored;
    for (std::size_t i = 0; i < baked.size() && allBehind; ++i) allBehind = baked[i].behindRing || BehindRings(baked[i].corner);
    for (const Triangle& tri : baked) {
        const CellKey key =
            anchored ? CellOf(t.anchor, 0.f, tri.underlay, tri.behindRing || allBehind)
                     : CellOf((tri.corner[0].position + tri.corner[1].position + tri.corner[2].position) / 3.f, tri.extent,
                              tri.underlay, tri.behindRing || BehindRings(tri.corner));
        auto& piece = t.pieces[key];
        piece.resize(static_cast<std::size_t>(t.copies));
        auto& copy = piece[static_cast<std::size_t>(tri.copy)];
        copy.insert(copy.end(), tri.corner, tri.corner + 3);
    }
}

void StillScenery::Merge(const eng::MeshRenderer* key, Tracked& t) {
    const Model& model = t.model->model;
    Bake(t);
    for (const auto& [cellKey, piece] : t.pieces) {
        cells_[cellKey].members.push_back(key);
        dirty_.push_back(cellKey);
    }
    t.merged = true;
    const GroundCover& gc = model.groundCover;
    if (gc.line.size() >= 2 && gc.width.size() == gc.line.size()) {
        Cover c;
        for (const Vec3& p : gc.line) c.line.push_back(Vec3(t.world * Vec4(p, 1.f)));
        c.allLo = Vec3(1e30f);
        c.allHi = Vec3(-1e30f);
        for (std::size_t i = 0; i + 1 < c.line.size(); ++i) {
            c.width.push_back(glm::min(gc.width[i], gc.width[i + 1]));
            const float most = std::max(c.width.back().x, c.width.back().y);
            const Vec3 grow(most, kCoverDepth, most);
            c.lo.push_back(glm::min(c.line[i], c.line[i + 1]) - grow);
            c.hi.push_back(glm::max(c.line[i], c.line[i + 1]) + grow);
            c.allLo = glm::min(c.allLo, c.lo.back());
            c.allHi = glm::max(c.allHi, c.hi.back());
        }
        TouchUnderlay(c);
        covers_[key] = std::move(c);
    }
    // A field stays a floor only while it lies level.
    if (const eng::Vec2 half = model.skyCover.fieldHalf; half.x > 0.f && half.y > 0.f) {
        Floor f;
        const eng::Vec2 round[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        Vec3 at[4];
        for (int i = 0; i < 4; ++i) at[i] = Vec3(t.world * Vec4(round[i].x, 0.f, round[i].y, 1.f));
        f.y = at[0].y;
        f.lo = Vec3(1e30f);
        f.hi = Vec3(-1e30f);
        bool level = true;
        for (int i = 0; i < 4; ++i) {
            level = level && std::abs(at[i].y - f.y) <= 1e-3f;
            f.corners[i] = eng::Vec2(at[i].x, at[i].z);
            f.lo = glm::min(f.lo, at[i]);
            f.hi = glm::max(f.hi, at[i]);
        }
        f.lo.y = -1e30f;
        // Round anticlockwise seen from above, whatever the transform did to them.
        const auto turn = [&](int i) {
            const eng::Vec2 a = f.corners[i], b = f.corners[(i + 1) % 4], c = f.corners[(i + 2) % 4];
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        if (turn(0) < 0.f) std::swap(f.corners[1], f.corners[3]);
        if (level) {
            TouchAbove(f);
            floors_[key] = f;
        }
    }
}

void StillScenery::Release(const eng::MeshRenderer* key, Tracked& t) {
    for (const auto& [cellKey, piece] : t.pieces) {
        std::erase(cells_[cellKey].members, key);
        dirty_.push_back(cellKey);
    }
    t.pieces.clear();
    t.merged = false;
    if (auto c = covers_.find(key); c != covers_.end()) {
        TouchUnderlay(c->second);
        covers_.erase(c);
    }
    if (auto f = floors_.find(key); f != floors_.end()) {
        TouchAbove(f->second);
        floors_.erase(f);
    }
}

namespace {

// Where the edge a-b crosses the level at which `side` is 0 (a and b on either side), worked out from the lower of
// the two ends, so the triangles either side of an edge get the very same point.
StillScenery::Vertex Crossing(const StillScenery::Vertex& a, const StillScenery::Vertex& b, float sa, float sb) {
    const bool aFirst = std::tie(a.position.x, a.position.y, a.position.z) < std::tie(b.position.x, b.position.y, b.position.z);
    const StillScenery::Vertex& p = aFirst ? a : b;
    const StillScenery::Vertex& q = aFirst ? b : a;
    const float sp = aFirst ? sa : sb, sq = aFirst ? sb : sa;
    const float t = sp / (sp - sq);
    return {glm::mix(p.position, q.position, t), glm::mix(p.colour, q.colour, t)};
}

}  // namespace

// Whether a triangle lies wholly beyond a ring's reach and between its foot and its lowest ridge: a ray to it from a
// camera inside the ring's foot and below that ridge (InsideHillRings) leaves the ring through its face.
bool StillScenery::BehindRings(const Vertex* corner) const {
    for (const auto& [owner, ring] : rings_) {
        bool between = true;
        for (int k = 0; k < 3; ++k)
            between = between && corner[k].position.y >= ring.foot && corner[k].position.y <= ring.ridge - kRingMargin;
        if (!between) continue;
        // The nearest point of the triangle to the ring's middle, on the ground.
        const eng::Vec2 m(ring.middle.x, ring.middle.z);
        eng::Vec2 p[3];
        for (int k = 0; k < 3; ++k) p[k] = eng::Vec2(corner[k].position.x, corner[k].position.z) - m;
        float nearest = 1e30f;
        int positive = 0, negative = 0;
        for (int k = 0; k < 3; ++k) {
            const eng::Vec2 a = p[k], ab = p[(k + 1) % 3] - a;
            const float t = std::clamp(-glm::dot(a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.f, 1.f);
            nearest = std::min(nearest, glm::length(a + ab * t));
            const float side = ab.x * -a.y - ab.y * -a.x;
            positive += side > 0.f;
            negative += side < 0.f;
        }
        if (positive == 0 || negative == 0) nearest = 0.f;  // the middle lies inside it
        if (nearest >= ring.reach + kRingMargin) return true;
    }
    return false;
}

// The cells over the rest that reach below a floor are worked out again.
void StillScenery::TouchAbove(const Floor& floor) {
    for (const auto& [cellKey, cell] : cells_)
        if (!IsUnderlay(cellKey) && cell.lo.y < floor.y - kFloorMargin && Overlap(cell.lo, cell.hi, floor.lo, floor.hi))
            dirty_.push_back(cellKey);
}

// Appends what of a triangle lies above every floor under it: one that reaches below a floor and lies wholly within
// its corners is cut along the floor (less the margin), colours interpolated as the rasteriser would.
void StillScenery::AddAboveFloors(const Vertex* corner, std::vector<Vertex>& out) const {
    for (const auto& [key, f] : floors_) {
        const float cut = f.y - kFloorMargin;
        if (corner[0].position.y >= cut && corner[1].position.y >= cut && corner[2].position.y >= cut) continue;
        bool within = true;
        for (int k = 0; k < 3 && within; ++k) within = f.Holds(eng::Vec2(corner[k].position.x, corner[k].position.z));
        if (!within) continue;
        // The corners kept, and the points where an edge crosses the cut, in order round the triangle.
        Vertex kept[4];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const Vertex &a = corner[k], &b = corner[(k + 1) % 3];
            const bool aAbove = a.position.y >= cut, bAbove = b.position.y >= cut;
            if (aAbove) kept[n++] = a;
            if (aAbove != bAbove) {
                kept[n] = Crossing(a, b, a.position.y - cut, b.position.y - cut);
                kept[n++].position.y = cut;
            }
        }
        for (int k = 1; k + 1 < n; ++k) {
            const Vertex piece[3] = {kept[0], kept[k], kept[k + 1]};
            AddAboveFloors(piece, out);
        }
        return;
    }
    out.insert(out.end(), corner, corner + 3);
}

// The cells under the rest that a cover reaches are worked out again.
void StillScenery::TouchUnderlay(const Cover& cover) {
    for (const auto& [cellKey, cell] : cells_)
        if (IsUnderlay(cellKey) && Overlap(cell.lo, cell.hi, cover.allLo, cover.allHi)) dirty_.push_back(cellKey);
}

bool StillScenery::Covered(Vec3 p) const {
    for (const auto& [key, c] : covers_) {
        if (!Overlap(p, p, c.allLo, c.allHi)) continue;
        for (std::size_t i = 0; i + 1 < c.line.size(); ++i) {
            if (!Overlap(p, p, c.lo[i], c.hi[i])) continue;
            const Vec3 a = c.line[i], b = c.line[i + 1];
            const eng::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
            const float t = std::clamp(glm::dot(ap, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.f, 1.f);
            const eng::Vec2 off = ap - ab * t;
            // Looking along the line, +X is to the right.
            const bool right = off.x * ab.y - off.y * ab.x > 0.f;
            if (glm::length(off) > (right ? c.width[i].y : c.width[i].x) - kCoverMargin) continue;
            const float above = a.y + (b.y - a.y) * t - p.y;
            if (above >= 0.f && above <= kCoverDepth) return true;
        }
    }
    return false;
}

// Appends the parts of a triangle no cover hides: a small one whose corners, edge middles and middle are all
// covered is left out; one that a cover's edge may cross is split in four, down to kSplitSize. Colours are
// interpolated as the rasteriser would, so what stays looks the same.
void StillScenery::AddUncovered(const Vertex* corner, int depth, std::vector<Vertex>& out) const {
    const Vec3 lo = glm::min(glm::min(corner[0].position, corner[1].position), corner[2].position);
    const Vec3 hi = glm::max(glm::max(corner[0].position, corner[1].position), corner[2].position);
    bool near = false;
    for (const auto& [key, c] : covers_) {
        if (!Overlap(lo, hi, c.allLo, c.allHi)) continue;
        for (std::size_t i = 0; i + 1 < c.line.size() && !near; ++i) near = Overlap(lo, hi, c.lo[i], c.hi[i]);
        if (near) break;
    }
    if (!near) {
        out.insert(out.end(), corner, corner + 3);
        return;
    }
    const auto mid = [](const Vertex& a, const Vertex& b) {
        return Vertex{(a.position + b.position) * 0.5f, (a.colour + b.colour) * 0.5f};
    };
    const Vertex m01 = mid(corner[0], corner[1]), m12 = mid(corner[1], corner[2]), m20 = mid(corner[2], corner[0]);
    const float size = std::max(hi.x - lo.x, hi.z - lo.z);
    if (size <= kDropSize) {
        const Vec3 middle = (corner[0].position + corner[1].position + corner[2].position) / 3.f;
        bool all = Covered(middle);
        for (const Vertex* v : {&corner[0], &corner[1], &corner[2], &m01, &m12, &m20}) all = all && Covered(v->position);
        if (all) return;
    }
    if (size <= kSplitSize || depth >= 8) {
        out.insert(out.end(), corner, corner + 3);
        return;
    }
    const Vertex parts[4][3] = {{corner[0], m01, m20}, {m01, corner[1], m12}, {m20, m12, corner[2]}, {m01, m12, m20}};
    for (const auto& part : parts) AddUncovered(part, depth + 1, out);
}

void StillScenery::Rebuild(CellKey key, Cell& cell) {
    const bool cut = IsUnderlay(key) && !covers_.empty();
    const bool floored = !IsUnderlay(key) && !floors_.empty();
    // What lies under the rest without coarser builds of its own (a field's grass) is cut only in the full copy: its
    // pieces cost more triangles than the pixels under a road they spare once they are small on screen, so the
    // coarser copy, drawn from afar, is whole and the depth test hides it where it is covered. Each of its triangles
    // is a run anchored at its middle, so a chunk drawn cut and its neighbour drawn whole hold the same ground.
    int copies = cut ? 2 : 1;
    for (const eng::MeshRenderer* member : cell.members) copies = std::max(copies, tracked_.at(member).copies);
    cell.copies.assign(static_cast<std::size_t>(copies), {});
    for (int c = 0; c < copies; ++c) {
        Copy& out = cell.copies[static_cast<std::size_t>(c)];
        for (const eng::MeshRenderer* member : cell.members) {
            const Tracked& t = tracked_.at(member);
            // A member with fewer builds than the cell's copies is the same in the coarser ones as in its coarsest.
            const auto& piece = t.pieces.at(key)[static_cast<std::size_t>(std::min(c, t.copies - 1))];
            const std::size_t first = out.vertices.size();
            if (cut && t.copies == 1) {
                for (std::size_t i = 0; i + 2 < piece.size(); i += 3) {
                    const auto at = static_cast<uint32_t>(out.vertices.size());
                    if (c == 0) AddUncovered(&piece[i], 0, out.vertices);
                    else out.vertices.insert(out.vertices.end(), &piece[i], &piece[i] + 3);
                    const Vec3 middle = (piece[i].position + piece[i + 1].position + piece[i + 2].position) / 3.f;
                    out.runs.push_back({at, static_cast<uint32_t>(out.vertices.size()) - at, middle, kSplitSize});
                }
                continue;
            }
            if (cut) {
                for (std::size_t i = 0; i + 2 < piece.size(); i += 3) AddUncovered(&piece[i], 0, out.vertices);
            } else if (floored) {
                for (std::size_t i = 0; i + 2 < piece.size(); i += 3) AddAboveFloors(&piece[i], out.vertices);
            } else {
                out.vertices.insert(out.vertices.end(), piece.begin(), piece.end());
            }
            if (t.copies > 1)
                out.runs.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(out.vertices.size() - first), t.anchor,
                                    t.radius});
        }
    }
    // The bounds of everything in it before any cut, so a cover that comes or goes later finds the cell.
    cell.lo = Vec3(1e30f);
    cell.hi = Vec3(-1e30f);
    for (const eng::MeshRenderer* member : cell.members)
        for (const auto& copy : tracked_.at(member).pieces.at(key))
            for (const Vertex& v : copy) {
                cell.lo = glm::min(cell.lo, v.position);
                cell.hi = glm::max(cell.hi, v.position);
            }
}

}  // namespace render
