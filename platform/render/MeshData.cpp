/*
 * Turns boxes, tubes, prisms, rings and spheres into flat-shaded triangles appended to one mesh.
 * Solids break down into Quad and Triangle calls; Triangle and Shaded move corners through the
 * current transform, order them by the outward hint and hand them to Emit, which writes vertices
 * and indices. Colour and transform persist between calls, so set them before the shapes they
 * should affect. Round shapes take their side count from the calling thread's detail share.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace render {

using eng::Vec3;

// Adding 0.5 before the cast rounds to the nearest step, so 0.5 becomes 128; the clamp keeps the
// result within a byte.
static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

void MeshBuilder::SetColor(Vec3 rgb, float tint) {
    color_[0] = Byte(rgb.r);
    color_[1] = Byte(rgb.g);
    color_[2] = Byte(rgb.b);
    color_[3] = Byte(tint);
}

void MeshBuilder::Emit(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 p[3] = {a, b, c};
    Emit(p, nullptr);
}

// Expects corners already transformed and ordered, since the normal comes from their winding.
// Triangles share no vertices, so each keeps its own flat normal; a full box takes 36 vertices.
void MeshBuilder::Emit(const Vec3 (&p)[3], const Vec3* colours) {
    Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    const float len = glm::length(n);
    // Leaving before anything is appended keeps vertices and indices in step, and spares the
    // division below a zero length.
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    const auto base = static_cast<uint32_t>(out_.vertices.size());
    for (int i = 0; i < 3; ++i) {
        Vertex v{p[i], n, {color_[0], color_[1], color_[2], color_[3]}};
        if (colours)
            for (int k = 0; k < 3; ++k) v.rgba[k] = Byte(colours[i][k]);
        out_.vertices.push_back(v);
    }
    out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Shaded(Vec3 a, Vec3 b, Vec3 c, Vec3 ca, Vec3 cb, Vec3 cc, Vec3 outward) {
    Vec3 p[3] = {P(a), P(b), P(c)};
    Vec3 colours[3] = {ca, cb, cc};
    // Tested on transformed corners, so a mirroring transform, which reverses the winding, is
    // corrected too.
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), D(outward)) < 0.f) {
        std::swap(p[1], p[2]);
        std::swap(colours[1], colours[2]);
    }
    Emit(p, colours);
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
    a = P(a);
    b = P(b);
    c = P(c);
    if (glm::dot(glm::cross(b - a, c - a), D(outward)) < 0.f) std::swap(b, c);
    Emit(a, b, c);
}

// Splits along the a-c diagonal, so corners must follow one another round the edge, in either
// direction.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
}

void MeshBuilder::Box(Vec3 c, Vec3 s, unsigned faces) {
    const Vec3 h = s * 0.5f;
    // Each face: its normal axis and sign; corners walk round the face.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            // The bit is axis * 2, plus one for the positive side: +Y gives 1 * 2 + 1 = 3, so 8,
            // which is kPosY.
            if ((faces & (1u << (axis * 2 + (sign > 0.f ? 1 : 0)))) == 0) continue;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 corner[4];
            const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                Vec3 p(0.f);
                p[axis] = sign * h[axis];
                p[u] = cu[i] * h[u];
                p[v] = cv[i] * h[v];
                corner[i] = c + p;
            }
            Vec3 out(0.f);
            out[axis] = sign;
            Quad(corner[0], corner[1], corner[2], corner[3], out);
        }
}

void MeshBuilder::Tube(Vec3 p0, Vec3 p1, float t) {
    const Vec3 dir = p1 - p0;
    const float len = glm::length(dir);
    if (len < 1e-6f) return;
    const Vec3 z = dir / len;
    // A helper nearly parallel to z would make the cross product almost zero, so steep tubes use X
    // instead.
    const Vec3 helper = std::abs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(helper, z));
    const Vec3 y = glm::cross(z, x);
    eng::Mat4 m(1.f);
    m[0] = eng::Vec4(x, 0);
    m[1] = eng::Vec4(y, 0);
    m[2] = eng::Vec4(z, 0);
    m[3] = eng::Vec4((p0 + p1) * 0.5f, 1);
    const eng::Mat4 keep = xf_;
    // The box is first laid along the segment by m, then placed by the caller's transform, which
    // is restored afterwards.
    xf_ = keep * m;
    Box(Vec3(0.f), Vec3(t, t, len));
    xf_ = keep;
}

thread_local float MeshBuilder::Detail::share_ = 1.f;

int MeshBuilder::Segments(int count, int least) {
    const int n = static_cast<int>(std::lround(static_cast<float>(count) * Detail::share()));
    // With a least of 6, a count of 16 at share 0.25 gives 4 and is raised to 6; a count of 4
    // stays 4, as the floor cannot exceed the request.
    return std::max(std::min(count, least), n);
}

void MeshBuilder::Cylinder(Vec3 base, float r0, float r1, float height, int sides, unsigned caps) {
    sides = Segments(sides, 6);
    const float step = 6.2831853f / static_cast<float>(sides);
    const Vec3 top = base + Vec3(0, height, 0);
    const Vec3 mid = base + Vec3(0, height * 0.5f, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const Vec3 b0 = base + d0 * r0, b1 = base + d1 * r0, t0 = top + d0 * r1, t1 = top + d1 * r1;
        // The corners' mean less the axis midpoint points straight out, even for a cone, where t0
        // and t1 coincide.
        const Vec3 out = (b0 + b1 + t0 + t1) * 0.25f - mid;
        if (r1 > 0.f) Quad(b0, b1, t1, t0, out);
        else Triangle(b0, b1, top, out);
        if (caps & kBottomCap) Triangle(base, b0, b1, Vec3(0, -1, 0));
        if ((caps & kTopCap) && r1 > 0.f) Triangle(top, t0, t1, Vec3(0, 1, 0));
    }
}

void MeshBuilder::Ring(Vec3 c, float radius, float tube, int segments, bool outerFace) {
    segments = Segments(segments, 6);
    const float step = 6.2831853f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        // Four faces round the tube: outer, inner, and the two sides.
        const float ro = radius + tube * 0.5f, ri = radius - tube * 0.5f, hx = tube * 0.5f;
        const Vec3 o0 = c + d0 * ro, o1 = c + d1 * ro, i0 = c + d0 * ri, i1 = c + d1 * ri;
        const Vec3 X(hx, 0, 0);
        // Only the hint's sign matters, so d0 + d1, aimed at the segment's middle, needs no
        // normalising.
        if (outerFace) Quad(o0 - X, o1 - X, o1 + X, o0 + X, d0 + d1);
        Quad(i0 - X, i1 - X, i1 + X, i0 + X, -(d0 + d1));
        Quad(o0 + X, o1 + X, i1 + X, i0 + X, Vec3(1, 0, 0));
        Quad(o0 - X, o1 - X, i1 - X, i0 - X, Vec3(-1, 0, 0));
    }
}

void MeshBuilder::Sphere(Vec3 c, float r, int rings, int segments) {
    rings = Segments(rings, 4);  // an even count keeps the equator
    segments = Segments(segments, 6);
    auto at = [&](int ring, int seg) {
        const float th = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        const float ph = 6.2831853f * static_cast<float>(seg) / static_cast<float>(segments);
        return c + r * Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const Vec3 a = at(i, j), b = at(i, j + 1), d = at(i + 1, j), e = at(i + 1, j + 1);
            const Vec3 out = (a + b + d + e) * 0.25f - c;
            // At a pole one edge of the patch shrinks to a point, so a single triangle fills it: a
            // is the pole in the first ring, d in the last.
            if (i == 0) Triangle(a, d, e, out);
            else if (i == rings - 1) Triangle(a, b, d, out);
            else Quad(a, b, e, d, out);
        }
}

}  // namespace render
