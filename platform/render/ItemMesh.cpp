#include "platform/render/ItemMesh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/render/MeshCatalogue.h"

namespace render {

namespace {

bool SameLook(const ItemVertex& a, const ItemVertex& b) {
    return a.normal == b.normal && std::memcmp(a.rgba, b.rgba, sizeof a.rgba) == 0 && a.part[0] == b.part[0] &&
           a.part[1] == b.part[1];
}

bool FacesHaveOneLook(const std::vector<ItemVertex>& all, const std::vector<uint32_t>& corners) {
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
        if (!SameLook(all[corners[t]], all[corners[t + 1]]) || !SameLook(all[corners[t]], all[corners[t + 2]]))
            return false;
    return true;
}

uint32_t HashOf(const ItemVertex& v) {
    static_assert(sizeof(ItemVertex) % sizeof(uint32_t) == 0);
    uint32_t words[sizeof(ItemVertex) / sizeof(uint32_t)];
    std::memcpy(words, &v, sizeof words);
    uint32_t h = 2166136261u;
    for (uint32_t w : words) h = (h ^ w) * 16777619u;
    return h ^ (h >> 15);
}

// Corners equal to the byte share one vertex, numbered in the order of their first corner; an open-addressed table
// at most half full finds them without a heap node each.
void ShareSameVertices(const std::vector<ItemVertex>& all, const std::vector<uint32_t>& corners, ItemMesh& out) {
    constexpr uint32_t kFree = UINT32_MAX;
    std::size_t size = 16;
    while (size < corners.size() * 2) size *= 2;
    std::vector<uint32_t> table(size, kFree);
    const std::size_t mask = size - 1;
    for (uint32_t k : corners) {
        const ItemVertex& v = all[k];
        std::size_t slot = HashOf(v) & mask;
        while (table[slot] != kFree && std::memcmp(&out.vertices[table[slot]], &v, sizeof v) != 0) slot = (slot + 1) & mask;
        if (table[slot] == kFree) {
            table[slot] = static_cast<uint32_t>(out.vertices.size());
            out.vertices.push_back(v);
        }
        out.indices.push_back(table[slot]);
    }
}

// Each face ends on a vertex with its own look: one that a face of the same look ends on already, else one that no
// face ends on yet (taking this face's look), else a new one. Its other two corners take whichever vertex lies at
// their place in their part. Turning a face's corners round keeps its winding.
void ShareCornersByFace(const std::vector<ItemVertex>& all, const std::vector<uint32_t>& corners, ItemMesh& out) {
    struct Place {
        eng::Vec3 position;
        uint8_t part;
        bool operator==(const Place&) const = default;
    };
    struct PlaceHash {
        std::size_t operator()(const Place& p) const {
            // Adding zero makes -0 +0, which compare equal.
            const eng::Vec3 q = p.position + eng::Vec3(0.f);
            uint32_t b[3];
            std::memcpy(b, &q, sizeof b);
            return (b[0] * 73856093u) ^ (b[1] * 19349663u) ^ (b[2] * 83492791u) ^ p.part;
        }
    };
    std::unordered_map<Place, std::vector<uint32_t>, PlaceHash> at;  // the vertices at each place
    std::vector<bool> ended;                                          // whether a face ends on the vertex
    auto placeOf = [&](uint32_t k) { return Place{all[k].position, all[k].part[0]}; };
    auto make = [&](uint32_t k) {
        const auto v = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(all[k]);
        ended.push_back(false);
        at[placeOf(k)].push_back(v);
        return v;
    };
    // The vertex at a corner's place this face can end on, taking its look if none had it.
    auto endOn = [&](uint32_t k, bool free) -> int64_t {
        auto found = at.find(placeOf(k));
        if (found == at.end()) return -1;
        for (uint32_t v : found->second)
            if (free ? !ended[v] : ended[v] && SameLook(out.vertices[v], all[k])) {
                out.vertices[v] = all[k];
                return v;
            }
        return -1;
    };
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const uint32_t c[3] = {corners[t], corners[t + 1], corners[t + 2]};
        int last = -1;
        int64_t own = -1;
        for (bool free : {false, true})
            for (int k = 0; k < 3 && own < 0; ++k)
                if ((own = endOn(c[k], free)) >= 0) last = k;
        if (own < 0) {
            last = 0;
            own = make(c[0]);
        }
        ended[static_cast<std::size_t>(own)] = true;
        for (int k = 1; k <= 2; ++k) {
            const uint32_t corner = c[(last + k) % 3];
            auto found = at.find(placeOf(corner));
            out.indices.push_back(found != at.end() ? found->second.front() : make(corner));
        }
        out.indices.push_back(static_cast<uint32_t>(own));
    }
}

}  // namespace

ItemMesh BuildItemMesh(const Model& model) {
    std::vector<ItemVertex> all;
    std::vector<uint32_t> corners;
    const auto& parts = model.parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto base = static_cast<uint32_t>(all.size());
        for (const Vertex& v : parts[i].mesh.vertices)
            all.push_back({v.position, v.normal, {v.rgba[0], v.rgba[1], v.rgba[2], v.rgba[3]},
                           {static_cast<uint8_t>(i), static_cast<uint8_t>(std::clamp(parts[i].glow, 0.f, 1.f) * 255.f + 0.5f)},
                           {0, 0}});
        for (uint32_t k : parts[i].mesh.indices) corners.push_back(base + k);
    }
    ItemMesh mesh;
    mesh.flatFaces = FacesHaveOneLook(all, corners);
    if (mesh.flatFaces) ShareCornersByFace(all, corners, mesh);
    else ShareSameVertices(all, corners, mesh);
    return mesh;
}

}  // namespace render
