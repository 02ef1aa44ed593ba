#pragma once
// A path placed in a scene: the nodes a scene file lists, turned into a Path once when it is first used.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/path/Path.h"

namespace eng {

class SplinePath : public Component {
public:
    std::vector<PathNode> nodes;
    bool closed = true;
    // Node positions are in this object's space: the path moves with its object.
    bool local = false;

    // The curve; built on first use and after `Rebuild`. Throws std::invalid_argument naming the object for bad nodes.
    const Path& path() { return built_ ? path_ : Build(); }
    void Rebuild() { built_ = false; }
    glm::vec3 PositionAt(float t) { return ToWorld(path().PositionAt(t)); }
    glm::quat OrientationAt(float t) { return ToWorldRotation(path().OrientationAt(t)); }
    float CustomAt(float t) { return path().CustomAt(t); }
    // PositionAt and CustomAt at one t, from one lookup. A follower that keeps a cursor of its own is found
    // without a search on most steps (see Path::Cursor).
    Path::Point PointAt(float t) {
        Path::Cursor cursor;
        return PointAt(t, cursor);
    }
    Path::Point PointAt(float t, Path::Cursor& cursor) {
        Path::Point point = path().PointAt(t, cursor);
        point.position = ToWorld(point.position);
        return point;
    }
    // The three above at one t, in the world, from one lookup, with the orientation's right side.
    Path::Pose PoseAt(float t) {
        Path::Cursor cursor;
        return PoseAt(t, cursor);
    }
    Path::Pose PoseAt(float t, Path::Cursor& cursor) {
        Path::Pose pose = path().PoseAt(t, cursor);
        pose.position = ToWorld(pose.position);
        pose.orientation = ToWorldRotation(pose.orientation);
        if (local) pose.right = transform().rotation() * pose.right;
        return pose;
    }

private:
    const Path& Build();
    glm::vec3 ToWorld(const glm::vec3& p) const { return local ? LocalToWorld(p) : p; }
    glm::quat ToWorldRotation(const glm::quat& q) const { return local ? LocalToWorldRotation(q) : q; }
    glm::vec3 LocalToWorld(const glm::vec3& p) const;
    glm::quat LocalToWorldRotation(const glm::quat& q) const;
    Path path_;
    bool built_ = false;
};

// A node is written as {"position": [x, y, z], "custom": c} or as [x, y, z] or [x, y, z, custom].
template <>
struct FieldTraits<PathNode> {
    static std::string Name() { return "node"; }
    static void FromJson(const Json& j, PathNode& n, const RefResolver& r);
    static Json ToJson(const PathNode& n);
};

void RegisterPathComponents();

}  // namespace eng
