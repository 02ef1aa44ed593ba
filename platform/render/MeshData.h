#pragma once
// CPU-side geometry of the procedural meshes: flat-shaded triangles with a colour per vertex.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct Vertex {
    eng::Vec3 position;
    eng::Vec3 normal;
    // rgb: base colour; a: how much the renderer's tint (material x MeshRenderer::color) applies (255 = fully).
    uint8_t rgba[4];
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    bool empty() const { return indices.empty(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

// Appends flat-shaded primitives to a MeshData. Triangles are wound counter-clockwise seen from the side their
// normal points to; every helper takes an outward hint so the winding never depends on the caller's order.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& out) : out_(out) {}

    // How finely round things are built while one is alive: rings, prisms and spheres take this share of the
    // segments asked for (1 in full; a model seen from afar is built at a lower one), and thin details are left out.
    class Detail {
    public:
        explicit Detail(float share) : keep_(share_) { share_ = share; }
        ~Detail() { share_ = keep_; }
        Detail(const Detail&) = delete;
        Detail& operator=(const Detail&) = delete;
        static float share() { return share_; }

    private:
        float keep_;
        static thread_local float share_;
    };

    // Colour of what is added next; `tint` 1 lets the material/renderer colour through, 0 keeps this colour.
    void SetColor(eng::Vec3 rgb, float tint = 0.f);
    // Placement of what is added next (model space of the mesh).
    void SetTransform(const eng::Mat4& m) { xf_ = m; }
    const eng::Mat4& transform() const { return xf_; }

    void Triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 outward);
    void Quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Vec3 outward);
    // A triangle whose corners have colours of their own (taking the tint as SetColor last said), so a colour
    // turns smoothly across it: skies, hills, the ground.
    void Shaded(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 ca, eng::Vec3 cb, eng::Vec3 cc, eng::Vec3 outward);
    // Faces of a box, by the axis they look along; a face lying against another part or inside one never shows,
    // and a software rasteriser shades it all the same.
    enum BoxFaces : unsigned {
        kNegX = 1u, kPosX = 2u, kNegY = 4u, kPosY = 8u, kNegZ = 16u, kPosZ = 32u,
        kAllFaces = 63u,
    };
    // An axis-aligned box (in the current transform) with its centre and full size, of the faces asked for.
    void Box(eng::Vec3 center, eng::Vec3 size, unsigned faces = kAllFaces);
    // A box stretched from p0 to p1 with a square cross-section of `thickness`.
    void Tube(eng::Vec3 p0, eng::Vec3 p1, float thickness);
    // Which ends of a prism are closed: one standing on the ground or inside another part never shows.
    enum Caps : unsigned { kNoCaps = 0u, kBottomCap = 1u, kTopCap = 2u, kBothCaps = 3u };
    // Prism around the +Y axis from y0 to y1: radius r0 at the bottom, r1 at the top (0 makes a cone).
    void Cylinder(eng::Vec3 base, float r0, float r1, float height, int sides, unsigned caps = kBothCaps);
    // A ring lying in the YZ plane (axis X), like a tyre; without its outer face where that lies inside another.
    void Ring(eng::Vec3 center, float radius, float tube, int segments, bool outerFace = true);
    void Sphere(eng::Vec3 center, float radius, int rings, int segments);

private:
    eng::Vec3 P(eng::Vec3 p) const { return eng::Vec3(xf_ * eng::Vec4(p, 1.f)); }
    eng::Vec3 D(eng::Vec3 d) const { return eng::Vec3(xf_ * eng::Vec4(d, 0.f)); }
    // `count` segments at the current detail, never below `least`.
    static int Segments(int count, int least);
    void Emit(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c);  // world-of-mesh points, already ordered
    void Emit(const eng::Vec3 (&p)[3], const eng::Vec3* colours);

    MeshData& out_;
    eng::Mat4 xf_{1.f};
    uint8_t color_[4] = {255, 255, 255, 0};
};

}  // namespace render
