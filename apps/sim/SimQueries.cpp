/*
 * Answers a script's queries by reading the running game and turning what it finds into text.
 * Check tests component, field and shared value names and throws; Ask reports trouble as an Answer
 * with ok false instead. Ask first makes sure a scene is loaded, handles the queries about the
 * whole game, and only then resolves a path to one object for the rest. NoteLogLine collects the
 * lines that a `log` query hands over and clears, so asking that one changes state.
 */
#include "apps/sim/SimQueries.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Statics.h"
#include "platform/scene/ObjectPath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace sim {

namespace {

std::string Bool(bool b) { return b ? "true" : "false"; }

std::string Vec(const eng::Vec3& v) {
    return eng::LogFloat(v.x) + " " + eng::LogFloat(v.y) + " " + eng::LogFloat(v.z);
}

// The whole word must be a number: "12x" fails because parsing stops before its end. from_chars
// ignores the locale, so the decimal sign is a point everywhere.
bool ParseNumber(const std::string& s, double& v) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        // Blanks at the end of the text leave j equal to i, and no empty word is added.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

Answer Fail(std::string why) { return {false, std::move(why), {}}; }

// The separator goes in only once s holds text, so a list needs no special case for its first
// item.
void AppendJoined(std::string& s, std::string_view separator, std::string_view item) {
    if (!s.empty()) s += separator;
    s += item;
}

// Banners are listed in this order.
const eng::AdNetwork kBannerOrder[] = {eng::AdNetwork::Velto, eng::AdNetwork::AudienceNetwork, eng::AdNetwork::AppLovin,
                                      eng::AdNetwork::Chartboost, eng::AdNetwork::AdColony};

}  // namespace

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) AppendJoined(s, "|", l);
    return s;
}

bool SameAnswer(const std::string& got, const std::string& wanted) {
    if (got == wanted) return true;
    const auto a = Words(got), b = Words(wanted);
    // Without the test for no words, an empty text and one of blanks alone would count as equal,
    // as the loop would find nothing to compare.
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        double x = 0, y = 0;
        // Words that differ as text must both be numbers: "1 2.0" equals "1 2", while "1 a" and "1
        // b" differ.
        if (!ParseNumber(a[i], x) || !ParseNumber(b[i], y) || std::fabs(x - y) > 1e-6) return false;
    }
    return true;
}

std::string FormatJson(const eng::Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return Bool(v.get<bool>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    // Narrowed to float first, so a 0.1f that was widened to the double 0.10000000149011612 prints
    // in the short form of the float.
    if (v.is_number_float()) return eng::LogFloat(v.get<float>());
    if (v.is_string()) return v.get<std::string>();
    // An empty array passes this test too and gives an empty text; an array with anything but
    // numbers in it is dumped as JSON below.
    if (v.is_array() && std::all_of(v.begin(), v.end(), [](const eng::Json& e) { return e.is_number(); })) {
        std::string s;
        for (const auto& e : v) AppendJoined(s, " ", FormatJson(e));
        return s;
    }
    return v.dump();
}

void Answers::NoteLogLine(const std::string& line) {
    // A long run without a `log` query keeps only its latest lines.
    constexpr std::size_t kKeep = 20000;
    // Drops the older half at once: at 20000 lines the first 10000 go and this one makes 10001.
    // Erasing a single line each time would move the whole list for every new line.
    if (logSince_.size() >= kKeep) logSince_.erase(logSince_.begin(), logSince_.begin() + kKeep / 2);
    logSince_.push_back(line);
}

// Reads the arguments by position, so their number must be right before this is called. Object
// paths are not looked at here, only names that need no scene.
void Answers::Check(const Query& q, int line) const {
    if (q.name == "enabled" || q.name == "field") {
        const eng::TypeInfo* t = eng::TypeRegistry::Global().Find(q.args[1]);
        if (!t) throw ScriptError(line, "unknown component type \"" + q.args[1] + "\"");
        if (q.name == "field" && !t->FindField(q.args[2]))
            throw ScriptError(line, "component " + q.args[1] + " has no field \"" + q.args[2] + "\"");
    }
    if (q.name == "static" && !eng::Statics::Global().Find(q.args[0]))
        throw ScriptError(line, "unknown shared value \"" + q.args[0] + "\"");
}

// Sets `out` only when exactly one active object matches; none or several is a failure, so a query
// never picks one of them silently. The default Answer returned at the end has ok true.
Answer Answers::Object(const std::string& path, eng::SceneObject*& out) {
    std::vector<eng::SceneObject*> found;
    eng::MatchObjectPath(game_.engine().scene(), path, true, found);
    if (found.empty()) return Fail("no active object \"" + path + "\"");
    if (found.size() > 1) return Fail("\"" + path + "\" matches " + std::to_string(found.size()) + " active objects");
    out = found[0];
    return {};
}

Answer Answers::Ask(const Query& q, const std::string& value) {
    driver_.EnsureStarted();
    eng::Engine& e = game_.engine();
    const std::string& n = q.name;
    if (n == "scene") return {true, e.scene().name(), {}};
    if (n == "timescale") return {true, eng::LogFloat(e.time().timeScale()), {}};
    if (n == "gui") {
        std::string s;
        for (const auto& l : e.gui().labels()) AppendJoined(s, "|", l.text);
        return {true, s, {}};
    }
    if (n == "ad") {
        const eng::ShownAd* ad = game_.ads().onShow();
        if (!ad) return {true, "none", {}};
        return {true, std::string(eng::AdNetworkName(ad->network)) + " " + std::string(eng::AdKindName(ad->kind)), {}};
    }
    if (n == "banner") {
        const auto strips = game_.ads().Banners();
        std::string s;
        // Walks the fixed order rather than the strips, so the answer does not depend on the order
        // they come in, and a network with two strips is named once.
        for (auto net : kBannerOrder)
            if (std::any_of(strips.begin(), strips.end(), [&](const eng::BannerStrip& b) { return b.network == net; }))
                AppendJoined(s, "|", eng::AdNetworkName(net));
        return {true, s, {}};
    }
    if (n == "log") {
        // Moving the lines out starts the next `log` query afresh; the clear() after it is needed
        // because a moved-from vector may hold anything.
        Answer a{true, "false", std::move(logSince_)};
        logSince_.clear();
        if (std::find(a.lines.begin(), a.lines.end(), value) != a.lines.end()) a.text = "true";
        return a;
    }
    if (n == "store") {
        const eng::Store& s = game_.store();
        const std::string& key = q.args[0];
        if (!s.HasKey(key)) return {true, "absent", {}};
        // An int key reads the same whatever the default; a float key reads its own value whatever the default.
        if (s.GetInt(key, INT32_MIN) == s.GetInt(key, INT32_MAX)) return {true, std::to_string(s.GetInt(key)), {}};
        // Reached when the two defaults gave different results, which means the key holds no int.
        return {true, eng::LogFloat(s.GetFloat(key)), {}};
    }
    if (n == "static") {
        auto v = eng::Statics::Global().Read(q.args[0]);
        if (!v) return Fail("unknown shared value \"" + q.args[0] + "\"");
        return {true, *v, {}};
    }
    if (n == "active") {
        std::vector<eng::SceneObject*> found;
        eng::MatchObjectPath(e.scene(), q.args[0], true, found);
        return {true, Bool(!found.empty()), {}};
    }

    // Every query from here on names an object in its first argument, so a path that fails to
    // resolve ends it here, whatever the query.
    eng::SceneObject* o = nullptr;
    if (Answer a = Object(q.args[0], o); !a.ok) return a;
    if (n == "position") return {true, Vec(o->transform.position()), {}};
    if (n == "text") {
        auto* t = o->Find<eng::Text>();
        if (!t) return Fail("\"" + o->Path() + "\" has no text");
        return {true, t->text, {}};
    }
    if (n == "interactable") {
        auto* b = o->Find<eng::Button>();
        if (!b) return Fail("\"" + o->Path() + "\" has no button");
        return {true, Bool(b->interactable), {}};
    }
    // What is left needs a component as well, named by the second argument.
    eng::Component* c = o->FindByType(q.args[1]);
    if (!c) return Fail("\"" + o->Path() + "\" has no " + q.args[1]);
    if (n == "enabled") return {true, Bool(c->enabled()), {}};
    if (n == "field") {
        const eng::FieldInfo* f = c->type().FindField(q.args[2]);
        if (!f) return Fail(q.args[1] + " has no field \"" + q.args[2] + "\"");
        return {true, FormatJson(f->get(*c)), {}};
    }
    return Fail("unknown query \"" + n + "\"");
}

}  // namespace sim
