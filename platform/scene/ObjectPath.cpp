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

// The names before the last must appear, in order, among the ancestors; matching each to its nearest
// ancestor from the bottom up finds a chain whenever one exists.
static bool AncestorsMatch(const SceneObject& o, const std::vector<std::string>& names) {
    const SceneObject* a = o.parent();
    for (std::size_t i = names.size() - 1; i-- > 0;) {
        while (a && a->name() != names[i]) a = a->parent();
        if (!a) return false;
        a = a->parent();
    }
    return true;
}

void MatchObjectPath(const Scene& scene, std::string_view path, bool activeOnly, std::vector<SceneObject*>& out) {
    out.clear();
    const std::vector<std::string> names = SplitObjectPath(path);
    if (names.empty()) return;
    const std::vector<SceneObject*>* named = scene.AllNamed(names.back());
    if (!named) return;
    for (SceneObject* o : *named) {
        if (o->destroyed() || (activeOnly && !o->shownInTree())) continue;
        if (AncestorsMatch(*o, names)) out.push_back(o);
    }
}

}  // namespace eng
