// The answers to the language's queries, as text (see Values.h for the forms).
#include <algorithm>
#include <climits>
#include <functional>

#include "apps/commands/Session.h"
#include "apps/commands/Values.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/scene/ObjectPath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace cmd {

namespace {

std::string Bool(bool b) { return b ? "true" : "false"; }
std::string Vec(const eng::Vec3& v) { return eng::LogFloat(v.x) + " " + eng::LogFloat(v.y) + " " + eng::LogFloat(v.z); }
// The reason travels in the same text field as an answer; the first member, false here and true in
// Says, tells the two apart.
Answer Fails(std::string why) { return {false, std::move(why), {}, {}}; }
Answer Says(std::string text) { return {true, std::move(text), {}, {}}; }

// Banners are listed in this order.
const eng::AdNetwork kBannerOrder[] = {eng::AdNetwork::Velto, eng::AdNetwork::AudienceNetwork, eng::AdNetwork::AppLovin,
                                       eng::AdNetwork::Chartboost, eng::AdNetwork::AdColony};

// Both corners are converted and the size is their difference, so a scale reaches the width while
// an offset cancels out. If ToWindow halves and adds 10, x 100 with width 40 gives 60 and 80, so
// the width is 20.
std::string WindowRect(const Host& host, const eng::Rect& r) {
    const eng::Vec2 a = host.ToWindow({r.x, r.y}), b = host.ToWindow({r.x + r.width, r.y + r.height});
    return Pixels(a.x) + " " + Pixels(a.y) + " " + Pixels(b.x - a.x) + " " + Pixels(b.y - a.y);
}

}  // namespace

Answer Session::SceneName(const Query&) {
    const eng::Engine& e = host_.engine();
    // Having no scene is an answer and not a failure, and scene() is asked for only once
    // hasScene() has said yes.
    return Says(e.hasScene() ? e.scene().name() : "none");
}

Answer Session::Active(const Query& q) {
    std::vector<eng::SceneObject*> found;
    // Takes every object the path matches and answers true if at least one is shown, where the
    // queries through OnObject work on a single object. Only a path that matches nothing fails.
    eng::MatchObjectPath(host_.engine().scene(), q.args[0].text, false, found);
    if (found.empty()) return Fails("no object " + Quoted(q.args[0].text));
    return Says(Bool(std::any_of(found.begin(), found.end(), [](const eng::SceneObject* o) { return o->shownInTree(); })));
}

// The shared front of the queries about one object: `ask` runs only when One found it, otherwise
// One's own message becomes the failure. `ask` is called before this returns, so the lambdas may
// capture the query by reference.
Answer Session::OnObject(const Query& q, const std::function<Answer(eng::SceneObject&)>& ask) {
    std::string error;
    eng::SceneObject* o = One(q.args[0].text, error);
    return o ? ask(*o) : Fails(error);
}

Answer Session::TextOf(const Query& q) {
    return OnObject(q, [](eng::SceneObject& o) {
        auto* t = o.Find<eng::Text>();
        return t ? Says(t->text) : Fails(Quoted(o.Path()) + " has no text");
    });
}

Answer Session::Interactable(const Query& q) {
    return OnObject(q, [](eng::SceneObject& o) {
        auto* b = o.Find<eng::Button>();
        return b ? Says(Bool(b->interactable)) : Fails(Quoted(o.Path()) + " has no button");
    });
}

Answer Session::Enabled(const Query& q) {
    return OnObject(q, [&](eng::SceneObject& o) {
        // The type is looked up by the name the script wrote, so a misspelled type and a missing
        // component give the same failure.
        eng::Component* c = o.FindByType(q.args[1].text);
        return c ? Says(Bool(c->enabled())) : Fails(Quoted(o.Path()) + " has no " + q.args[1].text);
    });
}

Answer Session::Field(const Query& q) {
    return OnObject(q, [&](eng::SceneObject& o) {
        eng::Component* c = o.FindByType(q.args[1].text);
        if (!c) return Fails(Quoted(o.Path()) + " has no " + q.args[1].text);
        // Two lookups by name, component and then field, each with its own failure text, so a
        // script's author can tell which word was wrong.
        const eng::FieldInfo* f = c->type().FindField(q.args[2].text);
        if (!f) return Fails(q.args[1].text + " has no field " + Quoted(q.args[2].text));
        return Says(FormatJson(f->get(*c)));
    });
}

Answer Session::Position(const Query& q) {
    return OnObject(q, [](eng::SceneObject& o) { return Says(Vec(o.transform.position())); });
}

Answer Session::StoreValue(const Query& q) {
    const eng::Store& s = host_.engine().store();
    const std::string& key = q.args[0].text;
    // Must come before the reads below: for a missing key they would hand back a default as if it
    // were stored.
    if (!s.HasKey(key)) return Says("absent");
    // An int key reads the same whatever the default; a float key reads its own value whatever the default.
    if (s.GetInt(key, INT32_MIN) == s.GetInt(key, INT32_MAX)) return Says(std::to_string(s.GetInt(key)));
    // Reached when GetInt gave different results for the two defaults, so the key holds no int. An
    // int key holding 7 gave 7 both times and has already been answered as "7".
    return Says(eng::LogFloat(s.GetFloat(key)));
}

Answer Session::StaticValue(const Query& q) {
    // An until line asks on every frame: the value is looked up by name only when the name changes (values are
    // added, never removed, so the one found stays).
    if (q.args[0].text != staticName_ || !staticRef_) {
        // A failed lookup leaves the pointer null, so the next question searches again even under
        // the same name and finds a value added in between. The text is made from the value anew
        // on each call.
        staticRef_ = eng::Statics::Global().Find(q.args[0].text);
        staticName_ = q.args[0].text;
    }
    if (!staticRef_) return Fails("unknown shared value " + Quoted(q.args[0].text));
    return Says(eng::Statics::Text(*staticRef_));
}

Answer Session::TimeScale(const Query&) { return Says(eng::LogFloat(host_.engine().time().timeScale())); }

Answer Session::Acceleration(const Query&) { return Says(Vec(host_.engine().input().acceleration)); }

Answer Session::AdOnShow(const Query&) {
    const eng::ShownAd* ad = host_.ads().onShow();
    if (!ad) return Says("none");
    return Says(std::string(eng::AdNetworkName(ad->network)) + " " + std::string(eng::AdKindName(ad->kind)));
}

Answer Session::Banner(const Query&) {
    // The fixed list is walked and not the strips, so the answer's order does not depend on which
    // banner came first, and a network with two strips is named once. A network missing from
    // kBannerOrder is not reported.
    const auto strips = host_.ads().Banners();
    std::vector<std::string> names;
    for (auto net : kBannerOrder)
        if (std::any_of(strips.begin(), strips.end(), [&](const eng::BannerStrip& b) { return b.network == net; }))
            names.emplace_back(eng::AdNetworkName(net));
    return Says(Join(names, "|"));
}

Answer Session::GuiLabels(const Query&) {
    std::vector<std::string> texts;
    for (const auto& l : host_.engine().gui().labels()) texts.push_back(l.text);
    return Says(Join(texts, "|"));
}

Answer Session::LogLines(const Query&) {
    Answer a{true, "", log_->Take(), {}};
    // The lines are given in both forms: `lines` for printing one by one, and `text` joined with
    // "|" for comparing as one value.
    a.text = Join(a.lines, "|");
    return a;
}

Answer Session::Drawn(const Query& q) {
    std::string error;
    eng::SceneObject* o = One(q.args[0].text, error);
    // The host is asked only when the object exists. A missing object and one that was not drawn
    // both answer "false" with "none", so One's error is deliberately not passed on; the last
    // member carries the drawing's details.
    const std::optional<std::string> drawn = o ? host_.Drawn(*o) : std::nullopt;
    if (!drawn) return {true, "false", {}, "none"};
    return {true, "true", {}, *drawn};
}

Answer Session::RectOf(const Query& q) {
    return OnObject(q, [&](eng::SceneObject& o) {
        auto* r = o.Find<eng::UIRect>();
        // Given in window pixels like the button list, so the numbers can be used for a mouse
        // directly.
        return r ? Says(WindowRect(host_, r->ScreenRect())) : Fails(Quoted(o.Path()) + " has no UIRect");
    });
}

Answer Session::AdRect(const Query& q) {
    if (!host_.ads().onShow()) return Fails("no full-screen ad is on show");
    // The index of the word is cast straight to AdPart, so the query's choices must stand in the
    // enum's order: Close, Skip, Card.
    const std::optional<eng::Rect> r = host_.AdPartRect(static_cast<AdPart>(q.args[0].choice));
    if (!r) return Fails("this driver draws no ad");
    return Says(WindowRect(host_, *r));
}

Answer Session::Buttons(const Query&) {
    Answer a;
    // A host that does not override Buttons returns an empty list, so there the answer has no
    // lines.
    a.lines = host_.Buttons();
    a.text = Join(a.lines, "|");
    return a;
}

Answer Session::Sounds(const Query&) { return Says(host_.Sounds()); }

Answer Session::Stats(const Query&) { return Says(host_.Stats()); }

}  // namespace cmd
