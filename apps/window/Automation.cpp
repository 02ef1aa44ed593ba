/*
 * Runs command lines against the live window and prints their replies. WindowHost turns what a
 * cmd::Session asks for into calls on the input mapper, the renderer, the sound output and the
 * functions in AutomationHost. Automation takes its lines from a script parsed whole in the
 * constructor or from a queue filled by a reader thread, and gives them to the session one at a
 * time. The window's loop calls FramesWanted, runs up to that many logic frames, then calls
 * AfterDraw; Deliver prints a reply after a start, a logic frame or a draw. Ask goes past this
 * cycle and answers a question at once.
 */
#include "apps/window/Automation.h"

#include <cstdio>
#include <iostream>
#include <thread>

#include "apps/commands/Values.h"
#include "apps/window/InputMapper.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

namespace window {

eng::AdSandbox& WindowHost::ads() { return eng::AdSandbox::Current(); }
void WindowHost::Tap() { h_.input->Tap(); }
void WindowHost::ReleaseKey(eng::Key key) { h_.input->KeyReleased(key); }
void WindowHost::SetTilt(float x) { h_.input->SetTiltX(x); }

// FrameLoop::RunLogicFrame returns silently while an ad suspends the game, so the same test is
// made here to tell the caller that no frame ran.
bool WindowHost::RunFrame() {
    if (ads().suspended()) return false;
    h_.runFrame();
    return true;
}

std::optional<std::string> WindowHost::Drawn(const eng::SceneObject& o) {
    const render::DrawnElement* d = h_.renderer->ui().Find(&o);
    // An element the UI knows but that has neither glyphs nor a fill counts as not drawn.
    if (!d || (d->glyphs == 0 && !d->filled)) return std::nullopt;
    return "glyphs=" + std::to_string(d->glyphs) + " filled=" + (d->filled ? "1 " : "0 ") + cmd::Pixels(d->rect.x) + " " +
           cmd::Pixels(d->rect.y) + " " + cmd::Pixels(d->rect.width) + " " + cmd::Pixels(d->rect.height);
}

std::vector<std::string> WindowHost::Buttons() {
    std::vector<std::string> lines;
    for (const auto& d : h_.renderer->ui().drawn()) {
        auto* b = d.object->Find<eng::Button>();
        if (!b || !b->enabledAndShown()) continue;
        // Two opposite corners are mapped and then subtracted, since toWindow maps points, not
        // sizes. With a framebuffer twice as wide as the window, x 200 and width 100 become 100
        // and 50.
        const eng::Vec2 a = h_.toWindow({d.rect.x, d.rect.y});
        const eng::Vec2 z = h_.toWindow({d.rect.x + d.rect.width, d.rect.y + d.rect.height});
        lines.push_back("button " + cmd::Pixels(a.x) + " " + cmd::Pixels(a.y) + " " + cmd::Pixels(z.x - a.x) + " " +
                        cmd::Pixels(z.y - a.y) + " " + (b->interactable ? "1 " : "0 ") + d.object->Path());
    }
    return lines;
}

std::optional<eng::Rect> WindowHost::AdPartRect(cmd::AdPart part) {
    // FrameLoop::PressOnAd tests presses against this same layout, so a point inside the returned
    // rectangle hits that part while the engine's screen size equals the framebuffer's.
    const render::AdOverlayLayout l = render::LayoutAdOverlay(h_.framebufferWidth(), h_.framebufferHeight());
    switch (part) {
        case cmd::AdPart::Close: return l.close;
        case cmd::AdPart::Skip: return l.skip;
        case cmd::AdPart::Card: return l.card;
    }
    return std::nullopt;
}

bool WindowHost::Screenshot(const std::string& path, std::string& reply, std::string& error) {
    render::PictureStats stats;
    if (!h_.renderer->Screenshot(path, h_.framebufferWidth(), h_.framebufferHeight(), stats, error)) return false;
    char buf[64];
    std::snprintf(buf, sizeof buf, " colours=%zu dominant=%.3f", stats.distinctColours, static_cast<double>(stats.dominantShare));
    reply = "screenshot " + path + " " + std::to_string(stats.width) + "x" + std::to_string(stats.height) + buf;
    return true;
}

std::string WindowHost::Sounds() { return cmd::Join(h_.audio->started(), "|"); }

Automation::Automation(const std::string& source, AutomationHost host) : host_(std::move(host)), session_(host_) {
    if (source == "-") {
        fromStdin_ = true;
        stdin_ = std::make_shared<StdinQueue>();
        // The thread holds its own share of the queue and never touches the Automation object. It
        // waits for a line outside the lock, so the window's thread is not held up by a silent
        // standard input.
        std::thread([q = stdin_] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard<std::mutex> lock(q->mutex);
                q->lines.push_back(line);
            }
            // Set after the last line is queued, so an empty queue with `ended` set means that no
            // line can follow.
            std::lock_guard<std::mutex> lock(q->mutex);
            q->ended = true;
        }).detach();
        return;
    }
    // A file is checked whole before anything runs, as the simulator checks a script.
    try {
        for (auto& c : cmd::ParseScript(cmd::ReadScriptFile(source))) {
            // A bad third line leaves two commands queued, but finished_ is then set below and
            // FramesWanted starts none of them.
            session_.Check(c);
            fileCommands_.push_back(std::move(c));
        }
    } catch (const cmd::ScriptError& e) {
        Reply(e.line ? "error line " + std::to_string(e.line) + ": " + e.what() : std::string("error ") + e.what());
        finished_ = true;
        exitCode_ = 2;
    }
}

// With no source, fromStdin_ stays false and the command queue empty, so a call to FramesWanted
// would finish the run at once.
Automation::Automation(AutomationHost host) : host_(std::move(host)), session_(host_) {}

Automation::~Automation() = default;

std::string Automation::Ask(const std::string& line) {
    try {
        std::optional<cmd::Command> c = cmd::ParseLine(line, 0);
        if (!c) return "error no command";
        // A command without a verb is a query, which is why the last error below takes its name
        // from the query's row.
        const bool question = !c->verb || c->verb->kind == cmd::VerbKind::Question;
        if (!question)
            return "error " + std::string(c->verb->name) + ": only questions are answered here; " +
                   (c->verb->kind == cmd::VerbKind::Time ? "the frames run by themselves" : "input comes from the device");
        session_.Check(*c);
        session_.Start(*c);
        // No frame runs between Start and here, so the answer has to be ready by the time Start
        // returns.
        const std::optional<cmd::Reply> r = session_.TakeReply();
        return r ? r->Text() : "error " + std::string(c->verb ? c->verb->name : c->query->row->name) + ": no answer";
    } catch (const cmd::ScriptError& e) {
        return std::string("error ") + e.what();
    }
}

void Automation::Reply(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// False means either that the run is over, with finished_ set, or that standard input has nothing
// yet and a later round should ask again. Malformed lines from standard input are answered here
// and passed over. Lines that parse to no command are skipped without a reply but still counted.
bool Automation::NextCommand(cmd::Command& c) {
    if (!fromStdin_) {
        if (fileCommands_.empty()) {
            finished_ = true;
            return false;
        }
        c = std::move(fileCommands_.front());
        fileCommands_.pop_front();
        return true;
    }
    for (;;) {
        std::string line;
        {
            // The lock covers just the queue, so the reader can go on adding lines while this one
            // is parsed.
            std::lock_guard<std::mutex> lock(stdin_->mutex);
            if (stdin_->lines.empty()) {
                // The end counts once the queue is drained, so lines that came before it still
                // run.
                if (stdin_->ended) finished_ = true;
                return false;
            }
            line = std::move(stdin_->lines.front());
            stdin_->lines.pop_front();
        }
        ++lineNumber_;
        try {
            std::optional<cmd::Command> parsed = cmd::ParseLine(line, lineNumber_);
            if (!parsed) continue;
            session_.Check(*parsed);
            c = std::move(*parsed);
            return true;
        } catch (const cmd::ScriptError& e) {
            Reply(std::string("error ") + e.what());
        }
    }
}

void Automation::Deliver() {
    std::optional<cmd::Reply> r = session_.TakeReply();
    if (!r) return;
    if (r->ok()) {
        // Every line answers, so the other side may read one reply per line it sent (`print log` with nothing
        // logged answers an empty line; a query in lines on a line of its own ends with "end").
        if (r->lines.empty()) Reply("");
        for (const auto& l : r->lines) Reply(l);
    } else if (fromStdin_) {
        Reply("error " + r->error);
    } else {
        // currentLine_ was stored when the command started, since its failure may surface many
        // frames later.
        Reply("error line " + std::to_string(currentLine_) + ": " + r->error);
        finished_ = true;
        exitCode_ = r->status == cmd::Reply::Status::Malformed ? 2 : 1;
    }
    if (session_.finished()) finished_ = true;
}

// Commands that complete without a frame run back to back here, within one round of the window's
// loop. The loop stops at the first command that leaves the session busy, when no line is ready,
// or when the run ends.
int Automation::FramesWanted() {
    while (!finished_ && !session_.busy()) {
        cmd::Command c;
        if (!NextCommand(c)) break;
        currentLine_ = c.line;
        session_.Start(c);
        Deliver();
    }
    return finished_ ? 0 : session_.FramesWanted();
}

// A command that completes here is answered right away, but the next one waits for the following
// FramesWanted call.
void Automation::AfterLogicFrame() {
    session_.AfterFrame();
    Deliver();
}

void Automation::AfterDraw() {
    session_.AfterDraw();
    Deliver();
}

}  // namespace window
