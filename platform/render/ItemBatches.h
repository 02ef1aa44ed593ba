#pragma once
// Models drawn many at a time. Each model lives on the GPU as one mesh, its parts told apart by an index in every
// vertex; each frame the instances of a model in one group (a pass's share of the frame) are drawn with one
// instanced call, their part matrices and looks read from a Batch block. All the frame's Batch blocks go up in one
// buffer, once, before the first draw.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/ItemMesh.h"
#include "platform/render/ScenePrograms.h"

namespace render {

struct LoadedModel;

// A model's mesh on the GPU: every part in one vertex buffer.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indices = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    int parts = 0;
    bool flatFaces = false;
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
};

// The model's mesh, uploaded the first time it is asked for.
const GpuMesh& MeshOf(const LoadedModel& model);

// The share of a frame a group of instances belongs to; each is drawn by its own pass.
enum class ItemGroup : uint8_t { Opaque, SeeThrough, Shadow, Glow };

struct BatchCounts {
    int draws = 0;
    long triangles = 0;
};

class ItemBatches {
public:
    ItemBatches() = default;
    ~ItemBatches();
    ItemBatches(const ItemBatches&) = delete;
    ItemBatches& operator=(const ItemBatches&) = delete;

    void Init();
    // Starts a frame's instances.
    void Begin();
    // One instance of a model in a group: a matrix for each of its parts, its tint and look (glow, alpha, fogged,
    // lit). Instances keep the order they were added in.
    void Add(ItemGroup group, const LoadedModel& model, std::span<const eng::Mat4> parts, eng::Vec4 tint, eng::Vec4 look);
    // Sends the frame's instances to the GPU; call once, after the last Add.
    void Upload();
    // Draws a group with the pass's state set: a model at a time, in the order each model's first instance came,
    // by the program of the pass that suits the model's mesh (leaving one of them bound).
    BatchCounts Draw(ItemGroup group, ItemPrograms programs) const;

private:
    struct Instance {
        eng::Vec4 tint, look;
        std::size_t firstMatrix;
    };
    struct Group {
        ItemGroup group;
        const LoadedModel* model;
        std::vector<Instance> instances;
    };
    struct Call {
        ItemGroup group;
        const GpuMesh* mesh;
        GLsizei instances;
        long triangles;
        GLintptr offset;
    };

    std::vector<Group> groups_;
    std::size_t used_ = 0;  // groups in use this frame (the rest keep their room for the next)
    std::vector<eng::Mat4> matrices_;
    std::vector<Call> calls_;
    std::vector<uint8_t> staging_;
    GLuint buffer_ = 0;
    GLsizeiptr stride_ = 0;
};

}  // namespace render
