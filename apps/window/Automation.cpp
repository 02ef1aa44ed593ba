#include "apps/window/Automation.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/window/InputMapper.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ObjectPath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace window {

namespace {

constexpr float kFramesPerSecond = 30.f;
constexpr float kDefaultUntilSeconds = 60.f;

bool ParseNumber(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

struct KeyRow {
    const char* name;
    eng::Key key;
};
constexpr KeyRow kKeys[] = {{"escape", eng::Key::Escape}, {"space", eng::Key::Space}, {"left", eng::Key::Left},
                            {"right", eng::Key::Right},   {"up", eng::Key::Up},       {"down", eng::Key::Down}};

}  // namespace

std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

Automation::Automation(const std::string& source, AutomationHost host) : host_(std::move(host)) {
    if (source == "-") {
        fromStdin_ = true;
        stdin_ = std::make_shared<StdinQueue>();
        std::thread([q = stdin_] {
            std::string line;
            while (std::getline(std::cin, line)) {
                std::lock_guard<std::mutex> lock(q->mutex);
                q->lines.push_back(line);
            }
            std::lock_guard<std::mutex> lock(q->mutex);
            q->ended = true;
        }).detach();
    } else {
        std::ifstream in(source);
        if (!in) {
            std::fprintf(stderr, "cadence: cannot read the automation file %s\n", source.c_str());
            finished_ = true;
            exitCode_ = 2;
            return;
        }
        for (std::string line; std::getline(in, line);) fileLines_.push_back(line);
    }
}

Automation::Automation(AutomationHost host) : host_(std::move(host)), asking_(true) {}

Automation::~Automation() = default;

std::string Automation::Ask(const std::string& line) {
    answer_.clear();
    const auto words = SplitCommand(line);
    if (words.empty()) return "error no command";
    Execute(words);
    if (wait_ != Wait::None) {
        wait_ = Wait::None;
        return "error " + words[0] + ": only questions are answered here; the frames run by themselves";
    }
    return answer_;
}

bool Automation::NextLine(std::string& line) {
    if (!fromStdin_) {
        if (fileLines_.empty()) {
            finished_ = true;
            return false;
        }
        line = fileLines_.front();
        fileLines_.pop_front();
        return true;
    }
    std::lock_guard<std::mutex> lock(stdin_->mutex);
    if (stdin_->lines.empty()) {
        if (stdin_->ended) finished_ = true;
        return false;
    }
    line = stdin_->lines.front();
    stdin_->lines.pop_front();
    return true;
}

void Automation::Reply(const std::string& line) {
    if (asking_) {
        answer_ += (answer_.empty() ? "" : "\n") + line;
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Automation::Fail(const std::string& message) {
    if (fromStdin_ || asking_) {
        Reply("error " + message);
        return;
    }
    Reply("error line " + std::to_string(lineNumber_) + ": " + message);
    finished_ = true;
    exitCode_ = 1;
}

eng::SceneObject* Automation::FindOne(const std::string& path, std::string& error) const {
    if (!host_.engine->hasScene()) {
        error = "no scene";
        return nullptr;
    }
    std::vector<eng::SceneObject*> found;
    eng::MatchObjectPath(host_.engine->scene(), path, true, found);
    if (found.empty()) error = "no active object \"" + path + "\"";
    else if (found.size() > 1) error = std::to_string(found.size()) + " active objects match \"" + path + "\"";
    return found.size() == 1 ? found[0] : nullptr;
}

int Automation::FramesWanted() {
    while (!finished_ && wait_ == Wait::None) {
        std::string line;
        if (!NextLine(line)) break;
        ++lineNumber_;
        const auto words = SplitCommand(line);
        if (!words.empty()) Execute(words);
    }
    if (wait_ == Wait::Frames) return static_cast<int>(std::min<long>(framesLeft_, warp_));
    if (wait_ == Wait::UntilScene || wait_ == Wait::UntilActive || wait_ == Wait::UntilDrawn) {
        if (UntilMet()) {
            wait_ = Wait::None;
            Reply("ok");
            return FramesWanted();
        }
        return static_cast<int>(std::min<long>(framesLeft_, warp_));
    }
    return 0;
}

bool Automation::UntilMet() const {
    eng::Engine& e = *host_.engine;
    if (!e.hasScene()) return false;
    switch (wait_) {
        case Wait::UntilScene: return e.scene().name() == untilArg_;
        case Wait::UntilActive: {
            std::vector<eng::SceneObject*> found;
            eng::MatchObjectPath(e.scene(), untilArg_, true, found);
            return !found.empty();
        }
        case Wait::UntilDrawn: {
            std::vector<eng::SceneObject*> found;
            eng::MatchObjectPath(e.scene(), untilArg_, true, found);
            for (auto* o : found)
                if (const auto* d = host_.renderer->ui().Find(o); d && (d->glyphs > 0 || d->filled)) return true;
            return false;
        }
        default: return true;
    }
}

void Automation::Tapping() {
    if (tapRate_ <= 0.f) return;
    tapCredit_ += tapRate_ / kFramesPerSecond;
    if (tapCredit_ >= 1.f) {
        tapCredit_ -= 1.f;
        host_.input->Tap();
    }
}

void Automation::AfterLogicFrame() {
    Tapping();
    if (wait_ == Wait::Frames) {
        if (--framesLeft_ <= 0) {
            wait_ = Wait::None;
            Reply(replyWhenDone_);
        }
    } else if (wait_ == Wait::UntilScene || wait_ == Wait::UntilActive || wait_ == Wait::UntilDrawn) {
        if (UntilMet()) {
            wait_ = Wait::None;
            Reply("ok");
        } else if (--framesLeft_ <= 0) {
            wait_ = Wait::None;
            Fail("until " + untilArg_ + ": not reached in time");
        }
    }
}

void Automation::AfterDraw() {
    if (wait_ != Wait::Screenshot) return;
    wait_ = Wait::None;
    render::PictureStats stats;
    std::string error;
    if (!host_.renderer->Screenshot(screenshotPath_, host_.framebufferWidth(), host_.framebufferHeight(), stats, error)) {
        Fail(error);
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, " colours=%zu dominant=%.3f", stats.distinctColours, static_cast<double>(stats.dominantShare));
    Reply("screenshot " + screenshotPath_ + " " + std::to_string(stats.width) + "x" + std::to_string(stats.height) + buf);
}

void Automation::Execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    eng::Engine& e = *host_.engine;
    auto need = [&](std::size_t n) {
        if (w.size() >= n + 1) return true;
        Fail(cmd + ": needs " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        return false;
    };
    auto runFrames = [&](long n, std::string reply = "ok") {
        wait_ = Wait::Frames;
        framesLeft_ = std::max<long>(n, 1);
        replyWhenDone_ = std::move(reply);
    };
    double num = 0;
    std::string error;
    static const char* const kActs[] = {"click", "press", "tap", "tapping", "key", "tilt", "warp", "freeze", "quit", "screenshot"};
    if (asking_) {
        bool acts = cmd == "ad" && w.size() > 1;
        for (const char* act : kActs) acts = acts || cmd == act;
        if (acts) return Fail(cmd + ": only questions are answered here; input comes from the device");
    }

    if (cmd == "frames" || cmd == "wait") {
        if (!need(1)) return;
        if (!ParseNumber(w[1], num) || num < 0) return Fail(cmd + ": not a number: " + w[1]);
        const long n = cmd == "wait" ? std::lround(num * kFramesPerSecond) : std::lround(num);
        if (n == 0) return Reply("ok");
        runFrames(n);
    } else if (cmd == "until") {
        if (!need(2)) return;
        const std::string& what = w[1];
        if (what == "scene") wait_ = Wait::UntilScene;
        else if (what == "active") wait_ = Wait::UntilActive;
        else if (what == "drawn") wait_ = Wait::UntilDrawn;
        else return Fail("until: scene, active or drawn, not " + what);
        untilArg_ = w[2];
        double s = kDefaultUntilSeconds;
        if (w.size() > 3 && (!ParseNumber(w[3], s) || s <= 0)) {
            wait_ = Wait::None;
            return Fail("until: not a number of seconds: " + w[3]);
        }
        framesLeft_ = std::lround(s * kFramesPerSecond);
    } else if (cmd == "click" || cmd == "rect") {
        if (!need(1)) return;
        eng::SceneObject* o = FindOne(w[1], error);
        if (!o) return Fail(error);
        auto* r = o->Find<eng::UIRect>();
        if (!r) return Fail("\"" + w[1] + "\" has no UIRect");
        const eng::Rect rect = r->ScreenRect();
        if (cmd == "rect") {
            const eng::Vec2 a = host_.toWindow({rect.x, rect.y}), b = host_.toWindow({rect.x + rect.width, rect.y + rect.height});
            return Reply("rect " + Fmt(a.x) + " " + Fmt(a.y) + " " + Fmt(b.x - a.x) + " " + Fmt(b.y - a.y));
        }
        const eng::Vec2 c = rect.Center();
        host_.press(c);
        runFrames(1, "ok " + Fmt(c.x) + " " + Fmt(c.y));
    } else if (cmd == "press") {
        if (!need(2)) return;
        double x = 0, y = 0;
        if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return Fail("press: not a point");
        host_.press({static_cast<float>(x), static_cast<float>(y)});
        runFrames(1);
    } else if (cmd == "tap") {
        host_.input->Tap();
        runFrames(1);
    } else if (cmd == "tapping") {
        if (!need(1)) return;
        if (!ParseNumber(w[1], num) || num < 0 || num > kFramesPerSecond) return Fail("tapping: a rate from 0 to 30");
        tapRate_ = static_cast<float>(num);
        tapCredit_ = 0.f;
        Reply("ok");
    } else if (cmd == "key") {
        if (!need(1)) return;
        for (const auto& row : kKeys)
            if (w[1] == row.name) {
                if (row.key == eng::Key::Space) host_.input->Tap();
                host_.input->KeyReleased(row.key);
                return runFrames(1);
            }
        Fail("key: unknown key " + w[1]);
    } else if (cmd == "tilt") {
        if (!need(1)) return;
        if (!ParseNumber(w[1], num)) return Fail("tilt: not a number: " + w[1]);
        host_.input->SetTiltX(static_cast<float>(num));
        Reply("ok");
    } else if (cmd == "buttons") {
        for (const auto& d : host_.renderer->ui().drawn()) {
            auto* b = d.object->Find<eng::Button>();
            if (!b || !b->enabledAndShown()) continue;
            const eng::Vec2 a = host_.toWindow({d.rect.x, d.rect.y});
            const eng::Vec2 z = host_.toWindow({d.rect.x + d.rect.width, d.rect.y + d.rect.height});
            Reply("button " + Fmt(a.x) + " " + Fmt(a.y) + " " + Fmt(z.x - a.x) + " " + Fmt(z.y - a.y) + " " +
                  (b->interactable ? "1 " : "0 ") + d.object->Path());
        }
        Reply("end");
    } else if (cmd == "drawn") {
        if (!need(1)) return;
        eng::SceneObject* o = FindOne(w[1], error);
        if (!o) return Reply("drawn none");
        const render::DrawnElement* d = host_.renderer->ui().Find(o);
        if (!d || (d->glyphs == 0 && !d->filled)) return Reply("drawn none");
        Reply("drawn glyphs=" + std::to_string(d->glyphs) + " filled=" + (d->filled ? "1 " : "0 ") + Fmt(d->rect.x) + " " +
              Fmt(d->rect.y) + " " + Fmt(d->rect.width) + " " + Fmt(d->rect.height));
    } else if (cmd == "text") {
        if (!need(1)) return;
        eng::SceneObject* o = FindOne(w[1], error);
        if (!o) return Fail(error);
        auto* t = o->Find<eng::Text>();
        if (!t) return Fail("\"" + w[1] + "\" has no Text");
        Reply("text " + t->text);
    } else if (cmd == "scene") {
        Reply("scene " + (e.hasScene() ? e.scene().name() : std::string("none")));
    } else if (cmd == "gui") {
        std::string out;
        for (const auto& l : host_.renderer->overlay().labels()) out += (out.empty() ? "" : "|") + l.text;
        Reply("gui " + out);
    } else if (cmd == "sounds") {
        std::string out;
        for (const auto& s : host_.audio->started()) out += (out.empty() ? "" : "|") + s;
        Reply("sounds " + out);
    } else if (cmd == "ad") {
        eng::AdSandbox& ads = eng::AdSandbox::Current();
        if (w.size() == 1) {
            const eng::ShownAd* ad = ads.onShow();
            return Reply(ad ? "ad " + std::string(eng::AdNetworkName(ad->network)) + " " + std::string(eng::AdKindName(ad->kind))
                            : std::string("ad none"));
        }
        bool acted = false;
        if (w[1] == "close") acted = ads.Close();
        else if (w[1] == "finish") acted = ads.Finish();
        else if (w[1] == "skip") acted = ads.Skip();
        else if (w[1] == "click") acted = ads.Click();
        else return Fail("ad: close, finish, skip or click, not " + w[1]);
        if (!acted) return Fail("ad " + w[1] + ": no ad on show");
        runFrames(1);
    } else if (cmd == "adrect") {
        if (!need(1)) return;
        const render::AdOverlayLayout l = render::LayoutAdOverlay(host_.framebufferWidth(), host_.framebufferHeight());
        const eng::Rect* r = w[1] == "close" ? &l.close : w[1] == "skip" ? &l.skip : w[1] == "card" ? &l.card : nullptr;
        if (!r) return Fail("adrect: close, skip or card, not " + w[1]);
        if (!eng::AdSandbox::Current().onShow()) return Fail("adrect: no ad on show");
        const eng::Vec2 a = host_.toWindow({r->x, r->y}), b = host_.toWindow({r->x + r->width, r->y + r->height});
        Reply("rect " + Fmt(a.x) + " " + Fmt(a.y) + " " + Fmt(b.x - a.x) + " " + Fmt(b.y - a.y));
    } else if (cmd == "screenshot") {
        if (!need(1)) return;
        screenshotPath_ = w[1];
        wait_ = Wait::Screenshot;
    } else if (cmd == "store") {
        if (!need(1)) return;
        const eng::Store& st = e.store();
        if (!st.HasKey(w[1])) return Reply("store absent");
        // An int key reads the same whatever the default; a float key does not.
        if (st.GetInt(w[1], INT32_MIN) == st.GetInt(w[1], INT32_MAX)) return Reply("store " + std::to_string(st.GetInt(w[1])));
        Reply("store " + eng::LogFloat(st.GetFloat(w[1])));
    } else if (cmd == "field") {
        if (!need(3)) return;
        eng::SceneObject* o = FindOne(w[1], error);
        if (!o) return Fail(error);
        eng::Component* c = o->FindByType(w[2]);
        if (!c) return Fail("\"" + w[1] + "\" has no " + w[2]);
        const eng::FieldInfo* f = c->type().FindField(w[3]);
        if (!f) return Fail(w[2] + " has no field \"" + w[3] + "\"");
        Reply("field " + f->get(*c).dump());
    } else if (cmd == "acceleration") {
        const eng::Vec3 a = e.input().acceleration;
        Reply("acceleration " + eng::LogFloat(a.x) + " " + eng::LogFloat(a.y) + " " + eng::LogFloat(a.z));
    } else if (cmd == "stats") {
        Reply("stats " + host_.stats());
    } else if (cmd == "warp") {
        if (!need(1)) return;
        if (!ParseNumber(w[1], num) || num < 1 || num > 1000) return Fail("warp: 1 to 1000");
        warp_ = static_cast<int>(num);
        Reply("ok");
    } else if (cmd == "freeze") {
        if (!need(1)) return;
        if (w[1] != "on" && w[1] != "off") return Fail("freeze: on or off");
        host_.freeze(w[1] == "on");
        Reply("ok");
    } else if (cmd == "quit") {
        Reply("ok");
        finished_ = true;
    } else {
        Fail("unknown command " + cmd);
    }
}

}  // namespace window
