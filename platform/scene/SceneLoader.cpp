/*
 * Turns scene files into live objects and refuses to start with scenes that break the rules.
 * RegisterSceneFiles reads the build list, then the bytes of each listed scene: a stamp found
 * among the checked ones puts parsing off to the first load, while any other file is parsed and
 * built once in a scratch engine. Check and real load both go through Builder, which creates the
 * whole object tree, then applies component settings, whose references may name objects further
 * down the file, then tests the rules if it was given them. Faults are gathered as SceneProblem
 * entries, so one SceneError can report many.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/scene/JsonFile.h"
#include "platform/scene/ObjectPath.h"

namespace eng {

// Gives "file: object: message"; a fault of the file as a whole has an empty object and reads
// "file: message".
std::string SceneProblem::Text() const {
    std::string s = file;
    if (!object.empty()) s += ": " + object;
    return s + ": " + message;
}

namespace {
// A value as a message shows it: whole when short, else cut, so no message grows with the file.
std::string Brief(const Json& v) {
    // One line without indentation; bytes that are not UTF-8 are replaced, since dump would
    // otherwise throw while a fault is being reported.
    std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kMax = 80;
    if (s.size() > kMax) {
        // The size is above 80 here, so s[80] exists. If it is the second byte of a character, cut
        // drops to 79 and the whole character is left out.
        std::size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        s = s.substr(0, cut) + "...";
    }
    return s;
}

std::string Brief(JsonView v) { return Brief(v.ToJson()); }

// The separator goes in only once s holds text: from an empty s, "a" then "b" with ", " gives "a",
// then "a, b".
void AppendJoined(std::string& s, std::string_view separator, std::string_view item) {
    if (!s.empty()) s += separator;
    s += item;
}
}  // namespace

static std::string JoinProblems(const std::vector<SceneProblem>& problems) {
    std::string s;
    for (const auto& p : problems) AppendJoined(s, "\n", p.Text());
    return s;
}

// The base class is initialised before the member, so the text is joined while `problems` is still
// whole; only then is the list moved into problems_.
SceneError::SceneError(std::vector<SceneProblem> problems)
    : std::runtime_error(JoinProblems(problems)), problems_(std::move(problems)) {}

namespace {

// Rethrows a read or parse failure as a SceneError with one problem and no object, so callers have
// a single error type to handle.
Json ParseJson(const std::filesystem::path& path) {
    try {
        return ReadJsonFile(path);
    } catch (const JsonFileError& e) {
        throw SceneError({{e.path, "", e.problem}});
    }
}

// Words a rule for a message, leaving out what it does not ask for: name "Door", tag "Exit" and
// components A and B give: the object "Door" tagged "Exit" with A, B.
std::string Describe(const SceneRules::Object& rule) {
    std::string s = rule.name.empty() ? "an object" : "the object \"" + rule.name + "\"";
    if (!rule.tag.empty()) s += " tagged \"" + rule.tag + "\"";
    if (!rule.components.empty()) {
        s += " with ";
        std::string list;
        for (const auto& c : rule.components) AppendJoined(list, ", ", c);
        s += list;
    }
    return s;
}

// Resolves references against the scene being built: active or not, the path must name exactly one object.
class SceneResolver : public RefResolver {
public:
    explicit SceneResolver(const Scene& s) : scene_(s) {}
    SceneObject* ResolveObject(std::string_view path) const override {
        // Malformed paths must be refused here: MatchObjectPath returns no match for them, which
        // would look the same as a well-formed path that names nothing.
        if (!IsObjectPath(path)) throw FieldError("\"" + std::string(path) + "\" is not an object path");
        MatchObjectPath(scene_, path, false, matches_);
        if (matches_.size() > 1) {
            std::string which;
            for (auto* o : matches_) AppendJoined(which, ", ", o->Path());
            throw FieldError("\"" + std::string(path) + "\" matches " + std::to_string(matches_.size()) +
                             " objects (" + which + ")");
        }
        // No match is not an error at this level: the null goes back to the field setter that
        // asked.
        return matches_.empty() ? nullptr : matches_[0];
    }

private:
    const Scene& scene_;
    // Mutable because ResolveObject is const. One list serves every reference in the build, and
    // MatchObjectPath clears it before filling it.
    mutable std::vector<SceneObject*> matches_;
};

// Settings put aside by Attach for ApplySettings. The view reads from the file's document, so that
// document must outlive the build.
struct PendingSettings {
    Component* component;
    JsonView settings;
};

// Good for one build: Run moves the problems out, and pending_ is not emptied. It keeps references
// to the file and the scene, so both must outlive it.
class Builder {
public:
    Builder(const SceneFile& f, Scene& s) : file_(f), scene_(s), resolver_(s) {}

    // Without rules, the file is one that passed them already (as checked at start or by the build): the checks that
    // only find faults are left out, and what is built is the same.
    std::vector<SceneProblem> Run(const SceneRules* rules) {
        const JsonView doc = file_.doc.root();
        if (!doc.is_object()) {
            Problem("", "the file must hold an object with an \"objects\" list");
            // The explicit move is needed because problems_ is a member, which a plain return
            // would copy.
            return std::move(problems_);
        }
        // An unknown key is reported but does not end the build, so the faults of the objects come
        // out in the same run.
        for (std::size_t i = 0; i < doc.size(); ++i)
            if (const std::string_view k = doc.key(i); k != "objects" && k != "comment")
                Problem("", "unknown key \"" + std::string(k) + "\" (expected \"objects\")");
        const auto objects = doc.find("objects");
        if (!objects || !objects->is_array()) {
            Problem("", "\"objects\" must be a list of objects");
            return std::move(problems_);
        }
        // Must be set before CreateList, which reads it for every object.
        checks_ = rules != nullptr;
        CreateList(*objects);
        // The order matters: every object has to exist before references are resolved, and the
        // rules look at field values, so they come after the settings.
        for (const auto& p : pending_) ApplySettings(p);
        if (rules) CheckRules(*rules);
        return std::move(problems_);
    }

private:
    void Problem(std::string object, std::string message) {
        problems_.push_back({file_.path, std::move(object), std::move(message)});
    }
    // An object's path is worked out only for a message: a good file makes none.
    void Problem(const SceneObject& o, std::string message) { Problem(o.Path(), std::move(message)); }

    // Whether a child of `parent` (a root when null) built so far is called `name`: through the shorter of the
    // parent's children and the objects of that name, so a wide or a much-repeated name costs no pass per object.
    bool SiblingNamed(const SceneObject* parent, std::string_view name) const {
        // The caller asks before creating the new object, so the object cannot be found as its own
        // duplicate. A name not yet in the scene ends the search at once.
        const std::vector<SceneObject*>* named = scene_.AllNamed(name);
        if (!named) return false;
        // With 3 children and 500 objects of the name, the 3 children are compared by name. A root
        // has no parent whose children could be scanned, so it takes the other way and compares
        // parents.
        if (parent && parent->children().size() < named->size())
            return std::any_of(parent->children().begin(), parent->children().end(),
                               [&](const SceneObject* c) { return c->name() == name; });
        return std::any_of(named->begin(), named->end(), [&](const SceneObject* o) { return o->parent() == parent; });
    }

    // Depth first, each object before its children and its children before its next sibling, with a list of
    // open levels instead of recursion: the file's nesting is bounded by the reader, the stack by nobody.
    void CreateList(JsonView top) {
        // One list being walked: `next` is the index of the entry to take next, and `parent` is
        // the object its entries go under, null for the top list.
        struct Level {
            JsonView list;
            std::size_t next;
            SceneObject* parent;
        };
        std::vector<Level> levels;
        // For roots A (with child B) and C: A is created and its children pushed, B is created
        // from that new level, the level runs out and is popped, and C follows from the first one.
        levels.push_back({top, 0, nullptr});
        while (!levels.empty()) {
            Level& level = levels.back();
            if (level.next >= level.list.size()) {
                levels.pop_back();
                continue;
            }
            // Advanced before anything else, so an entry that is skipped is not met again, and
            // because the push at the end of the loop may move the levels and leave `level`
            // dangling.
            const std::size_t i = level.next++;
            const JsonView o = level.list[i];
            SceneObject* const parent = level.parent;
            const auto nameAt = o.find("name");
            if (!nameAt || !nameAt->is_string() || nameAt->string().empty()) {
                // Without a name the object has no path, so its place in the list stands in for
                // it, as in "Menu/children[2]" or "objects[0]".
                Problem(parent ? parent->Path() + "/children[" + std::to_string(i) + "]" : "objects[" + std::to_string(i) + "]",
                        "an object needs a \"name\" (a non-empty string)");
                // Skips the whole subtree: with no object made, its children would have no parent
                // to go under.
                continue;
            }
            const std::string_view name = nameAt->string();
            // Built by hand because the object does not exist yet, and as a lambda so that the
            // string is made only when there is a fault to report.
            const auto pathOf = [&] { return parent ? parent->Path() + "/" + std::string(name) : std::string(name); };
            if (checks_) {
                if (name.find('/') != std::string::npos) Problem(pathOf(), "a name may not contain \"/\"");
                // Siblings of one name would make every path through them ambiguous.
                if (SiblingNamed(parent, name))
                    Problem(pathOf(), "duplicate name: another child of the same parent is called \"" + std::string(name) + "\"");
            }
            // Created even if a check above found a fault, so that its components and children are
            // examined too and their faults join the same report.
            SceneObject& obj = CreateObject(o, name, parent);
            if (const auto children = o.find("children"); children && children->is_array())
                levels.push_back({*children, 0, &obj});  // `level` is not used again
        }
    }

    // Creates one object and applies its keys in file order. A faulty value is reported and
    // skipped, leaving that property as the new object had it. Children are not created here:
    // CreateList walks them once this returns.
    SceneObject& CreateObject(JsonView o, std::string_view name, SceneObject* parent) {
        SceneObject& obj = scene_.CreateObject(std::string(name), parent);
        for (std::size_t m = 0; m < o.size(); ++m) {
            const std::string_view k = o.key(m);
            const JsonView v = o.value(m);
            if (k == "name" || k == "comment") continue;
            if (k == "tag") {
                if (v.is_string() && !v.string().empty()) obj.setTag(std::string(v.string()));
                else Problem(obj, "\"tag\" must be a non-empty string, got " + Brief(v));
            } else if (k == "active") {
                if (v.is_boolean()) obj.SetShown(v.boolean());
                else Problem(obj, "\"active\" must be true or false, got " + Brief(v));
            } else if (k == "transform") {
                SetTransform(v, obj);
            } else if (k == "components") {
                if (!v.is_array()) {
                    Problem(obj, "\"components\" must be a list");
                } else {
                    obj.ReserveComponents(v.size());
                    for (std::size_t c = 0; c < v.size(); ++c) Attach(v[c], obj);
                }
            } else if (k == "children") {
                // Only the kind of value is judged here; CreateList silently passes over a
                // "children" that is not a list, so this is where it gets reported.
                if (!v.is_array()) Problem(obj, "\"children\" must be a list");
            } else {
                Problem(obj, "unknown key \"" + std::string(k) + "\" (expected name, tag, active, transform, components, children)");
            }
        }
        return obj;
    }

    void SetTransform(JsonView t, SceneObject& obj) {
        if (!t.is_object()) {
            Problem(obj, "\"transform\" must be an object with position, rotation and scale");
            return;
        }
        for (std::size_t m = 0; m < t.size(); ++m) {
            const std::string_view k = t.key(m);
            const std::string key(k);
            Vec3 value;
            // The view is read directly first, which spares a good file the copy into a Json. Only
            // on refusal does VecFromJson try the same value, and its FieldError words the fault;
            // should it succeed, its result is used.
            if (!VecFromView<3>(t.value(m), &value.x)) {
                try {
                    VecFromJson<3>(t.value(m).ToJson(), &value.x);
                } catch (const FieldError& e) {
                    Problem(obj, "transform " + key + ": " + e.what());
                    // Leaves this part of the transform untouched and goes on with the other keys.
                    continue;
                }
            }
            if (k == "position") obj.transform.setLocalPosition(value);
            else if (k == "rotation") obj.transform.setLocalRotation(EulerToQuat(value));
            else if (k == "scale") obj.transform.setLocalScale(value);
            else Problem(obj, "unknown transform key \"" + key + "\" (expected position, rotation, scale)");
        }
    }

    // Adds one component to the object. A missing, unknown or unplaceable type stops it before
    // anything is attached; a fault in a later key is reported and the component stays.
    void Attach(JsonView c, SceneObject& obj) {
        const auto typeAt = c.find("type");
        if (!typeAt || !typeAt->is_string()) {
            Problem(obj, "a component needs a \"type\" (a string), got " + Brief(c));
            return;
        }
        const std::string_view typeName = typeAt->string();
        const TypeInfo* info = TypeRegistry::Global().Find(typeName);
        if (!info) {
            Problem(obj, "unknown component type \"" + std::string(typeName) + "\"");
            return;
        }
        const std::string& type = info->name;  // the same text, kept by the type
        // A type may be registered without a create function; such a type is known by name but a
        // scene cannot ask for it, so this comes before AttachOfType.
        if (!info->create) {
            Problem(obj, "component " + type + " cannot be placed by a scene");
            return;
        }
        Component& comp = obj.AttachOfType(*info);
        for (std::size_t m = 0; m < c.size(); ++m) {
            const std::string_view k = c.key(m);
            const JsonView v = c.value(m);
            if (k == "type" || k == "comment") continue;
            if (k == "enabled") {
                if (v.is_boolean()) comp.setEnabled(v.boolean());
                else Problem(obj, "component " + type + ": \"enabled\" must be true or false, got " + Brief(v));
            } else if (k == "settings") {
                // Kept for later, not applied: ApplySettings goes through these in the order the
                // components were attached.
                if (v.is_object()) pending_.push_back({&comp, v});
                else Problem(obj, "component " + type + ": \"settings\" must be an object");
            } else {
                Problem(obj, "component " + type + ": unknown key \"" + std::string(k) + "\" (expected type, enabled, settings)");
            }
        }
    }

    // Handles each setting on its own: an unknown field or a refused value is reported and the
    // loop goes on, so one run shows every bad setting of the component.
    void ApplySettings(const PendingSettings& p) {
        const TypeInfo& info = p.component->type();
        for (std::size_t m = 0; m < p.settings.size(); ++m) {
            const std::string_view k = p.settings.key(m);
            const FieldInfo* f = info.FindField(k);
            if (!f) {
                // Lists the fields the type does have, so a misspelt name can be put right from
                // the message alone.
                std::string known;
                for (const auto& field : info.fields) AppendJoined(known, ", ", field.name);
                Problem(p.component->object(), "component " + info.name + " has no field \"" + std::string(k) + "\"" +
                                          (known.empty() ? " (it has no settings)" : " (fields: " + known + ")"));
                continue;
            }
            const auto fault = [&](const char* what) {
                Problem(p.component->object(), "component " + info.name + ", field " + std::string(k) + " (" + f->typeName + "): " + what);
            };
            // Two kinds of failure are expected: FieldError, also thrown by the resolver for a
            // malformed or ambiguous path, and the JSON library's own exception. Both become a
            // problem naming the component, the field and its type.
            try {
                f->setView(*p.component, p.settings.value(m), resolver_);
            } catch (const FieldError& e) {
                fault(e.what());
            } catch (const Json::exception& e) {
                fault(e.what());
            }
        }
    }

    // An object counts as active only if it and every ancestor are shown: a shown button under a
    // hidden menu is not active.
    static bool ActiveAtStart(const SceneObject& o) {
        for (const SceneObject* a = &o; a; a = a->parent())
            if (!a->shown()) return false;
        return true;
    }

    // A rule with an empty scene list applies to every scene.
    static bool Applies(const std::vector<std::string>& scenes, const std::string& name) {
        return scenes.empty() || std::find(scenes.begin(), scenes.end(), name) != scenes.end();
    }

    // Runs over the finished scene in three passes, so problems come grouped: object rules first,
    // then lists that are too short, then fields left unset.
    void CheckRules(const SceneRules& rules) {
        for (const auto& rule : rules.objects)
            if (Applies(rule.scenes, file_.name)) CheckObjectRule(rule);
        for (const auto& o : scene_.objects())
            for (const auto& c : o->components())
                for (const auto& f : c->type().fields)
                    if (f.atLeast > 0) CheckLength(*o, *c, f);
        for (const auto& o : scene_.objects())
            for (const auto& c : o->components())
                for (const auto& f : c->type().fields)
                    if (f.required) CheckSet(*o, *c, f);
    }

    void CheckLength(const SceneObject& o, const Component& c, const FieldInfo& f) {
        // Asked only of fields with a minimum above zero; with a minimum of 3, a list of 2 is
        // reported and a list of 3 passes.
        const std::size_t n = f.size(c);
        if (n < f.atLeast)
            Problem(o.Path(), "component " + c.type().name + ", field " + f.name + ": " + std::to_string(n) +
                                  " entries, needs at least " + std::to_string(f.atLeast) +
                                  (f.atLeastWhy.empty() ? "" : " (" + f.atLeastWhy + ")"));
    }

    // Reads the field back as JSON, where null means unset. A list is unset if one entry is null,
    // so ["A", null] fails; an empty list passes here, its length being CheckLength's concern.
    void CheckSet(const SceneObject& o, const Component& c, const FieldInfo& f) {
        const Json v = f.get(c);
        bool unset = v.is_null();
        if (v.is_array())
            for (std::size_t i = 0; i < v.size() && !unset; ++i) unset = v[i].is_null();
        if (unset)
            Problem(o.Path(), "component " + c.type().name + ", field " + f.name +
                                  (v.is_array() ? ": every entry must name an object" : ": must be set"));
    }

    void CheckObjectRule(const SceneRules::Object& rule) {
        // A rule without a name is met by any one object, but that object must satisfy tag,
        // components and activity all by itself; two objects that each meet half do not count.
        if (rule.name.empty()) {
            for (const auto& o : scene_.objects()) {
                if (!rule.tag.empty() && o->tag() != rule.tag) continue;
                const bool all = std::all_of(rule.components.begin(), rule.components.end(),
                                             [&](const std::string& t) { return o->FindByType(t); });
                if (all && (!rule.activeAtStart || ActiveAtStart(*o))) return;
            }
            // No single object is to blame, so the problem belongs to the file as a whole.
            Problem("", "the scene needs " + Describe(rule) + (rule.activeAtStart ? ", active when it starts" : ""));
            return;
        }
        const std::vector<SceneObject*>* named = scene_.AllNamed(rule.name);
        if (!named || named->empty()) {
            Problem("", "missing object \"" + rule.name + "\": the scene needs " + Describe(rule));
            return;
        }
        // Reported against the second object of the name, with the paths of all of them in the
        // message.
        if (rule.unique && named->size() > 1) {
            std::string which;
            for (auto* o : *named) AppendJoined(which, ", ", o->Path());
            Problem((*named)[1]->Path(), "duplicate name \"" + rule.name + "\": the game finds it by name, so it must be unique (" +
                                             which + ")");
        }
        // The remaining demands are tested on the first object of that name only. Each unmet one
        // is its own problem, so a wrong tag does not hide a missing component.
        SceneObject& o = *(*named)[0];
        if (!rule.tag.empty() && o.tag() != rule.tag)
            Problem(o.Path(), "must be tagged \"" + rule.tag + "\", is tagged \"" + o.tag() + "\"");
        for (const auto& t : rule.components)
            if (!o.FindByType(t)) Problem(o.Path(), "needs a component " + t);
        if (rule.activeAtStart && !ActiveAtStart(o)) Problem(o.Path(), "must be active when the scene starts");
    }

    const SceneFile& file_;
    Scene& scene_;
    SceneResolver resolver_;
    std::vector<PendingSettings> pending_;
    std::vector<SceneProblem> problems_;
    // Set by Run: false leaves out the name checks in CreateList when the file has passed them
    // before.
    bool checks_ = true;
};

// Thrown out of a scratch build so the engine discards the objects before anything wakes.
struct ScratchBuildDone {};

}  // namespace

namespace {
// The counterpart of ParseJson for raw bytes: a file that cannot be read surfaces as a SceneError.
FileBytes ReadSceneBytes(const std::filesystem::path& path) {
    try {
        return ReadFileBytes(path);
    } catch (const JsonFileError& e) {
        throw SceneError({{e.path, "", e.problem}});
    }
}
}  // namespace

// The temporary bytes live until the end of the full expression, so the view holds during the
// parse but not after; the returned document must not depend on them.
SceneFile ReadSceneFile(const std::filesystem::path& path) { return ParseSceneFile(path, ReadSceneBytes(path).view()); }

// The scene's name is the file name without its extension: "scenes/Main.json" is the scene "Main".
// Scene rules are matched against that name.
SceneFile ParseSceneFile(const std::filesystem::path& path, std::string_view bytes) {
    try {
        return {path.stem().string(), path.string(), ParseJsonDoc(bytes)};
    } catch (const JsonTextError& e) {
        throw SceneError({{path.string(), "", e.what()}});
    }
}

uint64_t SceneStamp(std::string_view name, std::string_view bytes) {
    // Eight bytes a step, each mixed in by multiplication and rotation, in four lanes at once over the long runs (so
    // the steps do not wait on each other), then a final avalanche: cheap next to reading the file, and an edit
    // leaves the result unchanged only by a chance of about one in 2^64.
    constexpr uint64_t kA = 0x9E3779B97F4A7C15ull, kB = 0xC2B2AE3D27D4EB4Full;
    // r must stay between 1 and 63: at 0 the right shift would be by 64, which is undefined for a
    // 64-bit value.
    const auto rotl = [](uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
    const auto step = [&](uint64_t h, const char* at) {
        uint64_t w;
        // Copied because the address may not be aligned for a 64-bit read. The word takes the
        // machine's byte order, so a stamp is comparable only with stamps made under the same
        // order.
        std::memcpy(&w, at, 8);
        return rotl(h ^ (w * kB), 31) * kA;
    };
    uint64_t h = 0x27D4EB2F165667C5ull;
    const auto mix = [&](std::string_view part) {
        // The length goes in first because the tail is padded with zeros: without it, "a" and "a"
        // followed by a NUL would mix alike. It also marks where the name ends and the bytes
        // begin.
        h ^= part.size() * kB;
        std::size_t i = 0;
        if (part.size() >= 32) {
            // Each lane starts from a different value, so equal words in different lanes do not
            // lead to equal results.
            uint64_t lane[4] = {h, h ^ kA, h ^ kB, h + kA};
            for (; i + 32 <= part.size(); i += 32)
                for (int l = 0; l < 4; ++l) lane[l] = step(lane[l], part.data() + i + 8 * l);
            h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
        }
        // A part of 45 bytes takes one round of 32, then one step of 8, and leaves 5 for the tail.
        for (; i + 8 <= part.size(); i += 8) h = step(h, part.data() + i);
        char tail[8] = {};
        if (i < part.size()) std::memcpy(tail, part.data() + i, part.size() - i);
        // Done even when nothing is left over, with eight zero bytes.
        h = step(h, tail);
    };
    // The name counts as well as the content, since rules may apply by scene name: the same bytes
    // under another name must be checked anew.
    mix(name);
    mix(bytes);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// Returns the faults instead of throwing, and what could be built stays in the scene; the caller
// decides what to do with it.
std::vector<SceneProblem> BuildSceneObjects(const SceneFile& file, Scene& scene, const SceneRules& rules) {
    return Builder(file, scene).Run(&rules);
}

// Builds the scene in an engine of its own and keeps only the problems. The list is filled before
// the throw, so it survives the unwinding, and the lambda may capture by reference because the
// load happens inside this function.
std::vector<SceneProblem> CheckScene(const SceneFile& file, const SceneRules& rules) {
    std::vector<SceneProblem> problems;
    Engine scratch;
    scratch.SetBuildList({file.name});
    scratch.RegisterScene(file.name, [&](Scene& s) {
        problems = BuildSceneObjects(file, s, rules);
        throw ScratchBuildDone{};
    });
    try {
        scratch.LoadScene(file.name);
    } catch (const ScratchBuildDone&) {
    }
    return problems;
}

std::vector<std::string> ReadBuildList(const std::filesystem::path& path) {
    const Json doc = ParseJson(path);
    // The order of the tests matters: indexing a const Json by a key it lacks is undefined, so
    // contains must come before doc["scenes"].
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty())
        throw SceneError({{path.string(), "", "expected {\"scenes\": [names, index 0 first]}"}});
    std::vector<std::string> names;
    std::vector<SceneProblem> problems;
    for (const Json& n : doc["scenes"]) {
        if (!n.is_string() || n.get<std::string>().empty()) {
            problems.push_back({path.string(), "", "a scene name must be a non-empty string, got " + Brief(n)});
            continue;
        }
        // The name becomes a file name under the scene folder: it may not lead out of it.
        const std::string& name = n.get_ref<const std::string&>();
        // The explicit length of 3 makes the NUL part of the set; without it the string would end
        // there and only the two slashes would be looked for.
        if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name.find("..") != std::string::npos) {
            problems.push_back({path.string(), "", "scene name " + Brief(n) +
                                                       " may not hold \"/\", \"\\\", \"..\" or a NUL"});
            continue;
        }
        if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end())
            problems.push_back({path.string(), "", "scene \"" + n.get<std::string>() + "\" is listed twice"});
        names.push_back(n.get<std::string>());
    }
    // Thrown after the whole list is read, so all bad names show at once. The names keep the
    // file's order, which gives each scene its index.
    if (!problems.empty()) throw SceneError(std::move(problems));
    return names;
}

// Looks at the rules alone, without a scene: a misspelt component in a rule is reported once as
// the rule's fault, not as something missing from each scene.
std::vector<SceneProblem> CheckSceneRules(const SceneRules& rules) {
    std::vector<SceneProblem> problems;
    for (const auto& rule : rules.objects)
        for (const auto& c : rule.components)
            if (!TypeRegistry::Global().Find(c))
                problems.push_back({"scene rules", "", "the rule for " + Describe(rule) + " names \"" + c +
                                                           "\", which is no registered component"});
    return problems;
}

namespace {

// A registered scene as the engine builds it: parsed at start when it was checked there, else on its first load
// (read in place from its packed document when the build made one for these bytes).
class RegisteredScene {
public:
    // For a file already parsed and checked: File() hands it out as it is.
    explicit RegisteredScene(SceneFile file) : file_(std::move(file)) {}
    RegisteredScene(std::filesystem::path path, FileBytes bytes, std::optional<JsonDoc::Lists> packed)
        : path_(std::move(path)), bytes_(std::move(bytes)), packed_(packed) {}

    // Makes the document on the first call and returns the same one on later calls; the reference
    // lasts as long as this object. If parsing throws, file_ stays empty and the bytes are kept,
    // so the next load tries again.
    const SceneFile& File() {
        if (!file_) {
            // When there are no packed lists, or InPlace gives no document from them, the bytes
            // are parsed instead.
            if (auto doc = packed_ ? JsonDoc::InPlace(*packed_) : std::nullopt)
                file_ = SceneFile{path_.stem().string(), path_.string(), std::move(*doc)};
            else
                file_ = ParseSceneFile(path_, bytes_.view());
            // Released once the document exists, as nothing reads them again.
            bytes_ = {};
        }
        return *file_;
    }

private:
    std::filesystem::path path_;
    FileBytes bytes_;
    std::optional<JsonDoc::Lists> packed_;
    std::optional<SceneFile> file_;
};

}  // namespace

// Works in two stages: every listed scene is read and, if need be, checked, and only when none has
// a problem is anything registered, so a SceneError leaves the engine as it was.
void RegisterSceneFiles(Engine& engine, const std::filesystem::path& buildList, const std::filesystem::path& sceneDir,
                        const SceneRules& rules, std::span<const uint64_t> checked,
                        std::span<const PackedScene> packed) {
    // Comes first, since checking scenes against rules that name unknown components would blame
    // the scenes.
    if (auto wrong = CheckSceneRules(rules); !wrong.empty()) throw SceneError(std::move(wrong));
    const std::vector<std::string> names = ReadBuildList(buildList);
    std::vector<std::pair<std::string, std::shared_ptr<RegisteredScene>>> scenes;
    std::vector<SceneProblem> problems;
    for (const auto& name : names) {
        const std::filesystem::path path = sceneDir / (name + ".json");
        try {
            FileBytes bytes = ReadSceneBytes(path);
            // A known stamp means this name with these bytes has been checked already, so neither
            // parsing nor the scratch build is needed now.
            if (const uint64_t stamp = SceneStamp(name, bytes.view());
                std::find(checked.begin(), checked.end(), stamp) != checked.end()) {
                const auto doc = std::find_if(packed.begin(), packed.end(), [&](const PackedScene& p) { return p.stamp == stamp; });
                scenes.emplace_back(name, std::make_shared<RegisteredScene>(
                                              path, std::move(bytes),
                                              doc == packed.end() ? std::nullopt : std::optional<JsonDoc::Lists>(doc->doc)));
                continue;
            }
            SceneFile file = ParseSceneFile(path, bytes.view());
            for (auto& p : CheckScene(file, rules)) problems.push_back(std::move(p));
            scenes.emplace_back(name, std::make_shared<RegisteredScene>(std::move(file)));
        } catch (const SceneError& e) {
            // One bad file does not stop the loop: its problems join the rest and the next scene
            // is still looked at.
            for (const auto& p : e.problems()) problems.push_back(p);
        }
    }
    if (!problems.empty()) throw SceneError(std::move(problems));
    auto kept = std::make_shared<const SceneRules>(rules);
    // The callable shares ownership of the RegisteredScene, so the document outlives this function
    // and copies of the callable use the same parsed file.
    for (const auto& entry : scenes)
        engine.RegisterScene(entry.first, [scene = entry.second, kept](Scene& s) {
            // Every scene registered passed the check (at start, or by the build for these very bytes).
            auto found = Builder(scene->File(), s).Run(nullptr);
            // Even without rules the builder reports values it cannot use, and a load that meets
            // one fails instead of leaving the scene half set up.
            if (!found.empty()) throw SceneError(std::move(found));
        });
    // Set in the order of the build list file, its first name being index 0.
    engine.SetBuildList(names);
}

}  // namespace eng
