#include "apps/commands/Session.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <type_traits>
#include <variant>

#include "apps/commands/Values.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Statics.h"
#include "platform/scene/ObjectPath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace cmd {

const std::vector<VerbRow>& Session::VerbTable() {
    using K = ArgKind;
    static const std::vector<VerbRow> verbs = {
        {"frames", {{K::Count, "N"}}, Grammar::Args, &Session::Frames, "run N logic frames (1/30 s of game time each)",
         Needs::Game, false},
        {"wait", {{K::Seconds, "S"}}, Grammar::Args, &Session::WaitSeconds, "run round(S x 30) logic frames"},
        {"until", {}, Grammar::Until, &Session::Until,
         "run frames until the answer holds; fails after S seconds of game time\n"
         "(default 600; \"until QUERY VALUE S\" is the same)"},
        {"tap", {}, Grammar::Args, &Session::TapOnce, "a press that reaches no button; runs that frame"},
        {"tapping", {{K::Rate, "R"}}, Grammar::Args, &Session::Tapping,
         "tap R times a second of game time from the next frame on (0 stops)", Needs::Game, true},
        {"click", {{K::Path, "PATH"}}, Grammar::Args, &Session::Click,
         "press and release at the centre of the object's rectangle, which must reach\n"
         "its button; runs that frame (answered \"ok X Y\", the point pressed)"},
        {"press", {{K::Path, "PATH"}}, Grammar::Args, &Session::Press,
         "the pointer goes down at the centre of the object's rectangle and stays held;\nruns that frame"},
        {"release", {{K::Path, "PATH"}}, Grammar::Args, &Session::Release,
         "the pointer held down on the object goes up; runs that frame"},
        {"key", {{K::Choice, "KEY", "escape|space|left|right|up|down"}}, Grammar::Args, &Session::Key,
         "release a key (escape is the back key; space also taps); runs that frame"},
        {"tilt", {{K::Real, "X"}}, Grammar::Args, &Session::Tilt, "the device's acceleration x is X g from now on",
         Needs::Game, true},
        {"screen", {{K::Pixels, "W"}, {K::Pixels, "H"}}, Grammar::Args, &Session::ScreenSize,
         "the screen is W x H pixels from now on (at first 1280 x 720)", Needs::Headless, true},
        {"seed", {{K::Seed, "N"}}, Grammar::Args, &Session::Seed,
         "seed the game's random numbers (as --seed); only before the game starts", Needs::Game, true},
        {"store", {{K::Literal, "set"}, {K::Word, "KEY"}, {K::Choice, "TYPE", "int|float"}, {K::Typed, "V"}},
         Grammar::Args, &Session::StoreSet, "write a saved key", Needs::Game, true},
        {"static", {{K::Literal, "set"}, {K::Word, "Class.field"}, {K::Word, "V"}}, Grammar::Args, &Session::StaticSet,
         "write a shared value: true|false, a number, a text, or null", Needs::Game, true},
        {"ads",
         {{K::Choice, "NETWORK", "velto|chartboost|adcolony|applovin|audience"},
          {K::Choice, "KIND", "interstitial|rewarded|banner"},
          {K::Choice, "FILL", "nofill|fill|not-showable|empty"}},
         Grammar::Args, &Session::AdsFill,
         "whether that network's loads of that kind fill from now on (in the simulator none\n"
         "fills until a line says so)",
         Needs::Game, true},
        {"ad", {{K::Choice, "ACTION", "close|finish|skip|click"}}, Grammar::Args, &Session::AdAction,
         "end the full-screen ad on show as the player does (click: open its link);\nruns a frame"},
        {"print", {}, Grammar::Print, &Session::Print, "write the answer on standard output"},
        {"expect", {}, Grammar::Expect, &Session::Expect, "fail unless the answer holds"},
        {"keep", {}, Grammar::Keep, &Session::Keep, "keep the answer as NAME, for a later VALUE $NAME"},
        {"screenshot", {{K::Word, "FILE"}}, Grammar::Args, &Session::Screenshot,
         "save the next frame drawn as a PNG\n(answered \"screenshot FILE WxH colours=N dominant=F\")", Needs::Screen},
        {"warp", {{K::Factor, "N"}}, Grammar::Args, &Session::Warp, "run up to N logic frames per frame drawn (at first 1)",
         Needs::Screen, true},
        {"freeze", {{K::Choice, "STATE", "on|off"}}, Grammar::Args, &Session::Freeze,
         "stop or restart the effects' animation clock (for reference pictures)", Needs::Screen, true},
        {"quit", {}, Grammar::Args, &Session::Quit, "end the run here (exit status 0)", Needs::Game, true},
    };
    return verbs;
}

const std::vector<QueryRow>& Session::QueryTable() {
    using K = ArgKind;
    const ArgSpec path{K::Path, "PATH"};
    static const std::vector<QueryRow> queries = {
        {"scene", {}, &Session::SceneName, "the loaded scene's name"},
        {"active", {path}, &Session::Active, "whether an object the path names is shown (an error when none exists)",
         Needs::Game, true},
        {"text", {path}, &Session::TextOf, "the text the object's Text shows"},
        {"interactable", {path}, &Session::Interactable, "whether the object's button can be pressed", Needs::Game, true},
        {"enabled", {path, {K::Word, "TYPE"}}, &Session::Enabled, "whether the object's component of that type is enabled",
         Needs::Game, true},
        {"field", {path, {K::Word, "TYPE"}, {K::Word, "FIELD"}}, &Session::Field,
         "a field of the object's component, as the scene file writes it"},
        {"position", {path}, &Session::Position, "the object's world position, \"x y z\""},
        {"store", {{K::Word, "KEY"}}, &Session::StoreValue, "a saved key's value, or absent"},
        {"static", {{K::Word, "Class.field"}}, &Session::StaticValue, "a shared value (null: a text not set)"},
        {"timescale", {}, &Session::TimeScale, "the game's time scale"},
        {"ad", {}, &Session::AdOnShow, "the full-screen ad on show, \"NETWORK KIND\", or none"},
        {"banner", {}, &Session::Banner, "the networks whose banners are on screen, joined by \"|\""},
        {"gui", {}, &Session::GuiLabels, "the labels of the last GUI pass, joined by \"|\""},
        {"log", {}, &Session::LogLines,
         "the game's log lines since the last log query, one a line; compared with\n"
         "a VALUE: whether one of them is VALUE",
         Needs::Game, false, nullptr, true},
        {"rect", {path}, &Session::RectOf, "the object's rectangle in window pixels, \"X Y W H\""},
        {"drawn", {path}, &Session::Drawn,
         "whether the object was drawn (on a line of its own:\n\"drawn glyphs=N filled=0|1 X Y W H\" or \"drawn none\")",
         Needs::Screen, true},
        {"adrect", {{K::Choice, "PART", "close|skip|card"}}, &Session::AdRect,
         "where that part of the ad on show is drawn, \"X Y W H\" in window pixels", Needs::Screen, false, "rect"},
        {"buttons", {}, &Session::Buttons,
         "every button drawn, a line \"button X Y W H INTERACTABLE PATH\" each, then \"end\"", Needs::Screen, false,
         nullptr, true},
        {"sounds", {}, &Session::Sounds, "the clips started so far, joined by \"|\"", Needs::Sound},
        {"stats", {}, &Session::Stats, "\"fps=F frames=N logic_ms=F scene_ms=F ui_ms=F draws=N triangles=N\"",
         Needs::Screen},
    };
    return queries;
}

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
std::string Bool(bool b) { return b ? "true" : "false"; }
std::string Vec(const eng::Vec3& v) { return eng::LogFloat(v.x) + " " + eng::LogFloat(v.y) + " " + eng::LogFloat(v.z); }
Answer Fails(std::string why) { return {false, std::move(why), {}, {}}; }
Answer Says(std::string text) { return {true, std::move(text), {}, {}}; }

// Banners are listed in this order.
const eng::AdNetwork kBannerOrder[] = {eng::AdNetwork::Velto, eng::AdNetwork::AudienceNetwork, eng::AdNetwork::AppLovin,
                                       eng::AdNetwork::Chartboost, eng::AdNetwork::AdColony};

// Whether `text` reads as a value of the shared value's type, as Statics::Write parses it.
bool FitsStatic(const eng::Statics::Ref& ref, const std::string& text) {
    return std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>) {
                return text == "true" || text == "false";
            } else if constexpr (std::is_same_v<T, int>) {
                const auto n = ReadNumber(text);
                return n && *n == std::floor(*n) && *n >= INT_MIN && *n <= INT_MAX;
            } else if constexpr (std::is_same_v<T, float>) {
                const auto n = ReadNumber(text);
                return n && std::fabs(*n) <= 3.4028234663852886e38;
            } else {
                return true;
            }
        },
        ref);
}

}  // namespace

bool ActOnAd(eng::AdSandbox& ads, AdChoice choice) {
    switch (choice) {
        case AdChoice::Close: return ads.Close();
        case AdChoice::Finish: return ads.Finish();
        case AdChoice::Skip: return ads.Skip();
        case AdChoice::Click: return ads.Click();
    }
    return false;
}

std::string Reply::Text() const {
    if (!ok()) return "error " + error;
    return Join(lines, "\n");
}

// The engine's log lines since the last `log` query. A long run without one keeps only its latest lines.
struct Session::LogTail {
    std::vector<std::string> lines;
    void Add(const std::string& line) {
        constexpr std::size_t kKeep = 20000;
        if (lines.size() >= kKeep) lines.erase(lines.begin(), lines.begin() + kKeep / 2);
        lines.push_back(line);
    }
};

Session::Session(Host& host) : host_(host), log_(std::make_shared<LogTail>()) {
    host_.engine().log().AddSink([tail = std::weak_ptr<LogTail>(log_)](const std::string& line) {
        if (auto t = tail.lock()) t->Add(line);
    });
}

Session::~Session() = default;

void Session::Check(const Command& c) {
    auto can = [&](Needs n, const char* name) {
        if (host_.Can(n)) return;
        throw ScriptError(c.line, Quoted(name) + (n == Needs::Headless ? " is for the simulator: this driver has a window"
                                                                     : " needs a window: this driver draws nothing"));
    };
    if (c.verb) can(c.verb->needs, c.verb->name);
    if (c.query) can(c.query->row->needs, c.query->row->name);
    if (c.verb && c.verb->run == &Session::Seed && checkedRunning_)
        throw ScriptError(c.line, "seed must come before the first line that runs the game");
    if (!c.verb || !c.verb->setup) checkedRunning_ = true;
    if (c.verb && c.verb->run == &Session::StaticSet) {
        const eng::Statics::Ref* ref = eng::Statics::Global().Find(c.args[1].text);
        if (!ref) throw ScriptError(c.line, "unknown shared value " + Quoted(c.args[1].text));
        if (!FitsStatic(*ref, c.args[2].text)) throw ScriptError(c.line, Quoted(c.args[2].text) + " does not fit " + c.args[1].text);
    }
    if (c.query) {
        const Query& q = *c.query;
        if (q.row->answer == &Session::Enabled || q.row->answer == &Session::Field) {
            const eng::TypeInfo* t = eng::TypeRegistry::Global().Find(q.args[1].text);
            if (!t) throw ScriptError(c.line, "unknown component type " + Quoted(q.args[1].text));
            if (q.row->answer == &Session::Field && !t->FindField(q.args[2].text))
                throw ScriptError(c.line, "component " + q.args[1].text + " has no field " + Quoted(q.args[2].text));
        }
        if (q.row->answer == &Session::StaticValue && !eng::Statics::Global().Find(q.args[0].text))
            throw ScriptError(c.line, "unknown shared value " + Quoted(q.args[0].text));
    }
    if (c.valueIsKept && !keptNames_.count(c.value))
        throw ScriptError(c.line, "no answer is kept as " + Quoted(c.value) + " (keep " + c.value + " QUERY first)");
    if (c.verb && c.verb->grammar == Grammar::Keep) keptNames_.insert(c.value);
}

void Session::Start(const Command& c) {
    reply_.reset();
    wait_ = Wait::None;
    try {
        if (c.verb) (this->*(c.verb->run))(c);
        else Bare(c);
    } catch (const std::exception& e) {
        wait_ = Wait::None;
        Fail(std::string("the game failed: ") + e.what());
    }
}

int Session::FramesWanted() const {
    if (wait_ != Wait::Frames && wait_ != Wait::Until) return 0;
    return static_cast<int>(std::min<long>(framesLeft_, warp_));
}

void Session::BeforeFrame() {
    // Behind a full-screen ad no frame runs, and the tapping waits with the game.
    if (!host_.ads().suspended() && tapping_.Due()) host_.Tap();
}

void Session::AfterFrame() {
    if (releaseAfterFrame_) {
        host_.PointerUp();
        releaseAfterFrame_ = false;
    }
    if (host_.engine().platform().quitRequested) finished_ = true;
    if (wait_ == Wait::Frames) {
        if (--framesLeft_ <= 0 || finished_) Done(replyWhenDone_);
    } else if (wait_ == Wait::Until) {
        const Answer a = Evaluate(*current_->query);
        if (a.ok && Holds(a)) Done();
        else if (--framesLeft_ <= 0 || finished_) Fail(Expected(*current_, a));
    }
}

void Session::AfterDraw() {
    if (wait_ != Wait::Drawn) return;
    std::string reply, error;
    if (host_.Screenshot(screenshotPath_, reply, error)) Done({reply});
    else Fail(error);
}

std::optional<Reply> Session::TakeReply() {
    std::optional<Reply> r = std::move(reply_);
    reply_.reset();
    return r;
}

Reply Session::Run(const Command& c) {
    Start(c);
    try {
        while (busy()) {
            if (wait_ == Wait::Drawn) {
                Fail("this driver draws nothing");
                break;
            }
            BeforeFrame();
            host_.RunFrame();
            AfterFrame();
        }
    } catch (const std::exception& e) {
        Fail(std::string("the game failed: ") + e.what());
    }
    return TakeReply().value_or(Reply{});
}

Reply Session::Run(std::string_view line, int lineNumber) {
    try {
        std::optional<Command> c = ParseLine(line, lineNumber);
        if (!c) return Reply{Reply::Status::Ok, {}, false, {}};
        Check(*c);
        return Run(*c);
    } catch (const ScriptError& e) {
        return Reply{Reply::Status::Malformed, {}, false, e.what()};
    }
}

void Session::Done(std::vector<std::string> lines, bool answers) {
    wait_ = Wait::None;
    reply_ = Reply{Reply::Status::Ok, std::move(lines), answers, {}};
}

void Session::Fail(std::string message) {
    wait_ = Wait::None;
    reply_ = Reply{Reply::Status::Failed, {}, false, std::move(message)};
}

void Session::RunFrames(long n, std::vector<std::string> reply) {
    host_.Start();
    if (n <= 0) return Done(std::move(reply));
    wait_ = Wait::Frames;
    framesLeft_ = n;
    replyWhenDone_ = std::move(reply);
}

Answer Session::Evaluate(const Query& q) {
    host_.Start();
    return (this->*(q.row->answer))(q);
}

std::string Session::Wanted(const Command& c) const {
    if (!c.valueIsKept) return c.value;
    const auto it = kept_.find(c.value);
    return it == kept_.end() ? std::string() : it->second;
}

bool Session::Holds(const Answer& a) const {
    const Command& c = *current_;
    const std::string wanted = Wanted(c);
    // Lines hold a value when one of them is that value.
    if (c.query->row->inLines)
        return (std::find(a.lines.begin(), a.lines.end(), wanted) != a.lines.end()) == (c.relation == Relation::Equal);
    switch (c.relation) {
        case Relation::Equal: return SameAnswer(a.text, wanted);
        case Relation::NotEqual: return !SameAnswer(a.text, wanted);
        default: break;
    }
    const auto x = ReadNumber(a.text), y = ReadNumber(wanted);
    if (!x || !y) return false;
    switch (c.relation) {
        case Relation::Less: return *x < *y;
        case Relation::LessOrEqual: return *x <= *y;
        case Relation::Greater: return *x > *y;
        case Relation::GreaterOrEqual: return *x >= *y;
        default: return false;
    }
}

std::string Session::Expected(const Command& c, const Answer& a) const {
    std::string s = "expected ";
    if (c.relation != Relation::Equal) s += std::string(RelationName(c.relation)) + " ";
    s += c.valueIsKept ? "$" + c.value + " (" + Wanted(c) + ")" : c.value;
    s += ", got ";
    if (!a.ok || !c.query->row->inLines) return s + a.text;
    return s + (a.lines.empty() ? "no line" : "the lines: " + Join(a.lines, "|"));
}

eng::SceneObject* Session::One(const std::string& path, std::string& error) {
    eng::Engine& e = host_.engine();
    if (!e.hasScene()) {
        error = "no scene is loaded";
        return nullptr;
    }
    std::vector<eng::SceneObject*> found;
    eng::MatchObjectPath(e.scene(), path, true, found);
    if (found.empty()) error = "no active object " + Quoted(path);
    else if (found.size() > 1) error = Quoted(path) + " matches " + std::to_string(found.size()) + " active objects";
    return found.size() == 1 ? found[0] : nullptr;
}

eng::SceneObject* Session::PressPoint(const std::string& path, eng::Vec2& at, bool mustReachButton) {
    host_.Start();
    std::string error;
    eng::SceneObject* o = One(path, error);
    if (!o) {
        Fail(error);
        return nullptr;
    }
    auto* button = o->Find<eng::Button>();
    if (mustReachButton) {
        if (!button) return Fail(Quoted(o->Path()) + " has no button"), nullptr;
        if (!button->enabledAndShown()) return Fail("the button on " + Quoted(o->Path()) + " is disabled"), nullptr;
        if (!button->interactable) return Fail("the button on " + Quoted(o->Path()) + " is not interactable"), nullptr;
    }
    auto* rect = o->Find<eng::UIRect>();
    if (!rect) return Fail(Quoted(o->Path()) + " has no UIRect to press"), nullptr;
    at = rect->ScreenRect().Center();
    // A real press lands on whatever is on top; a button hidden under another element cannot be pressed.
    if (button && button->enabledAndShown() && eng::UiSystem::ButtonAt(host_.engine().scene(), at) != button)
        return Fail("a press at the centre of " + Quoted(o->Path()) + " does not reach its button"), nullptr;
    if (host_.ads().suspended()) return Fail("a full-screen ad is on show"), nullptr;
    if (held_) return Fail("the pointer is held down on " + Quoted(heldPath_) + ": release it first"), nullptr;
    return o;
}

// ---- the verbs ----

void Session::Frames(const Command& c) { RunFrames(std::lround(c.args[0].number)); }

void Session::WaitSeconds(const Command& c) { RunFrames(std::lround(c.args[0].number * kFramesPerSecond)); }

void Session::Until(const Command& c) {
    current_ = c;
    const Answer a = Evaluate(*c.query);
    if (a.ok && Holds(a)) return Done();
    const long limit = std::lround(c.within * kFramesPerSecond);
    if (limit <= 0 || finished_) return Fail(Expected(c, a));
    wait_ = Wait::Until;
    framesLeft_ = limit;
}

void Session::TapOnce(const Command&) {
    host_.Tap();
    RunFrames(1);
}

void Session::Tapping(const Command& c) {
    tapping_.Set(c.args[0].number);
    Done();
}

void Session::Click(const Command& c) {
    eng::Vec2 at;
    if (!PressPoint(c.args[0].text, at, true)) return;
    host_.PointerDown(at);
    releaseAfterFrame_ = true;
    RunFrames(1, {"ok " + Pixels(at.x) + " " + Pixels(at.y)});
}

void Session::Press(const Command& c) {
    eng::Vec2 at;
    eng::SceneObject* o = PressPoint(c.args[0].text, at, false);
    if (!o) return;
    host_.PointerDown(at);
    held_ = true;
    heldPath_ = o->Path();
    RunFrames(1);
}

void Session::Release(const Command& c) {
    if (!held_) return Fail("the pointer is not held down (press first)");
    // The object pressed may be hidden by now; the path must still name it.
    bool same = c.args[0].text == heldPath_;
    if (!same && host_.engine().hasScene()) {
        std::vector<eng::SceneObject*> found;
        eng::MatchObjectPath(host_.engine().scene(), c.args[0].text, false, found);
        same = std::any_of(found.begin(), found.end(), [&](const eng::SceneObject* o) { return o->Path() == heldPath_; });
    }
    if (!same) return Fail("the pointer is held down on " + Quoted(heldPath_) + ", not on " + Quoted(c.args[0].text));
    host_.PointerUp();
    held_ = false;
    heldPath_.clear();
    RunFrames(1);
}

void Session::Key(const Command& c) {
    const auto key = static_cast<eng::Key>(c.args[0].choice);
    if (key == eng::Key::Space) host_.Tap();
    host_.ReleaseKey(key);
    RunFrames(1);
}

void Session::Tilt(const Command& c) {
    host_.SetTilt(static_cast<float>(c.args[0].number));
    Done();
}

void Session::ScreenSize(const Command& c) {
    host_.engine().SetScreenSize(static_cast<int>(c.args[0].number), static_cast<int>(c.args[1].number));
    Done();
}

void Session::Seed(const Command& c) {
    if (host_.engine().hasScene()) return Fail("the game has started: seed must come before its first frame (or use --seed)");
    host_.engine().random().Seed(static_cast<uint64_t>(c.args[0].number));
    Done();
}

void Session::StoreSet(const Command& c) {
    eng::Store& s = host_.engine().store();
    if (c.args[2].choice == 0) s.SetInt(c.args[1].text, static_cast<int32_t>(c.args[3].number));
    else s.SetFloat(c.args[1].text, static_cast<float>(c.args[3].number));
    Done();
}

void Session::StaticSet(const Command& c) {
    if (!eng::Statics::Global().Write(c.args[1].text, c.args[2].text))
        return Fail(Quoted(c.args[2].text) + " does not fit " + c.args[1].text);
    Done();
}

void Session::AdsFill(const Command& c) {
    // The choices are written in the order of the sandbox's enums.
    host_.ads().SetFill(static_cast<eng::AdNetwork>(c.args[0].choice), static_cast<eng::AdKind>(c.args[1].choice),
                        static_cast<eng::AdFill>(c.args[2].choice));
    Done();
}

void Session::AdAction(const Command& c) {
    host_.Start();
    if (!ActOnAd(host_.ads(), static_cast<AdChoice>(c.args[0].choice))) return Fail("no full-screen ad is on show");
    RunFrames(1);
}

void Session::Print(const Command& c) {
    const Answer a = Evaluate(*c.query);
    if (!a.ok) return Fail(a.text);
    if (c.query->row->inLines) return Done(a.lines, true);
    Done({a.detail.empty() ? a.text : a.detail}, true);
}

void Session::Expect(const Command& c) {
    current_ = c;
    const Answer a = Evaluate(*c.query);
    if (!a.ok) return Fail(a.text);
    if (!Holds(a)) return Fail(Expected(c, a));
    Done();
}

void Session::Keep(const Command& c) {
    const Answer a = Evaluate(*c.query);
    if (!a.ok) return Fail(a.text);
    kept_[c.value] = a.text;
    Done();
}

void Session::Bare(const Command& c) {
    const Answer a = Evaluate(*c.query);
    if (!a.ok) return Fail(a.text);
    const QueryRow& row = *c.query->row;
    if (row.inLines) {
        std::vector<std::string> lines = a.lines;
        lines.push_back("end");
        return Done(std::move(lines), true);
    }
    Done({std::string(row.reply ? row.reply : row.name) + " " + (a.detail.empty() ? a.text : a.detail)}, true);
}

void Session::Screenshot(const Command& c) {
    screenshotPath_ = c.args[0].text;
    wait_ = Wait::Drawn;
}

void Session::Warp(const Command& c) {
    warp_ = static_cast<int>(c.args[0].number);
    Done();
}

void Session::Freeze(const Command& c) {
    host_.Freeze(c.args[0].choice == 0);
    Done();
}

void Session::Quit(const Command&) {
    finished_ = true;
    Done();
}

// ---- the queries ----

Answer Session::SceneName(const Query&) {
    const eng::Engine& e = host_.engine();
    return Says(e.hasScene() ? e.scene().name() : "none");
}

Answer Session::Active(const Query& q) {
    std::vector<eng::SceneObject*> found;
    eng::MatchObjectPath(host_.engine().scene(), q.args[0].text, false, found);
    if (found.empty()) return Fails("no object " + Quoted(q.args[0].text));
    return Says(Bool(std::any_of(found.begin(), found.end(), [](const eng::SceneObject* o) { return o->shownInTree(); })));
}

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
        eng::Component* c = o.FindByType(q.args[1].text);
        return c ? Says(Bool(c->enabled())) : Fails(Quoted(o.Path()) + " has no " + q.args[1].text);
    });
}

Answer Session::Field(const Query& q) {
    return OnObject(q, [&](eng::SceneObject& o) {
        eng::Component* c = o.FindByType(q.args[1].text);
        if (!c) return Fails(Quoted(o.Path()) + " has no " + q.args[1].text);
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
    if (!s.HasKey(key)) return Says("absent");
    // An int key reads the same whatever the default; a float key reads its own value whatever the default.
    if (s.GetInt(key, INT32_MIN) == s.GetInt(key, INT32_MAX)) return Says(std::to_string(s.GetInt(key)));
    return Says(eng::LogFloat(s.GetFloat(key)));
}

Answer Session::StaticValue(const Query& q) {
    auto v = eng::Statics::Global().Read(q.args[0].text);
    if (!v) return Fails("unknown shared value " + Quoted(q.args[0].text));
    return Says(*v);
}

Answer Session::TimeScale(const Query&) { return Says(eng::LogFloat(host_.engine().time().timeScale())); }

Answer Session::AdOnShow(const Query&) {
    const eng::ShownAd* ad = host_.ads().onShow();
    if (!ad) return Says("none");
    return Says(std::string(eng::AdNetworkName(ad->network)) + " " + std::string(eng::AdKindName(ad->kind)));
}

Answer Session::Banner(const Query&) {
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
    Answer a{true, "", std::move(log_->lines), {}};
    log_->lines.clear();
    a.text = Join(a.lines, "|");
    return a;
}

Answer Session::Drawn(const Query& q) {
    std::string error;
    eng::SceneObject* o = One(q.args[0].text, error);
    const std::optional<std::string> drawn = o ? host_.Drawn(*o) : std::nullopt;
    if (!drawn) return {true, "false", {}, "none"};
    return {true, "true", {}, *drawn};
}

namespace {
std::string WindowRect(const Host& host, const eng::Rect& r) {
    const eng::Vec2 a = host.ToWindow({r.x, r.y}), b = host.ToWindow({r.x + r.width, r.y + r.height});
    return Pixels(a.x) + " " + Pixels(a.y) + " " + Pixels(b.x - a.x) + " " + Pixels(b.y - a.y);
}
}  // namespace

Answer Session::RectOf(const Query& q) {
    return OnObject(q, [&](eng::SceneObject& o) {
        auto* r = o.Find<eng::UIRect>();
        return r ? Says(WindowRect(host_, r->ScreenRect())) : Fails(Quoted(o.Path()) + " has no UIRect");
    });
}

Answer Session::AdRect(const Query& q) {
    if (!host_.ads().onShow()) return Fails("no full-screen ad is on show");
    const std::optional<eng::Rect> r = host_.AdPartRect(static_cast<AdPart>(q.args[0].choice));
    if (!r) return Fails("this driver draws no ad");
    return Says(WindowRect(host_, *r));
}

Answer Session::Buttons(const Query&) {
    Answer a;
    a.lines = host_.Buttons();
    a.text = Join(a.lines, "|");
    return a;
}

Answer Session::Sounds(const Query&) { return Says(host_.Sounds()); }

Answer Session::Stats(const Query&) { return Says(host_.Stats()); }

}  // namespace cmd
