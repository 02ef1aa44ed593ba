/*
 * Assembles the scene's shader programs from shared pieces of GLSL and keeps the uniform buffer
 * that carries a frame's view to them. Init builds five programs from two vertex bodies and one
 * fragment body, with defines choosing flat or smooth colours and alpha or none. BuildSceneProgram
 * ties their blocks to fixed binding points, so one SetFrame call serves every program that reads
 * Frame. Init needs a current GL context and must come before SetFrame.
 */
#include "platform/render/ScenePrograms.h"

#include <string>

#include "platform/render/DrawList.h"

namespace render {

namespace {

// Both stages of a program must agree on the block's precision.
const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    highp mat4 uViewProj;
    highp mat4 uSkyViewProj;
    highp vec4 uCameraPos;
    highp vec4 uFogColor;
    highp vec4 uFogRange;
    highp vec4 uSunDir;
    highp vec4 uSunColor;
    highp vec4 uSkyAmbient;
    highp vec4 uGroundAmbient;
    highp vec4 uZenith;
    highp vec4 uGroundHaze;
};
)";

// Linear from 0 at uFogRange.x to 1 at uFogRange.y: for a range of 50 to 150, a point 100 away
// gets 0.5. The two ends must differ, or this divides by zero.
const char* kFog = R"(
float FogAt(vec3 world) {
    return clamp((length(world - uCameraPos.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
}
)";

// Matrices lie instance by instance: with 3 parts each, part 1 of instance 2 reads matrix 2 * 3 +
// 1 = 7, and its tint and look are uLooks[4] and uLooks[5]. Instances times parts must therefore
// stay within BATCH_MATRICES, so 3-part models fit 42 to a batch. An unlit model gets a glow of 1,
// which leaves its base colour free of sun and ambient light. Ambient blends from ground to sky as
// the normal turns from down to up.
const char* kItemsVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aPart;  // the part's index in its model, the part's own glow (0..255)
layout(std140) uniform Batch {
    vec4 uParts;
    vec4 uLooks[2 * BATCH_INSTANCES];
    mat4 uMatrices[BATCH_MATRICES];
};
// A model whose every face is one colour takes it from the face's last corner (flat), so its faces' other corners
// can be shared: fewer vertices to shade, and nothing to interpolate.
#ifdef BLENDED
FACE out vec4 vColor;
#else
FACE out vec3 vColor;  // one interpolated value fewer than with alpha: a software rasteriser notices
#endif
void main() {
    mat4 model = uMatrices[gl_InstanceID * int(uParts.x) + int(aPart.x)];
    vec4 tint = uLooks[2 * gl_InstanceID];
    vec4 look = uLooks[2 * gl_InstanceID + 1];
    vec4 w = model * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(model) * aNormal);
    // The vertex alpha says how much of the tint a part takes (a jersey all, a tyre none).
    vec3 base = aColor.rgb * mix(vec3(1.0), tint.rgb, aColor.a);
    float glow = look.w > 0.5 ? max(look.x, aPart.y / 255.0) : 1.0;
    float sun = max(dot(n, uSunDir.xyz), 0.0);
    vec3 ambient = mix(uGroundAmbient.xyz, uSkyAmbient.xyz, n.y * 0.5 + 0.5);
    vec3 c = mix(base * (ambient + sun * uSunColor.xyz), base, glow);
    c = mix(c, uFogColor.xyz, FogAt(w.xyz) * look.z);
#ifdef BLENDED
    vColor = vec4(c, look.y);
#else
    vColor = c;
#endif
    gl_Position = uViewProj * w;
}
)";

// Positions are in world space already, so no Batch block is read. vColor is a smooth vec3 here,
// so this body has to be built with FACE empty and BLENDED unset.
const char* kSceneryVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;  // lit already; a: 1 fogged, 0 not
out vec3 vColor;
void main() {
    vColor = mix(aColor.rgb, uFogColor.xyz, FogAt(aPos) * aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// FACE and BLENDED must be the same here as in the vertex stage, since vColor's type and
// interpolation have to match for the program to link.
const char* kColourFragment = R"(
#ifdef BLENDED
FACE in vec4 vColor;
#else
FACE in vec3 vColor;
#endif
out vec4 fragColor;
void main() {
#ifdef BLENDED
    fragColor = vColor;
#else
    fragColor = vec4(vColor, 1.0);
#endif
}
)";

// The version line has to come first, and the Frame block before the fog function that reads it.
// Defines must end in a newline, as the next #define follows directly. The array sizes come from
// the C++ constants, which keeps the shader's Batch block in step with BatchBlock.
std::string VertexSource(const char* body, const char* defines) {
    return std::string("#version 300 es\n") + defines + "#define BATCH_INSTANCES " + std::to_string(kBatchInstances) +
           "\n#define BATCH_MATRICES " + std::to_string(kBatchMatrices) + "\n" + kFrameBlock + kFog + body;
}

// Software rasterisers compute mediump by converting to half floats and back, at every step: highp is faster.
std::string FragmentSource(const char* body, bool frame, const char* defines) {
    // GLSL ES gives fragment shaders no default float precision, so one is set here. FogAt isn't
    // added in this stage.
    return std::string("#version 300 es\nprecision highp float;\n") + defines + (frame ? kFrameBlock : "") + body;
}

eng::Vec4 V4(eng::Vec3 v, float w = 0.f) { return {v, w}; }

}  // namespace

GLuint BuildSceneProgram(const char* vertex, const char* fragment, bool fragmentReadsFrame, const char* what,
                         const char* defines) {
    const std::string vs = VertexSource(vertex, defines), fs = FragmentSource(fragment, fragmentReadsFrame, defines);
    const GLuint p = BuildProgram(vs.c_str(), fs.c_str(), what);
    // GLSL ES 3.00 can't state a block's binding in the shader, so it is set after linking. A
    // program without the block gives GL_INVALID_INDEX and is skipped, as scenery is for Batch.
    if (const GLuint frame = glGetUniformBlockIndex(p, "Frame"); frame != GL_INVALID_INDEX)
        glUniformBlockBinding(p, frame, ScenePrograms::kFrameBinding);
    if (const GLuint batch = glGetUniformBlockIndex(p, "Batch"); batch != GL_INVALID_INDEX)
        glUniformBlockBinding(p, batch, ScenePrograms::kBatchBinding);
    return p;
}

ScenePrograms::~ScenePrograms() {
    // Handles still 0 are skipped, so an object whose Init never ran makes no GL calls here. After
    // Init, the context must still be current.
    for (GLuint p : {items_[0], items_[1], blended_[0], blended_[1], scenery_})
        if (p) glDeleteProgram(p);
    if (frame_) glDeleteBuffers(1, &frame_);
}

void ScenePrograms::Init() {
    // Index 0 is smooth and 1 is by face, the order in which items() and blended() fill
    // ItemPrograms.
    items_[0] = BuildSceneProgram(kItemsVertex, kColourFragment, false, "scene items", "#define FACE\n");
    items_[1] = BuildSceneProgram(kItemsVertex, kColourFragment, false, "scene items by face", "#define FACE flat\n");
    blended_[0] = BuildSceneProgram(kItemsVertex, kColourFragment, false, "blended items",
                                    "#define BLENDED\n#define FACE\n");
    blended_[1] = BuildSceneProgram(kItemsVertex, kColourFragment, false, "blended items by face",
                                    "#define BLENDED\n#define FACE flat\n");
    scenery_ = BuildSceneProgram(kSceneryVertex, kColourFragment, false, "scenery", "#define FACE\n");
    glGenBuffers(1, &frame_);
    glBindBuffer(GL_UNIFORM_BUFFER, frame_);
    // Only reserves the storage; its contents are undefined until the first SetFrame.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frame_);
}

// FrameBlock is copied byte for byte, so its fields must keep the order of the GLSL block. With
// only mat4 and vec4 members std140 adds no padding: 2 * 64 + 9 * 16 = 272 bytes.
void ScenePrograms::SetFrame(const SceneView& v) {
    FrameBlock f;
    f.viewProj = v.viewProj;
    f.skyViewProj = v.skyViewProj;
    f.cameraPos = V4(v.position, 1.f);
    // Fog takes the horizon's colour, so far things fade into it.
    f.fogColor = V4(v.horizon);
    f.fogRange = eng::Vec4(light::kFogStart, v.fogEnd, 0.f, 0.f);
    f.sunDir = V4(light::kSunDir);
    f.sunColor = V4(light::kSunColor);
    f.skyAmbient = V4(light::kSkyAmbient);
    f.groundAmbient = V4(light::kGroundAmbient);
    f.zenith = V4(v.zenith);
    f.groundHaze = V4(v.groundHaze);
    glBindBuffer(GL_UNIFORM_BUFFER, frame_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof f, &f);
    // Bound again on each call, so the block is right even if the binding point was used for
    // another buffer in between.
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frame_);
}

}  // namespace render
