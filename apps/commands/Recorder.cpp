#include "apps/commands/Recorder.h"

#include "apps/commands/Language.h"
#include "apps/commands/Values.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace cmd {

namespace {

// A word as a script writes it: in double quotes when it holds blanks or would start a comment.
std::string Word(const std::string& s) {
    if (!s.empty() && s.find_first_of(" \t\r#\"") == std::string::npos) return s;
    return "\"" + s + "\"";
}

std::string ValueOf(const eng::StoreBackend::Value& v) {
    return v.type == eng::StoreBackend::Value::Type::Int ? std::to_string(v.i) : eng::LogFloat(v.f);
}

}  // namespace

void Recorder::Begin(eng::Engine& engine, const eng::AdSandbox& ads, uint64_t seed, const std::string& note) {
    Write("# A recorded session; replay it with `cadence sim --script FILE`.");
    if (!note.empty()) Write("# " + EscapeControls(note));
    Write("seed " + std::to_string(seed));
    width_ = engine.screen().width;
    height_ = engine.screen().height;
    const eng::Screen start;
    if (width_ != start.width || height_ != start.height)
        Write("screen " + std::to_string(width_) + " " + std::to_string(height_));
    for (const auto& [key, value] : engine.store().Entries())
        Write("store set " + Word(key) + (value.type == eng::StoreBackend::Value::Type::Int ? " int " : " float ") +
              ValueOf(value));
    const VerbRow& fill = *FindVerb("ads");
    for (int n = 0; n < 5; ++n)
        for (int k = 0; k < 3; ++k) {
            const eng::AdFill f = ads.fill(static_cast<eng::AdNetwork>(n), static_cast<eng::AdKind>(k)).fill;
            Write("ads " + ChoiceWord(fill.args[0], n) + " " + ChoiceWord(fill.args[1], k) + " " +
                  ChoiceWord(fill.args[2], static_cast<int>(f)));
        }
    engine_ = &engine;
}

void Recorder::BeforeFrame(eng::Engine& engine) {
    engine_ = &engine;
    // The replay stops where the game quit; what the driver runs after that is not the player's.
    if (quit_ || engine.platform().quitRequested) {
        quit_ = true;
        return;
    }
    ++frame_;
    eventsThisFrame_ = 0;
    const eng::Input& in = engine.input();
    const eng::Screen& screen = engine.screen();
    if (screen.width != width_ || screen.height != height_) {
        width_ = screen.width;
        height_ = screen.height;
        Setting("screen " + std::to_string(width_) + " " + std::to_string(height_));
    }
    if (in.acceleration.x != tilt_) {
        tilt_ = in.acceleration.x;
        Setting("tilt " + eng::LogFloat(tilt_));
    }
    if (press_ && (in.pointerUp || !in.pointerHeld || in.pointerDown)) Resolve(frame_, true);
    if (in.pointerDown) {
        std::string path;
        if (engine.hasScene())
            if (const eng::Button* b = eng::UiSystem::ButtonAt(engine.scene(), in.pointerPosition); b && b->interactable)
                path = b->object().Path();
        BeginEvent();
        press_ = Press{path, frame_};
        if (!in.pointerHeld) Resolve(frame_ + 1, true);  // it went up before this frame
    }
    if (in.keyReleased(eng::Key::Escape)) Event("key escape");
    if (eventsThisFrame_ == 0) {
        if (owed_ > 0) --owed_;
        else ++idle_;
    }
    held_ = in.pointerHeld;
}

void Recorder::AdEnded(AdChoice choice, const eng::AdSandbox& ads) {
    if (quit_) return;
    // The press that put the ad up went up behind it.
    if (press_) Resolve(press_->frame + 1, true);
    FlushIdle();
    // The verb's choices are written in the order of AdChoice.
    Out("ad " + ChoiceWord(FindVerb("ad")->args[0], static_cast<int>(choice)));
    // The replay runs a frame after the choice; here the game runs it with the next input.
    if (!ads.suspended()) ++owed_;
}

void Recorder::Finish(eng::Engine& engine) {
    if (press_) Resolve(held_ ? frame_ + 2 : press_->frame + 1, !held_);
    quit_ = quit_ || engine.platform().quitRequested;
    if (quit_ && lastEventFrame_ == frame_ && eventsThisFrame_ == 1 && beforeLastEvent_ && last_ && idle_ == 0) {
        // The replay stops with the line that quit, so where the session stood is checked just before it.
        WriteEnding(*beforeLastEvent_, "# Where the session stood before its last input, which quit the game:");
        Write(*last_);
        last_.reset();
        return;
    }
    FlushIdle();
    if (last_) Write(*last_);
    last_.reset();
    WriteEnding(EndingOf(engine), quit_ ? "# Where the session ended (the game quit: a replay stops before this):"
                                        : "# Where the session ended:");
}

std::string Recorder::EndingNow(eng::Engine& engine) const {
    std::string text;
    Recorder copy = *this;
    copy.sink_ = [&text](const std::string& t) { text += t; };
    copy.Finish(engine);
    return text;
}

void Recorder::BeginEvent() {
    if (eventsThisFrame_ == 0) {
        beforeLastEvent_ = EndingOf(*engine_);
        lastEventFrame_ = frame_;
    }
    // A line runs one frame: a second input on this frame, or one on a frame an `ad` line already ran, comes a
    // frame later in the replay, and the replay skips the next idle frame to stay in step.
    if (eventsThisFrame_ > 0) {
        ++owed_;
        ++shifted_;
    } else if (owed_ > 0) {
        ++shifted_;
    }
    ++eventsThisFrame_;
    FlushIdle();
}

void Recorder::Event(const std::string& line) {
    BeginEvent();
    Out(line);
}

void Recorder::Setting(const std::string& line) {
    FlushIdle();
    Out(line);
}

void Recorder::Out(const std::string& line) {
    if (press_) {
        behindPress_.push_back(line);
        return;
    }
    if (last_) Write(*last_);
    last_ = line;
}

void Recorder::Write(const std::string& line) { sink_(line + "\n"); }

void Recorder::FlushIdle() {
    if (idle_ == 0) return;
    const long n = idle_;
    idle_ = 0;
    Out("frames " + std::to_string(n));
}

void Recorder::Resolve(long upFrame, bool released) {
    const Press p = *press_;
    press_.reset();
    std::vector<std::string> behind = std::move(behindPress_);
    behindPress_.clear();
    const bool held = upFrame > p.frame + 1;
    if (p.path.empty()) Out("tap");
    else Out((held ? "press " : "click ") + Word(p.path));
    for (const auto& line : behind) Out(line);
    if (held && released && !p.path.empty()) Event("release " + Word(p.path));
}

Recorder::Ending Recorder::EndingOf(eng::Engine& engine) const {
    Ending end;
    end.scene = engine.hasScene() ? engine.scene().name() : "none";
    for (const auto& [key, value] : engine.store().Entries()) end.keys.push_back(Word(key) + " " + ValueOf(value));
    return end;
}

void Recorder::WriteEnding(const Ending& end, const char* comment) {
    Write(comment);
    Write("expect scene " + Word(end.scene));
    for (const auto& k : end.keys) Write("expect store " + k);
}

}  // namespace cmd
