#pragma once
// Spline paths the riders follow: a smooth curve through the nodes a scene lists, walked by arc length.
// Y-up world; an object's forward is +Z, right +X, up +Y, the same as the engine's maths.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/path/PathCursor.h"
#include "platform/path/WrapMode.h"

namespace eng {

struct PathNode {
    glm::vec3 position{0.f};
    float custom = 0.f;  // a value carried along the path; the riders use it as a sideways offset
};

// A centripetal Catmull-Rom curve through the nodes. A closed path joins the last node back to the first,
// so parameters 0 and 1 are the same point. Every query takes t in [0, 1] (outside is clamped) as a
// fraction of the length: equal steps of t are equal distances. Queries never allocate.
class Path {
public:
    using Cursor = PathCursor;

    Path() = default;
    // Throws std::invalid_argument for fewer than 2 nodes (3 when closed), a non-finite node value, or
    // nodes that all lie at one point.
    Path(std::vector<PathNode> nodes, bool closed);

    glm::vec3 PositionAt(float t) const;
    // Faces along the path (rotation * +Z is the tangent) with the right side (+X) kept horizontal.
    glm::quat OrientationAt(float t) const;
    glm::quat OrientationAt(float t, Cursor& cursor) const;
    // The nodes' custom values, linear between neighbouring nodes.
    float CustomAt(float t) const;
    // Unit direction of travel.
    glm::vec3 TangentAt(float t) const;
    // PositionAt, OrientationAt and CustomAt of one t, from one lookup, and the orientation's right side (+X)
    // as the facing works it out, before it is turned into a rotation.
    struct Pose {
        glm::vec3 position;
        glm::quat orientation;
        float custom;
        glm::vec3 right;
    };
    Pose PoseAt(float t) const;
    Pose PoseAt(float t, Cursor& cursor) const;
    // PositionAt and CustomAt of one t, from one lookup.
    struct Point {
        glm::vec3 position;
        float custom;
    };
    Point PointAt(float t) const;
    Point PointAt(float t, Cursor& cursor) const;
    float Length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }

    bool closed() const { return closed_; }
    const std::vector<PathNode>& nodes() const { return nodes_; }

    // Curve samples per node-to-node segment in the arc-length table.
    static constexpr int kSamplesPerSegment = 32;

private:
    // Four floats worked on at once: x, y, z and a spare 0. Each lane takes the very products and sums the
    // scalar form would, in the same order, so answers match it to the bit.
    using Lanes = float __attribute__((vector_size(16)));
    // One node-to-node piece as a cubic in its own parameter u in [0, 1]: a + b u + c u^2 + d u^3. The
    // derivative's 2c and 3d are kept beside it, rounded as a query would round them.
    struct Segment {
        Lanes a, b, c, d, c2, d3;
        float customFrom, customTo;
        Lanes At(float u) const {
            const Lanes uu = {u, u, u, u};
            return a + uu * (b + uu * (c + uu * d));
        }
        Lanes Derivative(float u) const {
            const Lanes uu = {u, u, u, u};
            return b + uu * (c2 + uu * d3);
        }
    };
    // Where a path fraction falls: a segment, the parameter on it, and the table interval holding it.
    struct Place {
        std::size_t segment;
        float u;
        std::size_t sample;
    };

    void BuildSegments();
    void BuildLengthTable();
    void BuildEasing();
    // The first node from node i in `direction` (+1 or -1) that lies apart from it; none past an open end.
    std::optional<glm::vec3> NextApart(std::size_t i, int direction) const;
    // The neighbour that shapes the curve at node i: NextApart, or past an open end the mirror image.
    glm::vec3 Neighbour(std::size_t i, int direction) const;
    // The cursor's interval when it holds t, else the one after it, else a search; the cursor is left on the answer.
    Place Locate(float t, Cursor& cursor) const;
    // The first entry of the length table above `distance`, as std::upper_bound finds it.
    std::vector<float>::const_iterator UpperBound(float distance) const;
    Lanes SampleAt(std::size_t sample) const;
    // The rare ways of a query, out of line so the usual one keeps its values in registers: the direction of
    // a table interval (at a cusp), and the interval that ends the path.
    [[gnu::noinline]] Lanes ChordAt(std::size_t sample) const;
    [[gnu::noinline]] std::size_t EndInterval() const;
    Lanes TangentAt(const Place& place) const;
    // The facing along `forward`; `right`, when given, gets its right side.
    static glm::quat Facing(Lanes forward, glm::vec3* right = nullptr);

    std::vector<PathNode> nodes_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    std::vector<float> cumulative_;  // arc length at each sample, kSamplesPerSegment per segment, plus the end
    // Per table interval, the slopes that ease distance into the curve's parameter at its two ends (see Locate).
    struct Easing {
        float m0, m1;
        float from;  // the curve parameter where the interval starts
    };
    std::vector<Easing> easing_;
};

}  // namespace eng
