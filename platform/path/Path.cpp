#include "platform/path/Path.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

// Knot intervals below this are treated as this, so repeated nodes make a still point, not a division by 0.
constexpr float kMinKnotInterval = 1e-6f;

// Centripetal parameterisation: knots spaced by the square root of the distance, which keeps the curve
// from looping or overshooting at unevenly spaced nodes.
float KnotInterval(const glm::vec3& from, const glm::vec3& to) {
    return std::max(std::sqrt(glm::length(to - from)), kMinKnotInterval);
}

bool IsFinite(const PathNode& n) {
    return std::isfinite(n.position.x) && std::isfinite(n.position.y) && std::isfinite(n.position.z) &&
           std::isfinite(n.custom);
}

// Three-point Gauss-Legendre rule on [-1, 1]: exact for quintics, so a few points per table interval give
// the arc length of a cubic far below the table's own interpolation error.
struct GaussPoint {
    float x, weight;
};
constexpr GaussPoint kGaussPoints[] = {{-0.7745966692f, 5.f / 9.f}, {0.f, 8.f / 9.f}, {0.7745966692f, 5.f / 9.f}};

using Lanes = float __attribute__((vector_size(16)));

Lanes LanesOf(const glm::vec3& v) { return Lanes{v.x, v.y, v.z, 0.f}; }
glm::vec3 Vec3Of(Lanes l) { return {l[0], l[1], l[2]}; }
Lanes Splat(float f) { return Lanes{f, f, f, f}; }
// glm::dot of the first three: (x x + y y) + z z.
float Dot3(Lanes v) {
    const Lanes squares = v * v;
    return squares[0] + squares[1] + squares[2];
}
// glm::cross: (x.y y.z - y.y x.z, x.z y.x - y.z x.x, x.x y.y - y.x x.y).
Lanes Cross(Lanes x, Lanes y) {
    return __builtin_shufflevector(x, x, 1, 2, 0, 3) * __builtin_shufflevector(y, y, 2, 0, 1, 3) -
           __builtin_shufflevector(y, y, 1, 2, 0, 3) * __builtin_shufflevector(x, x, 2, 0, 1, 3);
}
// glm::normalize: v times 1 / sqrt of its dot with itself.
Lanes Normalize(Lanes v) { return v * Splat(1.f / std::sqrt(Dot3(v))); }

float ClampFraction(float t) {
    if (!(t > 0.f)) return 0.f;  // also NaN, so no lookup ever indexes by it
    return std::min(t, 1.f);
}

}  // namespace

Path::Path(std::vector<PathNode> nodes, bool closed) : nodes_(std::move(nodes)), closed_(closed) {
    const std::size_t n = nodes_.size();
    const std::size_t needed = closed_ ? 3 : 2;
    if (n < needed) {
        throw std::invalid_argument(std::string("Path: ") + (closed_ ? "a closed" : "an open") + " path needs at least " +
                                    std::to_string(needed) + " nodes, got " + std::to_string(n));
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsFinite(nodes_[i])) {
            throw std::invalid_argument("Path: node " + std::to_string(i) + " has a non-finite position or custom value");
        }
    }
    const bool allAtOnePoint = std::all_of(nodes_.begin(), nodes_.end(),
                                           [&](const PathNode& node) { return node.position == nodes_[0].position; });
    if (allAtOnePoint) {
        throw std::invalid_argument("Path: all " + std::to_string(n) + " nodes lie at one point, so it has no direction");
    }

    BuildSegments();
    BuildLengthTable();
    BuildEasing();
}

std::optional<glm::vec3> Path::NextApart(std::size_t i, int direction) const {
    const auto count = static_cast<std::ptrdiff_t>(nodes_.size());
    const glm::vec3& here = nodes_[i].position;
    auto j = static_cast<std::ptrdiff_t>(i);
    for (std::ptrdiff_t steps = 0; steps < count; ++steps) {
        j += direction;
        if (closed_) j = (j + count) % count;
        if (j < 0 || j >= count) return std::nullopt;
        if (nodes_[static_cast<std::size_t>(j)].position != here) return nodes_[static_cast<std::size_t>(j)].position;
    }
    return std::nullopt;
}

glm::vec3 Path::Neighbour(std::size_t i, int direction) const {
    if (auto apart = NextApart(i, direction)) return *apart;
    // Past the end of an open path: the node on the other side mirrored, so the curve leaves its end
    // heading straight for that node. The constructor made sure some node lies apart.
    const glm::vec3& here = nodes_[i].position;
    return 2.f * here - NextApart(i, -direction).value_or(here);
}

void Path::BuildSegments() {
    const std::size_t n = nodes_.size();
    const std::size_t segmentCount = closed_ ? n : n - 1;
    segments_.reserve(segmentCount);
    for (std::size_t s = 0; s < segmentCount; ++s) {
        const std::size_t next = (s + 1) % n;
        const glm::vec3 p1 = nodes_[s].position, p2 = nodes_[next].position;
        const float customFrom = nodes_[s].custom, customTo = nodes_[next].custom;
        if (p1 == p2) {
            // A repeated node is a point of no length; the curve's neighbours skip it, so it leaves no kink.
            segments_.push_back({LanesOf(p1), Lanes{}, Lanes{}, Lanes{}, Lanes{}, Lanes{}, customFrom, customTo});
            continue;
        }
        const glm::vec3 p0 = Neighbour(s, -1), p3 = Neighbour(next, +1);
        const float d01 = KnotInterval(p0, p1), d12 = KnotInterval(p1, p2), d23 = KnotInterval(p2, p3);
        // End tangents of the centripetal curve, scaled to the segment's own parameter.
        const glm::vec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
        const glm::vec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
        const glm::vec3 c = -3.f * p1 + 3.f * p2 - 2.f * m1 - m2, d = 2.f * p1 - 2.f * p2 + m1 + m2;
        segments_.push_back({LanesOf(p1), LanesOf(m1), LanesOf(c), LanesOf(d), LanesOf(2.f * c), LanesOf(3.f * d),
                             customFrom, customTo});
    }
}

void Path::BuildLengthTable() {
    cumulative_.reserve(segments_.size() * kSamplesPerSegment + 1);
    cumulative_.push_back(0.f);
    double length = 0.0;  // summed in double so long tracks do not drift
    constexpr float halfStep = 0.5f / kSamplesPerSegment;
    for (const Segment& segment : segments_) {
        for (int k = 0; k < kSamplesPerSegment; ++k) {
            const float mid = (static_cast<float>(k) + 0.5f) / kSamplesPerSegment;
            double piece = 0.0;
            for (const GaussPoint& g : kGaussPoints) piece += g.weight * glm::length(Vec3Of(segment.Derivative(mid + g.x * halfStep)));
            length += piece * halfStep;
            cumulative_.push_back(static_cast<float>(length));
        }
    }
}

std::vector<float>::const_iterator Path::UpperBound(float distance) const {
    // The table grows nearly evenly with the index, so the entry at the same fraction of the table is a step
    // or two from the answer; a walk from there is cheaper than a binary search's mispredicted branches.
    const std::size_t n = cumulative_.size();
    const float total = cumulative_.back();
    std::size_t i = total > 0.f ? static_cast<std::size_t>(distance / total * static_cast<float>(n - 1)) : 0;
    if (i >= n) i = n - 1;
    constexpr int kWalk = 4;
    int steps = 0;
    while (i < n && cumulative_[i] <= distance && steps < kWalk) ++i, ++steps;
    while (i > 0 && cumulative_[i - 1] > distance && steps < kWalk) --i, ++steps;
    if (steps < kWalk) return cumulative_.begin() + static_cast<std::ptrdiff_t>(i);
    return std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
}

void Path::BuildEasing() {
    // The curve's speed changes within a table interval, so a straight line from distance to parameter would
    // make the rider surge and slow at every sample. A cubic that also matches the speed at both ends keeps the
    // pace even; slopes capped at 3 keep it monotonic even next to a still point.
    // Neighbouring intervals of a segment meet at one parameter, so each speed there is worked out once.
    constexpr float step = 1.f / kSamplesPerSegment;
    easing_.reserve(cumulative_.size() - 1);
    float startSpeed = 0.f;
    for (std::size_t sample = 0; sample + 1 < cumulative_.size(); ++sample) {
        const Segment& segment = segments_[sample / kSamplesPerSegment];
        const float from = static_cast<float>(sample % kSamplesPerSegment) * step;
        if (sample % kSamplesPerSegment == 0) startSpeed = glm::length(Vec3Of(segment.Derivative(from)));
        const float endSpeed = glm::length(Vec3Of(segment.Derivative(from + step)));
        const float span = cumulative_[sample + 1] - cumulative_[sample];
        const auto slope = [&](float speed) {
            const float perStep = speed * step;
            return perStep > span / 3.f ? span / perStep : 3.f;
        };
        easing_.push_back({slope(startSpeed), slope(endSpeed), from});
        startSpeed = endSpeed;
    }
}

// Locate, TangentAt and Facing are the steps of every query: worked into each one, so a follower's step pays
// for no calls between them.
[[gnu::always_inline]] inline Path::Place Path::Locate(float t, Cursor& cursor) const {
    const float total = cumulative_.back();
    const float distance = ClampFraction(t) * total;
    const std::size_t last = cumulative_.size() - 1;
    // The interval found always has a positive length: the last of equal entries below, the first one
    // above, so repeated nodes (zero-length stretches) are stepped over. The cursor's interval and its
    // neighbours are tested the same way, so they give the very interval the search gives.
    const std::size_t hint = cursor.sample;
    std::size_t above;
    if (hint < last && cumulative_[hint] <= distance && distance < cumulative_[hint + 1]) {
        above = hint + 1;
    } else if (hint < last - 1 && cumulative_[hint + 1] <= distance && distance < cumulative_[hint + 2]) {
        above = hint + 2;
    } else if (hint - 1 < last && cumulative_[hint - 1] <= distance && distance < cumulative_[hint]) {
        above = hint;  // a step back: a follower facing ahead of where it stands asks for both
    } else {
        above = static_cast<std::size_t>(UpperBound(distance) - cumulative_.begin());
    }
    float fraction = 1.f;
    if (above > last) {
        above = EndInterval();
    } else {
        const float below = cumulative_[above - 1];
        fraction = (distance - below) / (cumulative_[above] - below);
    }
    const std::size_t sample = above - 1;
    cursor.sample = sample;
    const std::size_t segment = sample / kSamplesPerSegment;
    constexpr float step = 1.f / kSamplesPerSegment;
    const Easing& easing = easing_[sample];
    const float x = fraction, x2 = x * x, x3 = x2 * x;
    const float eased = (x3 - 2.f * x2 + x) * easing.m0 + (3.f * x2 - 2.f * x3) + (x3 - x2) * easing.m1;
    return {segment, easing.from + eased * step, sample};
}

Lanes Path::SampleAt(std::size_t sample) const {
    if (sample >= segments_.size() * kSamplesPerSegment) return segments_.back().At(1.f);
    return segments_[sample / kSamplesPerSegment].At(static_cast<float>(sample % kSamplesPerSegment) /
                                                     kSamplesPerSegment);
}

glm::vec3 Path::PositionAt(float t) const {
    if (segments_.empty()) return glm::vec3(0.f);
    Cursor cursor;
    const Place place = Locate(t, cursor);
    return Vec3Of(segments_[place.segment].At(place.u));
}

Path::Point Path::PointAt(float t) const {
    Cursor cursor;
    return PointAt(t, cursor);
}

Path::Point Path::PointAt(float t, Cursor& cursor) const {
    if (segments_.empty()) return {glm::vec3(0.f), 0.f};
    const Place place = Locate(t, cursor);
    const Segment& segment = segments_[place.segment];
    return {Vec3Of(segment.At(place.u)), segment.customFrom + (segment.customTo - segment.customFrom) * place.u};
}

float Path::CustomAt(float t) const { return PointAt(t).custom; }

glm::vec3 Path::TangentAt(float t) const {
    if (segments_.empty()) return {0.f, 0.f, 1.f};
    Cursor cursor;
    return Vec3Of(TangentAt(Locate(t, cursor)));
}

[[gnu::always_inline]] inline Lanes Path::TangentAt(const Place& place) const {
    const Lanes derivative = segments_[place.segment].Derivative(place.u);
    if (Dot3(derivative) > 1e-20f) return Normalize(derivative);
    // A still point of the curve (a cusp): the direction of the table interval around it.
    return ChordAt(place.sample);
}

Lanes Path::ChordAt(std::size_t sample) const {
    const Lanes chord = SampleAt(sample + 1) - SampleAt(sample);
    return Dot3(chord) > 0.f ? Normalize(chord) : Lanes{0.f, 0.f, 1.f, 0.f};
}

std::size_t Path::EndInterval() const {
    return static_cast<std::size_t>(std::lower_bound(cumulative_.begin(), cumulative_.end(), cumulative_.back()) -
                                    cumulative_.begin());
}

[[gnu::always_inline]] inline glm::quat Path::Facing(Lanes forward, glm::vec3* rightSide) {
    Lanes right = Cross(Lanes{0.f, 1.f, 0.f, 0.f}, forward);
    // Heading straight up or down leaves no horizontal right side: keep the world's +X, made square to forward.
    if (Dot3(right) < 1e-12f) right = Lanes{1.f, 0.f, 0.f, 0.f} - forward * Splat(forward[0]);
    right = Normalize(right);
    if (rightSide) *rightSide = Vec3Of(right);
    const Lanes up = Cross(forward, right);
    // The three axes are square and of unit length to float precision, so the rotation is too: it is not made
    // unit once more (a transform given it does that anyway).
    return glm::quat_cast(glm::mat3(Vec3Of(right), Vec3Of(up), Vec3Of(forward)));
}

glm::quat Path::OrientationAt(float t) const {
    Cursor cursor;
    return OrientationAt(t, cursor);
}

glm::quat Path::OrientationAt(float t, Cursor& cursor) const {
    if (segments_.empty()) return Facing(Lanes{0.f, 0.f, 1.f, 0.f});
    return Facing(TangentAt(Locate(t, cursor)));
}

Path::Pose Path::PoseAt(float t) const {
    Cursor cursor;
    return PoseAt(t, cursor);
}

Path::Pose Path::PoseAt(float t, Cursor& cursor) const {
    Pose pose;
    if (segments_.empty()) {
        pose.position = glm::vec3(0.f);
        pose.orientation = Facing(Lanes{0.f, 0.f, 1.f, 0.f}, &pose.right);
        pose.custom = 0.f;
        return pose;
    }
    const Place place = Locate(t, cursor);
    const Segment& segment = segments_[place.segment];
    pose.position = Vec3Of(segment.At(place.u));
    pose.orientation = Facing(TangentAt(place), &pose.right);
    pose.custom = segment.customFrom + (segment.customTo - segment.customFrom) * place.u;
    return pose;
}

}  // namespace eng
