#pragma once
// The sky behind everything: a gradient from the horizon's colour (the fog's) up to the zenith's, darkening a
// little below the horizon, and the sun with its halo. Drawn after the opaque scene at the far plane, so only
// pixels that nothing covers take it. The gradient depends on the height above the horizon alone, so it is worked
// out at the vertices of a dome of rings, close together near the horizon, and the pixels only fill in between;
// the sun's disc is too sharp for that and gets a small patch of its own, shaded pixel by pixel. Under the dome's
// lowest ring the gradient has reached its last colour, which the screen is cleared to (ClearColour).
// Clouds come last: soft puffs, each a fan whose middle is opaque and whose rim is clear, so their edges are
// blended per vertex and a pixel of cloud costs no more than one of dome; their undersides take the horizon's
// colour, so they sit in whatever sky the camera shows. The dome's bands below what the scenery hides all round
// (SkyHiddenBelow in DrawList.h) are left out: their pixels would only fail the depth test.
#include "platform/engine/Math.h"
#include "platform/render/Gl.h"

namespace render {

struct SceneView;

class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Builds the programs (throws std::runtime_error with the compiler's log) and the dome.
    void Init();
    // What the screen is cleared to before a view with a sky.
    static eng::Vec3 ClearColour(const SceneView& view);
    // Draws the sky with the Frame block written, the depth test on and depth writes off, leaving out the dome's
    // bands wholly below `hiddenBelow` (radians above the horizon).
    void Draw(float hiddenBelow = -1.5707964f);
    // Triangles the last Draw sent.
    long triangles() const;

private:
    void InitClouds();

    GLuint dome_ = 0, sun_ = 0, clouds_ = 0;
    GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, sunVao_ = 0, sunVbo_ = 0, cloudVao_ = 0, cloudVbo_ = 0;
    GLsizei domeIndices_ = 0, cloudVertices_ = 0, domeFirst_ = 0;
};

}  // namespace render
