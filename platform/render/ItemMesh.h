#pragma once
// A model's triangles as the items programs take them (ItemBatches.h), made once per model. No GL.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct Model;

struct ItemVertex {
    eng::Vec3 position;
    eng::Vec3 normal;
    uint8_t rgba[4];
    uint8_t part[2];  // index in the model; own glow, 0..255
    uint8_t unused[2];
};

// A model's mesh as the items programs take it: every part's triangles in one list, each vertex marked with its part.
struct ItemMesh {
    std::vector<ItemVertex> vertices;
    std::vector<uint32_t> indices;
    // Every face has one look (normal, colour, part) at its three corners: drawn by face (ItemPrograms::byFace), each
    // face's look at its last corner, its other corners shared with any face that has one there.
    bool flatFaces = false;
};
// Corners that are the same in every way are one vertex, shaded once however many triangles share it; a model whose
// faces each have one look shares its corners further (ItemMesh::flatFaces).
ItemMesh BuildItemMesh(const Model& model);

}  // namespace render
