#pragma once
// The procedural meshes a scene can name in MeshRenderer::mesh, and what MeshRenderer::size means for each.
// Units are metres; a model stands on its origin, faces +Z, its right is +X and up +Y. A size left at the
// component's default (1, 1, 1) means "the defaults below"; otherwise each field is as listed (0 in a field
// also takes that field's default). The object's transform scales the whole model on top of that.
//
//   name        size (x, y, z)                         what it is
//   "bike"      unused                                 bicycle; frame takes the tint; wheels and crank turn
//   "rider"     unused                                 cyclist seated on a "bike" at the same origin; jersey and
//                                                      shorts take the tint; legs follow the pedals; posed by
//                                                      the Animator flags (lean, tricks, disappointment)
//   "cyclist"   unused                                 "bike" and "rider" in one object, both tinted
//   "coin"      (radius 0.5, thickness 0.12, -)        gold disc facing +Z; default gold unless tinted
//   "tree"      (crown radius 1.6, height 6, variant)  low-poly tree; variant 0 conifer, 1 broadleaf, 2 birch
//   "stand"     (width 20, depth 6, height 5)          grandstand with seats, roof and a coloured crowd
//   "gate"      (width 12, height 5.5, -)              start gate: two pillars and a striped beam
//   "banner"    (width 12, height 5, -)                finish banner: two posts and a chequered strip
//   "boostpad"  (width 3, -, length 4)                 glowing pad with chevrons pointing +Z
//   "boostfx"   (radius 1.5, height 2.5, -)            boost effect: glowing rays that spin and pulse
//   "ground"    (width 1200, variant, length 1200)     grass field at y = 0, its tones wandering, with patches
//                                                      and paths; variant 0 a park, 1 hill country
//   "sky"       (radius 460, hill height 60, variant)  three rings of distant hills round the origin, fogged by
//                                                      their distance; variant 0 rolling country, 1 mountains
//   "turntable" (radius 2, height 0.3, -)              showcase disc for the shop models
//   "floodlight" (height 22, -, -)                     stadium mast with a bank of glowing lamps facing +Z
//   "hoarding"  (width 8, height 1.2, -)               advertising board on legs; the board takes the tint
//   "windmill"  (height 14, -, -)                      white tower, red cap, four still sails facing +Z
//   "rock"      (radius 1.5, height 1.4, variant)      lumpy boulder; takes the tint
//   "haybale"   (radius 0.8, length 1.2, -)            round straw bale lying along X
//   "lawn"      (width 60, stripe 6, length 100)       mown stripes across its length, just above the ground
//   "flag"      (height 4, flag width 1.6, -)          pole with a flag; the flag takes the tint
//   "track"     (road width 8, barrier height 0.8,     road along the eng::SplinePath on the same object:
//                verge width 3)                        level road with kerbs, verges banked up on the
//                                                      outside of bends, barriers on both sides and a
//                                                      chequered line at the path's start
//   "cube" "sphere" "cylinder" "cone" "plane"          primitives of `size` (plane: x by z, facing +Y)
//
// Colour: the parts that take a tint are neutral, and the material colours them (Materials.h). A renderer whose
// material is empty or "Default" gets the model's own: "ground" and "lawn" Grass, "tree" Leaves, "coin" Gold,
// "boostpad" Glow, "flag" RiderRed, "hoarding" RiderBlue, "rock" Concrete, white for the rest. The road of "track", the effect "boostfx" and "sky" keep their own
// colours whatever the material; the ground's paths keep theirs, its grass and patches take the material's.
// An unknown name draws a magenta cube and is reported once on standard error.
//
// A row also says what its model needs of the renderer beyond its geometry (ModelNeeds): "bike" and "cyclist"
// pedal and cast a blob shadow, "rider" pedals, "track" is built along its path; all three riders' models fade out
// right under the camera. The renderer goes by these
// marks alone, never by a name.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/MeshData.h"

namespace eng {
class Path;
}

namespace render {

// Which part of a model the procedural animation moves.
enum class PartRole : uint8_t {
    Body,        // fixed to the model
    RearWheel,   // turns about its pivot's X axis with the pedals
    FrontWheel,
    Crank,       // turns with the pedal phase
    Torso,       // leans forward with a disappointment
    Head,
    ThighLeft,   // solved so the foot stays on the pedal
    ThighRight,
    ShinLeft,
    ShinRight,
    Spin,        // spins about +Y with time (effects)
};

struct ModelPart {
    PartRole role = PartRole::Body;
    eng::Vec3 pivot{0.f};  // the part's mesh is built round this point at the origin
    MeshData mesh;
    float glow = 0.f;  // 1: drawn at full colour whatever the light (emissive)
    // Lies under the rest of the scene (a field): merged, it is drawn after the other still scenery, so whatever
    // lies on it spares its pixels instead of being drawn over them.
    bool underlay = false;
    // Lies behind the model's nearest ring of hills (SkyCover) from a camera inside that ring and below its lowest
    // ridge: left out while the camera is there.
    bool behindRing = false;
    // Only ever seen from afar (distant hills): merged into the wider cells, however small its triangles.
    bool distant = false;
};

// What a model asks of the renderer, marked on its catalogue row.
struct ModelNeeds {
    bool pedals = false;      // wheels, crank and legs turn with a pedal phase: the nearest pedalling clip at or
                              // above the renderer, else the distance its object rode; posed by the nearest Animator
    bool blobShadow = false;  // a soft dark disc on the ground under it
    bool alongPath = false;   // built along the eng::SplinePath on the same object (BuildTrack), in the path's space
    bool fadesNearCamera = false;  // fades out as it comes right up to the camera (NearCameraFade)
};

// What a model hides of the sky from a camera, in the model's own space: a flat field at y = 0, `fieldHalf` about
// its origin along X and Z, hides what lies below the horizon beyond it; a ring of hills round its origin hides the
// sky below its lowest ridge from inside its nearest foot.
struct SkyCover {
    eng::Vec2 fieldHalf{0.f};  // > 0: the field
    float ringInner = 0.f;     // > 0: the ring; the nearest its foot comes to the origin
    float ringReach = 0.f;     // the farthest its ridge goes from the origin
    float ringRidge = 0.f;     // the lowest its ridge comes
    float ringFoot = 0.f;      // the height of its foot
};

// A strip along a line that covers whatever lies just under it (a road's surface, kerbs and level verges, in the
// model's space), `width` (left, right) metres either side at each point of the line, looking along it: what lies
// under the rest (ModelPart::underlay) is not drawn there.
struct GroundCover {
    std::vector<eng::Vec3> line;
    std::vector<eng::Vec2> width;
};

struct Model {
    std::vector<ModelPart> parts;
    SkyCover skyCover;
    GroundCover groundCover;
    ModelNeeds needs;
    bool lit = true;
    bool fogged = true;
    bool glowing = false;  // drawn additively, without depth writes
    bool legs = false;     // has legs, which the pose swings beyond the resting bounds
    std::string_view defaultMaterial;  // used when the renderer names none or "Default"
};

// The geometry of a bike and its rider, shared by the meshes and the pose solver.
struct BikeGeometry {
    static constexpr float kWheelRadius = 0.34f;
    static constexpr float kRearAxleZ = -0.52f;
    static constexpr float kFrontAxleZ = 0.52f;
    static constexpr eng::Vec3 kBottomBracket{0.f, 0.30f, -0.04f};
    static constexpr float kCrankLength = 0.17f;
    static constexpr float kPedalSide = 0.12f;  // pedals sit this far either side
    static constexpr eng::Vec3 kHip{0.f, 0.98f, -0.26f};
    static constexpr float kThigh = 0.44f;
    static constexpr float kShin = 0.46f;
    static constexpr float kHipSide = 0.11f;
};

// Builds the model of a name, or returns false for a name that is not in the catalogue or that is built along a
// path (BuildTrack). `detail` below 1 builds its round parts coarser (MeshBuilder::Detail), for seeing it from afar:
// the parts, their roles and pivots stay the same.
bool BuildModel(std::string_view name, eng::Vec3 size, Model& out, float detail = 1.f);
// The road of "track" along a path.
void BuildTrack(const eng::Path& path, eng::Vec3 size, Model& out);
// What a name's model needs (nothing, for a name that is not in the catalogue).
ModelNeeds NeedsOf(std::string_view name);
// The names BuildModel knows (for tests and the window's --help text).
std::vector<std::string_view> ModelNames();

}  // namespace render
