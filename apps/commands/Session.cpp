/*
 * Carries out commands of the script language against the game that a Host drives, and turns what
 * happens into a Reply. A line is checked first; Start then calls the handler its row names, which
 * either settles the reply at once through Done or Fail, or sets wait_ and leaves the rest to the
 * driver's frames. AfterFrame ends waits for frames and conditions, AfterDraw ends a wait for a
 * picture, and TakeReply hands the result over. Run makes those calls itself for a driver that
 * draws nothing. The commands share the pointer state, the kept values and finished_, so each one
 * builds on what earlier ones left.
 */
#include "apps/commands/Session.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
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

namespace {

// Whether `text` reads as a value of the shared value's type, as Statics::Write parses it.
bool FitsStatic(const eng::Statics::Ref& ref, const std::string& text) {
    // Only the type of the pointer matters here: the shared value itself is neither read nor
    // changed, so a whole script can be checked before the game is touched.
    return std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>) {
                return text == "true" || text == "false";
            } else if constexpr (std::is_same_v<T, int>) {
                const auto n = ReadNumber(text);
                // 2.5 fails because its floor is 2, and 2147483648 fails because it is one above
                // INT_MAX.
                return n && *n == std::floor(*n) && *n >= INT_MIN && *n <= INT_MAX;
            } else if constexpr (std::is_same_v<T, float>) {
                const auto n = ReadNumber(text);
                // The bound is the largest finite float; a larger number could not be stored as
                // one.
                return n && std::fabs(*n) <= 3.4028234663852886e38;
            } else {
                // For the remaining types each text passes here, and Write has the last word when
                // StaticSet runs.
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
    // Reached only by a value outside the four choices, which AdAction could produce by casting a
    // number; it counts as no action taken.
    return false;
}

std::string Reply::Text() const {
    if (!ok()) return "error " + error;
    return Join(lines, "\n");
}

Session::Session(Host& host) : host_(host), log_(std::make_shared<LogTail>()) {
    // The sink shares the tail, closed when the session ends: a plain check per line, where locking a weak pointer
    // would cost two atomic steps.
    host_.engine().log().AddSink([tail = log_](std::string_view line) {
        if (tail->open) tail->Add(line);
    });
}

// The sink stays registered with the engine and keeps its own share of the tail, so closing the
// tail is what stops it from collecting lines.
Session::~Session() { log_->open = false; }

// Also records what it has seen, in checkedRunning_ and keptNames_, so lines must be checked in
// script order. Rows are recognised by their handler, not by their name, so these rules survive
// the renaming of a verb.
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
    // A line without a verb counts as running the game, because Bare answers through Evaluate,
    // which starts the host. So `scene` followed by `seed 7` is refused.
    if (!c.verb || c.verb->kind != VerbKind::Setting) checkedRunning_ = true;
    if (c.verb && c.verb->run == &Session::StaticSet) {
        const eng::Statics::Ref* ref = eng::Statics::Global().Find(c.args[1].text);
        if (!ref) throw ScriptError(c.line, "unknown shared value " + Quoted(c.args[1].text));
        if (!FitsStatic(*ref, c.args[2].text)) throw ScriptError(c.line, Quoted(c.args[2].text) + " does not fit " + c.args[1].text);
    }
    if (c.query) {
        const Query& q = *c.query;
        // Types and fields are registered apart from any scene, so they can be looked up now;
        // whether the object exists is found out when the query runs.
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
    // Added when the line is checked, not when it runs, so that CheckScript accepts a later line
    // naming the value. The name stays even if the keep fails at run time, a case Wanted covers.
    if (c.verb && c.verb->grammar == Grammar::Keep) keptNames_.insert(c.value);
}

// Goes on after a log query is found, since the later lines still need their Check. The test looks
// at the query, so a log query under print, expect or until counts as well.
void Session::CheckScript(const std::vector<Command>& script) {
    bool readsLog = false;
    for (const Command& c : script) {
        Check(c);
        readsLog = readsLog || (c.query && c.query->row->answer == &Session::LogLines);
    }
    if (!readsLog) log_->open = false;
}

// Drops a reply not yet taken and a wait still in progress, so take the reply and let busy() turn
// false before starting the next command. A standard exception from a handler becomes a failed
// reply instead of reaching the driver.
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
    // With 120 frames left and a warp of 50, successive batches are 50, 50 and 20.
    return static_cast<int>(std::min<long>(framesLeft_, warp_));
}

void Session::BeforeFrame() {
    // Behind a full-screen ad no frame runs, and the tapping waits with the game.
    if (!host_.ads().suspended() && tapping_.Due()) host_.Tap();
}

// The order matters: a click's pointer goes up first, then a quit is noticed, and only then is the
// wait judged, so a quit on this very frame already ends it.
void Session::AfterFrame() {
    if (releaseAfterFrame_) {
        host_.PointerUp();
        releaseAfterFrame_ = false;
    }
    if (host_.engine().platform().quitRequested) finished_ = true;
    if (wait_ == Wait::Frames) {
        // A quit cuts the wait short but still gives the normal reply: `frames 100` replies ok
        // even if the game quits on its 40th frame.
        if (--framesLeft_ <= 0 || finished_) Done(replyWhenDone_);
    } else if (wait_ == Wait::Until) {
        const Answer a = Evaluate(*current_->query);
        // The condition is judged before the countdown and the quit, so one that comes true on the
        // last frame still passes. An answer that is not ok does not fail the line; it keeps
        // waiting until the frames run out.
        if (a.ok && UntilHolds(a)) Done();
        else if (--framesLeft_ <= 0 || finished_) Fail(Expected(*current_, a));
    }
}

// Does nothing under any other wait, so a driver can call it after each frame it draws.
void Session::AfterDraw() {
    if (wait_ != Wait::Drawn) return;
    std::string reply, error;
    if (host_.Screenshot(screenshotPath_, reply, error)) Done({reply});
    else Fail(error);
}

std::optional<Reply> Session::TakeReply() {
    std::optional<Reply> r = std::move(reply_);
    // Moving from an optional leaves it engaged, so without the reset the next call would hand out
    // an emptied reply.
    reply_.reset();
    return r;
}

Reply Session::Run(const Command& c) {
    Start(c);
    try {
        while (busy()) {
            // No frame is drawn in this loop, so a wait for a picture would never end.
            if (wait_ == Wait::Drawn) {
                Fail("this driver draws nothing");
                break;
            }
            BeforeFrame();
            host_.RunFrame();
            AfterFrame();
        }
    } catch (const std::exception& e) {
        // Fail also clears the wait, so the session can take another command after the game threw.
        Fail(std::string("the game failed: ") + e.what());
    }
    return TakeReply().value_or(Reply{});
}

// A line that ParseLine or Check refuses comes back as Malformed; a failure while it runs comes
// back as Failed from the other Run.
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

// A later Done or Fail replaces an earlier reply, so a handler must return as soon as it has
// called either.
void Session::Done(std::vector<std::string> lines, bool answers) {
    wait_ = Wait::None;
    reply_ = Reply{Reply::Status::Ok, std::move(lines), answers, {}};
}

void Session::Fail(std::string message) {
    wait_ = Wait::None;
    reply_ = Reply{Reply::Status::Failed, {}, false, std::move(message)};
}

// Starts the host even when no frame is asked for, so a count of 0 still gets the game going and
// replies at once.
void Session::RunFrames(long n, std::vector<std::string> reply) {
    host_.Start();
    if (n <= 0) return Done(std::move(reply));
    wait_ = Wait::Frames;
    framesLeft_ = n;
    replyWhenDone_ = std::move(reply);
}

// An until calls this after each frame it waits, so the host's Start must put up with being called
// again.
Answer Session::Evaluate(const Query& q) {
    host_.Start();
    return (this->*(q.row->answer))(q);
}

const std::string& Session::Wanted(const Command& c) const {
    // Static because a reference is returned. It stands in for a name that passed Check but whose
    // keep line failed when it ran.
    static const std::string kNone;
    if (!c.valueIsKept) return c.value;
    const auto it = kept_.find(c.value);
    return it == kept_.end() ? kNone : it->second;
}

// Reads the command from current_, so Until and Expect must set that first. For an answer in
// lines, not-equal means that no line is the value.
bool Session::Holds(const Answer& a) const {
    const Command& c = *current_;
    const std::string& wanted = Wanted(c);
    // Lines hold a value when one of them is that value.
    if (c.query->row->inLines)
        return (std::find(a.lines.begin(), a.lines.end(), wanted) != a.lines.end()) == (c.relation == Relation::Equal);
    switch (c.relation) {
        case Relation::Equal: return SameAnswer(a.text, wanted);
        case Relation::NotEqual: return !SameAnswer(a.text, wanted);
        default: break;
    }
    const auto x = ReadNumber(a.text), y = ReadNumber(wanted);
    // If either side is not a number, all four orderings are false, so a failed `<` does not imply
    // `>=`.
    if (!x || !y) return false;
    switch (c.relation) {
        case Relation::Less: return *x < *y;
        case Relation::LessOrEqual: return *x <= *y;
        case Relation::Greater: return *x > *y;
        case Relation::GreaterOrEqual: return *x >= *y;
        default: return false;
    }
}

bool Session::UntilHolds(const Answer& a) {
    if (current_->query->row->inLines) return Holds(a);
    Verdict& v = lastVerdict_;
    if (!v.kept || a.text != v.text) {
        v.held = Holds(a);
        v.text = a.text;
        v.kept = true;
    }
    return v.held;
}

// With 10 kept as best and an answer of 12, an equality reads "expected $best (10), got 12".
std::string Session::Expected(const Command& c, const Answer& a) const {
    std::string s = "expected ";
    if (c.relation != Relation::Equal) s += std::string(RelationName(c.relation)) + " ";
    s += c.valueIsKept ? "$" + c.value + " (" + Wanted(c) + ")" : c.value;
    s += ", got ";
    // When the query has no answer, the text holds the reason, also for queries that answer in
    // lines.
    if (!a.ok || !c.query->row->inLines) return s + a.text;
    return s + (a.lines.empty() ? "no line" : "the lines: " + Join(a.lines, "|"));
}

// Several matches are an error rather than a pick of the first, so a script cannot silently act on
// the wrong object. `error` is left untouched on success.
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

// Replies the failure itself, so a caller that gets nullptr just returns. `at` may already be
// written when a later test fails, so use it only with a non-null result.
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
    // A control that is no button (the pedal button) must be what the press lands on, itself or a part of it.
    if (!button) {
        const eng::UiElement* hit = eng::UiSystem::ElementAt(host_.engine().scene(), at);
        // Climbs from the element hit towards the root. Meeting `o` means the hit was on it or
        // inside it; ending at null means nothing was hit or it belongs elsewhere.
        const eng::SceneObject* a = hit ? &hit->object() : nullptr;
        while (a && a != o) a = a->parent();
        if (!a) return Fail("a press at the centre of " + Quoted(o->Path()) + " does not reach it"), nullptr;
    }
    if (host_.ads().suspended()) return Fail("a full-screen ad is on show"), nullptr;
    if (held_) return Fail("the pointer is held down on " + Quoted(heldPath_) + ": release it first"), nullptr;
    return o;
}

void Session::Frames(const Command& c) { RunFrames(std::lround(c.args[0].number)); }

// Rounds to the nearest frame, so a wait shorter than half a frame runs none.
void Session::WaitSeconds(const Command& c) { RunFrames(std::lround(c.args[0].number * kFramesPerSecond)); }

void Session::Until(const Command& c) {
    // Copied because AfterFrame judges the condition on later frames, when the caller's command
    // may be gone.
    current_ = c;
    // Without this, a new condition whose answer reads the same as the last one's would inherit
    // the old verdict.
    lastVerdict_.kept = false;
    const Answer a = Evaluate(*c.query);
    if (a.ok && UntilHolds(a)) return Done();
    const long limit = std::lround(c.within * kFramesPerSecond);
    // The condition was already judged once above, so one that holds at the start costs no frames
    // even after a quit.
    if (limit <= 0 || finished_) return Fail(Expected(c, a));
    wait_ = Wait::Until;
    framesLeft_ = limit;
}

// Recorder counts exactly one replayed frame for each tap, click, press, release and key line;
// running a different number here or in those handlers would put recordings out of step.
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
    // The pointer goes up in AfterFrame, so the click's one frame still sees it down.
    releaseAfterFrame_ = true;
    RunFrames(1, {"ok " + Pixels(at.x) + " " + Pixels(at.y)});
}

void Session::Press(const Command& c) {
    eng::Vec2 at;
    eng::SceneObject* o = PressPoint(c.args[0].text, at, false);
    if (!o) return;
    host_.PointerDown(at);
    held_ = true;
    // Keeps the object's own path rather than the text typed or the pointer: Release may spell it
    // differently, and the object may be gone by then.
    heldPath_ = o->Path();
    RunFrames(1);
}

void Session::Release(const Command& c) {
    if (!held_) return Fail("the pointer is not held down (press first)");
    // The object pressed may be hidden by now; the path must still name it.
    bool same = c.args[0].text == heldPath_;
    // The exact path is accepted without a search, even if the object no longer exists. Otherwise
    // one match with the held path is enough, however many others there are.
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
    // The choice is cast straight to the engine's enum, so the words of this argument must follow
    // its values.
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
    // Check only sees the order of lines; this also catches a game that got its scene some other
    // way.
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
    // Recorder::AdEnded owes the replay a frame for the one run here, so the two must change
    // together.
    RunFrames(1);
}

void Session::Print(const Command& c) {
    const Answer a = Evaluate(*c.query);
    if (!a.ok) return Fail(a.text);
    if (c.query->row->inLines) return Done(a.lines, true);
    Done({a.detail.empty() ? a.text : a.detail}, true);
}

// Unlike Until, a query without an answer fails at once.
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
    // Keeps the text that comparisons use, not the detail Print may show. A failed query leaves
    // the earlier value in place.
    kept_[c.value] = a.text;
    Done();
}

void Session::Bare(const Command& c) {
    const Answer a = Evaluate(*c.query);
    if (!a.ok) return Fail(a.text);
    const QueryRow& row = *c.query->row;
    if (row.inLines) {
        std::vector<std::string> lines = a.lines;
        // Closes the list so that a reader of the replies knows where it stops; Print adds no such
        // line.
        lines.push_back("end");
        return Done(std::move(lines), true);
    }
    Done({std::string(row.reply ? row.reply : row.name) + " " + (a.detail.empty() ? a.text : a.detail)}, true);
}

// Leaves the reply to AfterDraw. FramesWanted stays 0 meanwhile, so the driver has to draw without
// running frames for it.
void Session::Screenshot(const Command& c) {
    screenshotPath_ = c.args[0].text;
    wait_ = Wait::Drawn;
}

// Limits how many frames FramesWanted asks for at a time, not how many a command runs in all.
void Session::Warp(const Command& c) {
    warp_ = static_cast<int>(c.args[0].number);
    Done();
}

void Session::Freeze(const Command& c) {
    host_.Freeze(c.args[0].choice == 0);
    Done();
}

// Later lines can still run, but a frame wait then ends after its first frame, and an until fails
// unless it holds at once.
void Session::Quit(const Command&) {
    finished_ = true;
    Done();
}

}  // namespace cmd
