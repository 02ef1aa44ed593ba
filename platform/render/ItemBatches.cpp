/*
 * Gathers a frame's items by group and model and draws them with instanced calls, all fed from one
 * uniform buffer. Init comes once, before the first Upload; then a frame runs Begin, Add for its
 * items, Upload, and Draw for the groups wanted. Add only records matrices and looks, Upload packs
 * them into blocks and lists the calls in calls_, and Draw walks that list. Added models have to
 * stay at their address until drawn, since groups and calls hold pointers.
 */
#include "platform/render/ItemBatches.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/render/ModelLibrary.h"

namespace render {

namespace {

// Instances one call can hold: a block has room for a fixed number of instances and of matrices,
// and the one that runs out first decides. With room for 64 and 256, say, a model of 8 parts gets
// 32.
int PerCall(int parts) { return std::min(kBatchInstances, kBatchMatrices / std::max(parts, 1)); }

}  // namespace

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

// Builds the GPU copy on first use and keeps it in the model, so later calls only look it up. The
// first use needs a current GL context.
const GpuMesh& MeshOf(const LoadedModel& model) {
    if (model.gpu) return *model.gpu;
    auto g = std::make_shared<GpuMesh>();
    const ItemMesh mesh = BuildItemMesh(model.model);
    const std::vector<ItemVertex>& vertices = mesh.vertices;
    const std::vector<uint32_t>& indices = mesh.indices;
    g->parts = static_cast<int>(model.model.parts.size());
    g->indices = static_cast<GLsizei>(indices.size());
    g->flatFaces = mesh.flatFaces;
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ibo);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ItemVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound by now; unbinding it at the end
    // keeps later index buffers out of it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    // Two bytes an index where they reach every vertex: half the bytes to read, and fewer instructions in a software
    // rasteriser for every draw and instance.
    if (vertices.size() <= 65536u) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        g->indexType = GL_UNSIGNED_SHORT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)), narrow.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    const auto stride = static_cast<GLsizei>(sizeof(ItemVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ItemVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ItemVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ItemVertex, rgba)));
    glEnableVertexAttribArray(3);
    // Numbers as they are (not normalised): the index must stay whole.
    glVertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(ItemVertex, part)));
    glBindVertexArray(0);
    model.gpu = std::move(g);
    return *model.gpu;
}

ItemBatches::~ItemBatches() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void ItemBatches::Init() {
    glGenBuffers(1, &buffer_);
    GLint align = 16;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    align = std::max(align, 16);
    // Block offsets in a uniform buffer must be multiples of the driver's alignment, so the size
    // is rounded up: 4100 bytes at 256 take 17 * 256 = 4352.
    stride_ = (static_cast<GLsizeiptr>(sizeof(BatchBlock)) + align - 1) / align * align;
}

void ItemBatches::Begin() {
    // Emptied and not destroyed, so the groups' storage is reused next frame.
    for (std::size_t i = 0; i < used_; ++i) groups_[i].instances.clear();
    used_ = 0;
    matrices_.clear();
    calls_.clear();
}

void ItemBatches::Add(ItemGroup group, const LoadedModel& model, std::span<const eng::Mat4> parts, eng::Vec4 tint,
                      eng::Vec4 look) {
    // An item has to fit in one block whole, as its matrices are never split between calls. The
    // span must be as long as the model's part list, since Upload copies that many.
    if (parts.empty() || parts.size() > static_cast<std::size_t>(kBatchMatrices)) return;
    Group* g = nullptr;
    for (std::size_t i = 0; i < used_ && !g; ++i)
        if (groups_[i].group == group && groups_[i].model == &model) g = &groups_[i];
    if (!g) {
        if (used_ == groups_.size()) groups_.emplace_back();
        g = &groups_[used_++];
        g->group = group;
        g->model = &model;
    }
    // Holds an index and not a pointer, as matrices_ may move when it grows.
    g->instances.push_back({tint, look, matrices_.size()});
    matrices_.insert(matrices_.end(), parts.begin(), parts.end());
}

void ItemBatches::Upload() {
    std::size_t blocks = 0;
    for (std::size_t i = 0; i < used_; ++i) {
        const int per = PerCall(static_cast<int>(groups_[i].model->model.parts.size()));
        // Rounded up: 70 instances at 32 a call need 3 blocks.
        blocks += (groups_[i].instances.size() + static_cast<std::size_t>(per) - 1) / static_cast<std::size_t>(per);
    }
    if (blocks == 0) return;
    staging_.resize(blocks * static_cast<std::size_t>(stride_));
    for (std::size_t i = 0; i < used_; ++i) {
        const Group& g = groups_[i];
        const GpuMesh& mesh = MeshOf(*g.model);
        const int parts = static_cast<int>(g.model->model.parts.size());
        const auto per = static_cast<std::size_t>(PerCall(parts));
        for (std::size_t first = 0; first < g.instances.size(); first += per) {
            const std::size_t n = std::min(per, g.instances.size() - first);
            const auto offset = static_cast<GLintptr>(calls_.size()) * stride_;
            auto* block = reinterpret_cast<BatchBlock*>(staging_.data() + offset);
            block->parts = eng::Vec4(static_cast<float>(parts), 0.f, 0.f, 0.f);
            for (std::size_t k = 0; k < n; ++k) {
                const Instance& in = g.instances[first + k];
                block->looks[2 * k] = in.tint;
                block->looks[2 * k + 1] = in.look;
                // Matrices of instance k start at k * parts: with 3 parts, instance 2 fills 6 to
                // 8.
                std::memcpy(&block->matrices[k * static_cast<std::size_t>(parts)], &matrices_[in.firstMatrix],
                            sizeof(eng::Mat4) * static_cast<std::size_t>(parts));
            }
            calls_.push_back({g.group, &mesh, static_cast<GLsizei>(n),
                              static_cast<long>(g.model->triangles) * static_cast<long>(n), offset});
        }
    }
    glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
    // A fresh store each time, so the driver need not wait for draws still reading the last one.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(), GL_STREAM_DRAW);
}

BatchCounts ItemBatches::Draw(ItemGroup group, ItemPrograms programs) const {
    BatchCounts counts;
    GLuint bound = 0;
    for (const Call& c : calls_) {
        if (c.group != group) continue;
        // Switches program only when it differs from the one last set here; bound starts at 0,
        // which is no built program, so the first call sets one.
        if (const GLuint p = c.mesh->flatFaces ? programs.byFace : programs.smooth; p != bound) {
            glUseProgram(p);
            bound = p;
        }
        glBindBufferRange(GL_UNIFORM_BUFFER, ScenePrograms::kBatchBinding, buffer_, c.offset,
                          static_cast<GLsizeiptr>(sizeof(BatchBlock)));
        glBindVertexArray(c.mesh->vao);
        glDrawElementsInstanced(GL_TRIANGLES, c.mesh->indices, c.mesh->indexType, nullptr, c.instances);
        ++counts.draws;
        counts.triangles += c.triangles;
    }
    return counts;
}

}  // namespace render
