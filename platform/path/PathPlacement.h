#pragma once
#include "platform/engine/Engine.h"
#include "platform/path/SplinePath.h"

// How every path follower of the game puts its object on its path: facing the path at `q`, standing at `p`,
// pushed sideways by half the path's custom value there. The orientation is set first because the sideways
// push uses the right axis of that new orientation, not one taken at `p`. `cursor` is the follower's own.
inline void PlaceOnPath(eng::Transform& t, eng::SplinePath& spline, float p, float q, eng::Path::Cursor& cursor) {
    if (p == q) {
        const eng::Path::Pose pose = spline.PoseAt(p, cursor);
        t.setRotation(pose.orientation);
        t.setPosition(pose.position - t.right() * (pose.custom * 0.5f));
        return;
    }
    t.setRotation(spline.OrientationAt(q, cursor));
    const eng::Vec3 right = t.right();
    const eng::Path::Point point = spline.PointAt(p, cursor);
    t.setPosition(point.position - right * (point.custom * 0.5f));
}

// Out of line, so a follower's step with a path carries nothing of the message.
[[gnu::cold, gnu::noinline]] inline void ReportNoPath(const eng::Component& follower, const char* type) {
    follower.Log(std::string(type) + " on \"" + follower.object().Path() + "\": no spline set");
}

// A follower without a path cannot move; says so once, naming the object, instead of failing every step.
inline bool HasPath(const eng::Component& follower, const eng::SplinePath* spline, bool& reported,
                    const char* type) {
    if (spline) return true;
    if (!reported) {
        reported = true;
        ReportNoPath(follower, type);
    }
    return false;
}
