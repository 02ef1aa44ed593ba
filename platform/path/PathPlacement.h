#pragma once
#include "platform/engine/Engine.h"
#include "platform/path/SplinePath.h"

// How every path follower of the game puts its object on its path: facing the path at `q`, standing at `p`,
// pushed sideways by half the path's custom value there. The push uses the right side of the new orientation,
// taken at `q`, not at `p`: the side the facing works out, which the orientation set turns +X into (up to
// the rotation's rounding). `cursor` is the follower's own.
inline void PlaceOnPath(eng::Transform& t, eng::SplinePath& spline, float p, float q, eng::Path::Cursor& cursor) {
    const eng::Path::Pose facing = spline.PoseAt(q, cursor);
    t.setRotation(facing.orientation);
    if (p == q) {
        t.setPosition(facing.position - facing.right * (facing.custom * 0.5f));
        return;
    }
    const eng::Path::Point point = spline.PointAt(p, cursor);
    t.setPosition(point.position - facing.right * (point.custom * 0.5f));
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
