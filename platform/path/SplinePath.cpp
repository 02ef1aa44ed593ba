/*
 * Turns a scene object's node list into a curve on demand, and reads and writes those nodes as
 * JSON. The class's inline queries reach Build only while built_ is false, then pass positions and
 * rotations through the LocalToWorld pair when local is set. Nodes edited after the first query
 * change nothing until Rebuild clears the flag.
 */
#include "platform/path/SplinePath.h"

#include <stdexcept>

namespace eng {

const Path& SplinePath::Build() {
    try {
        // The constructor throws before the assignment happens, so bad nodes leave path_ as it was
        // and built_ false: the next query tries again and throws again.
        path_ = Path(nodes, closed);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("path on \"" + object().Path() + "\": " + e.what());
    }
    built_ = true;
    return path_;
}

// The w of 1 lets the matrix's translation apply.
glm::vec3 SplinePath::LocalToWorld(const glm::vec3& p) const { return glm::vec3(transform().localToWorld() * glm::vec4(p, 1.f)); }

glm::quat SplinePath::LocalToWorldRotation(const glm::quat& q) const { return transform().rotation() * q; }

void FieldTraits<PathNode>::FromJson(const Json& j, PathNode& n, const RefResolver& r) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) throw FieldError("a node is [x, y, z] or [x, y, z, custom], got " + j.dump());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_number()) throw FieldError("a node holds numbers, got " + j.dump());
        n.position = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        n.custom = j.size() == 4 ? j[3].get<float>() : 0.f;
        return;
    }
    if (!j.is_object() || !j.contains("position")) throw FieldError("a node needs a position, got " + j.dump());
    // A misspelt key such as "custm" throws here instead of quietly leaving custom at 0.
    for (auto& [k, v] : j.items())
        if (k != "position" && k != "custom") throw FieldError("unknown node field \"" + k + "\"");
    FieldTraits<Vec3>::FromJson(j["position"], n.position, r);
    n.custom = 0.f;
    if (j.contains("custom")) FieldTraits<float>::FromJson(j["custom"], n.custom, r);
}

bool FieldTraits<PathNode>::FromView(JsonView j, PathNode& n, const RefResolver&) {
    // The list form only; the object form and every fault are read by FromJson.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number()) return false;
    n.position = {j[0].number<float>(), j[1].number<float>(), j[2].number<float>()};
    n.custom = j.size() == 4 ? j[3].number<float>() : 0.f;
    return true;
}

Json FieldTraits<PathNode>::ToJson(const PathNode& n) {
    // Always four numbers, even for a custom of 0, which the list form reads back.
    return Json::array({n.position.x, n.position.y, n.position.z, n.custom});
}

void RegisterPathComponents() {
    TypeRegistry::Global()
        .Add<SplinePath>("SplinePath")
        .Field("nodes", &SplinePath::nodes)
        .Field("closed", &SplinePath::closed)
        .Field("local", &SplinePath::local);
}

}  // namespace eng
