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
// The sky lies at infinity, so what a view sees of it depends on the camera's turn and lens alone (SkyFrustum):
// the dome goes by columns (its segments from the lowest band drawn up to the top), and only the columns, clouds
// and sun patch that may show are sent, each cloud keeping its place in the order they blend in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Gl.h"

namespace render {

struct SceneView;

// A view's four side planes in directions: a direction d shows only where dot(plane, d) >= 0 for all four (with
// .xyww the depth planes hold for every direction in front).
struct SkyFrustum {
    explicit SkyFrustum(const eng::Mat4& skyViewProj);
    // False only when every direction given lies outside one plane: then nothing spanned by them can show.
    bool MaySee(std::span<const eng::Vec3> dirs) const;
    // The same for every direction within the angle whose sine is `sinReach` of the unit `axis` (under 90 degrees).
    bool MaySee(eng::Vec3 axis, float sinReach) const;
    std::array<eng::Vec3, 4> planes;
    std::array<eng::Vec3, 4> corners;  // the directions through the picture's corners, spanning all it shows
};

// The sky's shapes as directions from the camera, built without GL.
struct SkyShapes {
    static constexpr int kSegments = 24;
    static constexpr std::size_t kBands = 23;  // between the rings; the top one a fan round the zenith
    struct CloudVertex {
        eng::Vec3 dir;
        float shade, alpha;
    };
    struct Cloud {
        int first = 0, count = 0;  // its vertices
        eng::Vec3 axis{0.f};       // round every vertex within the angle whose sine is `sinReach`
        float sinReach = 1.f;
    };
    // A run of the dome's columns, going round from `first` past the last to the first again.
    struct Columns {
        int first = 0, count = 0;
    };

    SkyShapes();
    // The lowest band left in when the dome's bands below `hiddenBelow` radians cannot show.
    static std::size_t LowestBand(float hiddenBelow);
    // The columns (from `band` up) that may show: all but the longest run round of those that cannot.
    Columns VisibleColumns(const SkyFrustum& view, std::size_t band) const;
    // Where a run of columns from `band` up lies in `domeIndices`: the first index and how many.
    std::pair<std::size_t, std::size_t> DomeRange(std::size_t band, Columns columns) const;

    std::vector<eng::Vec3> dome;  // ring by ring from the lowest, kSegments round each
    // For each lowest band, every column twice round (so any run of them lies in one piece), each column's
    // triangles from that band up; a triangle's corners as the bands ring by ring would give them.
    std::vector<uint16_t> domeIndices;
    std::array<std::size_t, kBands> bandStart{};  // where each lowest band's columns begin in domeIndices
    std::vector<CloudVertex> cloudVertices;
    std::vector<Cloud> clouds;  // in the order they blend
    std::array<eng::Vec3, 6> sunPatch{};
};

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
    // Draws what `skyViewProj` (the Frame block's, written) may see of the sky, the depth test on and depth writes
    // off, leaving out the dome's bands wholly below `hiddenBelow` (radians above the horizon).
    void Draw(const eng::Mat4& skyViewProj, float hiddenBelow = -1.5707964f);
    // Draw calls and triangles the last Draw sent.
    int draws() const { return draws_; }
    long triangles() const { return triangles_; }

private:
    void InitClouds();

    SkyShapes shapes_;
    GLuint dome_ = 0, sun_ = 0, clouds_ = 0;
    GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0, sunVao_ = 0, sunVbo_ = 0, cloudVao_ = 0, cloudVbo_ = 0;
    int draws_ = 0;
    long triangles_ = 0;
};

}  // namespace render
