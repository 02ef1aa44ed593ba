#pragma once
// The 3D scene's GLSL ES 3.00 programs and the uniforms they share. Everything a frame's view decides (camera,
// light, fog, sky colours) sits in one uniform block, "Frame", written once a frame; what differs from item to item
// sits in the "Batch" block (ItemBatches.h) or in the vertices themselves (Scenery.h).
//   items    models drawn many at a time: each vertex finds its part's matrix and its instance's look in Batch,
//            and is lit and fogged per vertex (faces are flat, so per vertex is the same light as per pixel);
//            `blended` is the same with each instance's alpha, for what is drawn over the opaque picture
//   scenery  still geometry already lit and placed in the world: only fogged here
#include "platform/engine/Math.h"
#include "platform/render/Gl.h"

namespace render {

struct SceneView;

// The Frame block as std140 lays it out.
struct FrameBlock {
    eng::Mat4 viewProj;
    eng::Mat4 skyViewProj;  // directions to the far plane (the camera's turn and lens, not its place)
    eng::Vec4 cameraPos;
    eng::Vec4 fogColor;
    eng::Vec4 fogRange;  // x start, y end (metres from the camera)
    eng::Vec4 sunDir;
    eng::Vec4 sunColor;
    eng::Vec4 skyAmbient;
    eng::Vec4 groundAmbient;
    eng::Vec4 zenith;
    eng::Vec4 groundHaze;
};

// Room in one Batch block: instances of a model, and part matrices of all of them together.
constexpr int kBatchInstances = 64;
constexpr int kBatchMatrices = 128;
// The Batch block as std140 lays it out.
struct BatchBlock {
    eng::Vec4 parts;                       // x: parts per instance
    eng::Vec4 looks[2 * kBatchInstances];  // per instance: tint; (glow, alpha, fogged, lit)
    eng::Mat4 matrices[kBatchMatrices];    // per instance, its parts in order: world x the part's pose
};

struct ItemPrograms {
    GLuint smooth = 0, byFace = 0;
};

class ScenePrograms {
public:
    ScenePrograms() = default;
    ~ScenePrograms();
    ScenePrograms(const ScenePrograms&) = delete;
    ScenePrograms& operator=(const ScenePrograms&) = delete;

    // Compiles the programs (throws std::runtime_error with the compiler's log) and makes the Frame buffer.
    void Init();
    // Writes the Frame block for a view.
    void SetFrame(const SceneView& view);

    // The programs of models, opaque and blended: colours across faces, or each face's from its last corner
    // (ItemMesh::flatFaces).
    ItemPrograms items() const { return {items_[0], items_[1]}; }
    ItemPrograms blended() const { return {blended_[0], blended_[1]}; }
    GLuint scenery() const { return scenery_; }
    // Uniform buffer binding points.
    static constexpr GLuint kFrameBinding = 0;
    static constexpr GLuint kBatchBinding = 1;

private:
    GLuint items_[2] = {}, blended_[2] = {}, scenery_ = 0, frame_ = 0;
};

// A program of the scene: the bodies get the version line, and the Frame block (and, in the vertex shader, a
// FogAt(world) function) ahead of them, after `defines`. Throws std::runtime_error with the compiler's log.
GLuint BuildSceneProgram(const char* vertexBody, const char* fragmentBody, bool fragmentReadsFrame, const char* what,
                         const char* defines = "");

}  // namespace render
