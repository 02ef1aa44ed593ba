#pragma once
// Runs commands of the language against a driver's game. A driver without a screen hands it a line or a parsed
// command and gets the reply once the frames it asked for have run (Run); the window steps it from its own loop,
// drawing between frames (Start, FramesWanted, BeforeFrame, AfterFrame, AfterDraw, TakeReply).
//
//   cmd::HeadlessHost host(engine, ads);       // or a driver's own Host
//   cmd::Session session(host);
//   std::string reply = session.Run("until scene GamePlay within 5").Text();   // "ok", or "error ..."
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/commands/Host.h"
#include "apps/commands/Language.h"
#include "apps/commands/Tapping.h"
#include "platform/engine/Statics.h"

namespace cmd {

struct Answer {
    bool ok = true;                  // false: the question has no answer; `text` says why
    std::string text;                // what expect and until compare and print prints
    std::vector<std::string> lines;  // a query answered in lines (log, buttons)
    std::string detail;              // shown instead of `text` when set (drawn)
};

struct Reply {
    enum class Status { Ok, Failed, Malformed };
    Status status = Status::Ok;
    std::vector<std::string> lines;  // "ok", "ok X Y", an answer, ...
    bool answers = false;            // the lines answer a question (print, a query of its own): a script's output
    std::string error;               // Failed, Malformed: why, without the line number

    bool ok() const { return status == Status::Ok; }
    // One text for a hook: the lines joined by "\n", or "error " and the message.
    std::string Text() const;
};

class Session {
public:
    explicit Session(Host& host);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // What only the running game and the driver can tell: component types, fields and shared values the line
    // names, values kept before, whether this driver can run it. Throws ScriptError.
    void Check(const Command& c);
    // Check for each line of a whole script, before any of it runs. When no line reads the log, the session keeps
    // none of the engine's lines (a run's lines would otherwise pile up for nobody).
    void CheckScript(const std::vector<Command>& script);
    // Starts a command (checked); a command that needs no frames has its reply ready at once.
    void Start(const Command& c);
    bool busy() const { return wait_ != Wait::None; }
    // Logic frames the command wants before it can reply, at most warp() (0: none, or it waits for a drawn frame).
    int FramesWanted() const;
    // Around each logic frame the driver runs while busy.
    void BeforeFrame();
    void AfterFrame();
    // After a frame is drawn and before it is shown.
    void AfterDraw();
    std::optional<Reply> TakeReply();

    // Starts a command and runs the frames it wants through the host.
    Reply Run(const Command& c);
    // One line of the language: parsed, checked and run. A blank line replies nothing.
    Reply Run(std::string_view line, int lineNumber = 0);

    // `quit` ran, or the game asked to quit: a driver ends its run.
    bool finished() const { return finished_; }
    int warp() const { return warp_; }

    using Verb = void (Session::*)(const Command&);
    using Ask = Answer (Session::*)(const Query&);
    static const std::vector<VerbRow>& VerbTable();
    static const std::vector<QueryRow>& QueryTable();

private:
    enum class Wait { None, Frames, Until, Drawn };

    void Done(std::vector<std::string> lines = {"ok"}, bool answers = false);
    void Fail(std::string message);
    void RunFrames(long n, std::vector<std::string> reply = {"ok"});
    Answer Evaluate(const Query& q);
    bool Holds(const Answer& a) const;
    // Holds, for the until line that waits: judged again only when the answer's text changes.
    bool UntilHolds(const Answer& a);
    const std::string& Wanted(const Command& c) const;
    std::string Expected(const Command& c, const Answer& a) const;
    eng::SceneObject* One(const std::string& path, std::string& error);
    // Answers about the one active object the query's PATH names.
    Answer OnObject(const Query& q, const std::function<Answer(eng::SceneObject&)>& ask);
    // The object a press on `path` lands on, its centre in `at`; nullptr with a failure replied.
    eng::SceneObject* PressPoint(const std::string& path, eng::Vec2& at, bool mustReachButton);

    // The verbs.
    void Frames(const Command& c);
    void WaitSeconds(const Command& c);
    void Until(const Command& c);
    void TapOnce(const Command& c);
    void Tapping(const Command& c);
    void Click(const Command& c);
    void Press(const Command& c);
    void Release(const Command& c);
    void Key(const Command& c);
    void Tilt(const Command& c);
    void ScreenSize(const Command& c);
    void Seed(const Command& c);
    void StoreSet(const Command& c);
    void StaticSet(const Command& c);
    void AdsFill(const Command& c);
    void AdAction(const Command& c);
    void Print(const Command& c);
    void Expect(const Command& c);
    void Keep(const Command& c);
    void Screenshot(const Command& c);
    void Warp(const Command& c);
    void Freeze(const Command& c);
    void Quit(const Command& c);
    void Bare(const Command& c);

    // The queries.
    Answer SceneName(const Query& q);
    Answer Active(const Query& q);
    Answer TextOf(const Query& q);
    Answer Interactable(const Query& q);
    Answer Enabled(const Query& q);
    Answer Field(const Query& q);
    Answer Position(const Query& q);
    Answer StoreValue(const Query& q);
    Answer StaticValue(const Query& q);
    Answer TimeScale(const Query& q);
    Answer Acceleration(const Query& q);
    Answer AdOnShow(const Query& q);
    Answer Banner(const Query& q);
    Answer GuiLabels(const Query& q);
    Answer LogLines(const Query& q);
    Answer Drawn(const Query& q);
    Answer RectOf(const Query& q);
    Answer AdRect(const Query& q);
    Answer Buttons(const Query& q);
    Answer Sounds(const Query& q);
    Answer Stats(const Query& q);

    // The engine's log lines since the last `log` query. A long run without one keeps only its latest lines.
    // The lines end to end in one text, so a line logged every frame costs no allocation of its own.
    class LogTail {
    public:
        void Add(std::string_view line) {
            constexpr std::size_t kKeep = 20000;
            if (ends_.size() >= kKeep) {
                const std::size_t cut = ends_[kKeep / 2 - 1];
                text_.erase(0, cut);
                ends_.erase(ends_.begin(), ends_.begin() + kKeep / 2);
                for (auto& e : ends_) e -= cut;
            }
            text_.append(line);
            ends_.push_back(text_.size());
        }
        // The lines kept, oldest first; the tail is empty after.
        std::vector<std::string> Take() {
            std::vector<std::string> lines;
            lines.reserve(ends_.size());
            std::size_t from = 0;
            for (const std::size_t e : ends_) lines.emplace_back(text_, from, e - from), from = e;
            text_.clear();
            ends_.clear();
            return lines;
        }

        // false once the session has ended (the engine may log on without it), or when its script never reads it
        bool open = true;

    private:
        std::string text_;
        std::vector<std::size_t> ends_;
    };
    Host& host_;
    std::shared_ptr<LogTail> log_;  // the engine's log sink shares it: the session may end first
    Wait wait_ = Wait::None;
    long framesLeft_ = 0;
    std::optional<Command> current_;  // until: the condition
    // The until line's last answer and whether it held. The value it waits for cannot change while it waits, so
    // a frame answering the same text (nearly every frame) needs no comparing. Answers in lines are not kept.
    struct Verdict {
        bool kept = false;
        bool held = false;
        std::string text;
    } lastVerdict_;
    std::vector<std::string> replyWhenDone_;
    std::optional<Reply> reply_;
    std::string screenshotPath_;
    TapSchedule tapping_;
    bool releaseAfterFrame_ = false;      // a click's or tap's pointer goes up on the next frame
    bool held_ = false;                   // `press` holds the pointer down
    std::string heldPath_;                // on this object
    int warp_ = 1;
    bool finished_ = false;
    std::map<std::string, std::string, std::less<>> kept_;
    std::set<std::string, std::less<>> keptNames_;  // as checked, so a later line may name them
    bool checkedRunning_ = false;                   // a line that runs the game was checked
    std::string staticName_;                        // the shared value the last static query named
    const eng::Statics::Ref* staticRef_ = nullptr;
};

}  // namespace cmd
