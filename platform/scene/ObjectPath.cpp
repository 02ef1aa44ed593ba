#include "platform/scene/ObjectPath.h"

namespace eng {

std::vector<std::string> SplitObjectPath(std::string_view path) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end == from) return {};
        names.emplace_back(path.substr(from, end - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return names;
}

bool IsObjectPath(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.back() != '/' && path.find("//") == std::string_view::npos;
}

// The names before the last must appear, in order, among the ancestors; matching each to its nearest
// ancestor from the bottom up finds a chain whenever one exists. `before` is the path up to its last name.
static bool AncestorsMatch(const SceneObject& o, std::string_view before) {
    const SceneObject* a = o.parent();
    while (!before.empty()) {
        const std::size_t slash = before.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? before : before.substr(slash + 1);
        before = slash == std::string_view::npos ? std::string_view() : before.substr(0, slash);
        while (a && a->name() != name) a = a->parent();
        if (!a) return false;
        a = a->parent();
    }
    return true;
}

// Called for every reference a scene holds and every frame an until line names an object: it builds no list.
void MatchObjectPath(const Scene& scene, std::string_view path, bool activeOnly, std::vector<SceneObject*>& out) {
    out.clear();
    if (!IsObjectPath(path)) return;
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::string_view before = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    const std::vector<SceneObject*>* named = scene.AllNamed(last);
    if (!named) return;
    for (SceneObject* o : *named) {
        if (o->destroyed() || (activeOnly && !o->shownInTree())) continue;
        if (AncestorsMatch(*o, before)) out.push_back(o);
    }
}

}  // namespace eng
