// `cadence sim`: the game headless, from a script. Standard output carries only the answers of `print`.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <type_traits>
#include <variant>

#include "apps/Commands.h"
#include "apps/sim/SimDriver.h"
#include "apps/sim/SimQueries.h"
#include "apps/sim/SimScript.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Statics.h"
#include "platform/scene/ObjectPath.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace sim {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitMalformed = 2;

struct Flags {
    std::string script;  // empty: standard input
    std::string dataDir;
    std::string settings;
    uint64_t seed = 1;
    bool verbose = false;
    bool help = false;
    bool noSave = false;
};

const char* const kUsage =
    "usage: cadence sim [--script FILE] [--data-dir DIR [--no-save]] [--seed N] [--settings FILE] [--verbose]\n";

Flags ParseFlags(int argc, char** argv) {
    Flags f;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* flag) -> std::string {
            if (i + 1 >= argc) throw ScriptError(0, std::string(flag) + " needs a value");
            return argv[++i];
        };
        if (a == "--script") f.script = value("--script");
        else if (a == "--data-dir") f.dataDir = value("--data-dir");
        else if (a == "--settings") f.settings = value("--settings");
        else if (a == "--verbose") f.verbose = true;
        else if (a == "--no-save") f.noSave = true;
        else if (a == "--help") f.help = true;
        else if (a == "--seed") {
            const std::string v = value("--seed");
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || v[0] == '-') throw ScriptError(0, "--seed needs a whole number, got \"" + v + "\"");
            f.seed = n;
        } else throw ScriptError(0, "unknown flag \"" + a + "\"");
    }
    return f;
}

// Whether `text` reads as a value of the shared value's type, as Statics::Write parses it.
bool FitsStatic(const eng::Statics::Ref& ref, const std::string& text) {
    return std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>) return text == "true" || text == "false";
            else if constexpr (std::is_same_v<T, int>) {
                int v = 0;
                auto r = std::from_chars(text.data(), text.data() + text.size(), v);
                return r.ec == std::errc() && r.ptr == text.data() + text.size();
            } else if constexpr (std::is_same_v<T, float>) {
                float v = 0;
                auto r = std::from_chars(text.data(), text.data() + text.size(), v);
                return r.ec == std::errc() && r.ptr == text.data() + text.size();
            } else {
                return true;
            }
        },
        ref);
}

std::string ReadAll(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

// A fresh directory for a run without --data-dir: every such run is a fresh install.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path = base / ("cadence-sim-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(path)) break;
        }
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Failure {
    int line;
    std::string message;
};

class Runner {
public:
    Runner(cadence::GameSetup& game, bool verbose) : game_(game), driver_(game), answers_(game, driver_) {
        game.engine().log().AddSink([this, verbose](const std::string& l) {
            answers_.NoteLogLine(l);
            if (verbose) std::cerr << l << "\n";
        });
        if (verbose) driver_.OnOpenLink([](const std::string& url) { std::cerr << "open link: " << url << "\n"; });
        // The script decides the networks' fill; none fills until it says so.
        FillNothing(game);
    }

    // Checks what only the running game can tell: shared values, component types and fields named by the script.
    void Check(const Command& c) {
        if (c.name == "static") {
            const eng::Statics::Ref* ref = eng::Statics::Global().Find(c.args[0]);
            if (!ref) throw ScriptError(c.line, "unknown shared value \"" + c.args[0] + "\"");
            if (!FitsStatic(*ref, c.args[1]))
                throw ScriptError(c.line, "\"" + c.args[1] + "\" does not fit " + c.args[0]);
        }
        if (c.name == "ads" && (!eng::ParseAdNetwork(c.args[0]) || !eng::ParseAdKind(c.args[1])))
            throw ScriptError(c.line, "unknown ad network or kind \"" + c.args[0] + " " + c.args[1] + "\"");
        if (c.query) answers_.Check(*c.query, c.line);
    }

    // Runs the commands; false once the game has quit.
    void Run(const Command& c) {
        const std::string& n = c.name;
        if (n == "frames") Frames(static_cast<long>(c.number));
        else if (n == "wait") Frames(std::lround(c.number * 30.0));
        else if (n == "tap") Frame({true, {-1.f, -1.f}, false});
        else if (n == "tapping") driver_.SetTapping(c.number);
        else if (n == "click") Click(c);
        else if (n == "key") Frame({false, {-1.f, -1.f}, true});
        else if (n == "tilt") driver_.SetTilt(static_cast<float>(c.number));
        else if (n == "store") StoreSet(c);
        else if (n == "static") {
            if (!eng::Statics::Global().Write(c.args[0], c.args[1]))
                throw ScriptError(c.line, "\"" + c.args[1] + "\" does not fit " + c.args[0]);
        } else if (n == "ads") {
            game_.ads().SetFill(*eng::ParseAdNetwork(c.args[0]), *eng::ParseAdKind(c.args[1]),
                                c.args[2] == "fill" ? eng::AdFill::Ad : eng::AdFill::None);
        } else if (n == "ad") AdAction(c);
        else if (n == "print") Print(c);
        else if (n == "expect") Expect(c);
        else if (n == "until") Until(c);
    }

    bool quit() const { return driver_.quit(); }

private:
    void Frame(const FrameInput& in = {}) { driver_.RunFrame(in); }
    void Frames(long n) {
        for (long i = 0; i < n && !driver_.quit(); ++i) driver_.RunFrame();
    }

    void StoreSet(const Command& c) {
        if (c.args[1] == "int") game_.store().SetInt(c.args[0], static_cast<int32_t>(std::stoll(c.args[2])));
        else game_.store().SetFloat(c.args[0], std::stof(c.args[2]));
    }

    void AdAction(const Command& c) {
        driver_.EnsureStarted();
        auto& ads = game_.ads();
        const bool acted = c.args[0] == "close" ? ads.Close() : c.args[0] == "finish" ? ads.Finish() : ads.Skip();
        if (!acted) throw Failure{c.line, "no full-screen ad is on show"};
        Frame();
    }

    void Click(const Command& c) {
        driver_.EnsureStarted();
        eng::Engine& e = game_.engine();
        std::vector<eng::SceneObject*> found;
        eng::MatchObjectPath(e.scene(), c.args[0], true, found);
        if (found.empty()) throw Failure{c.line, "no active object \"" + c.args[0] + "\""};
        if (found.size() > 1)
            throw Failure{c.line, "\"" + c.args[0] + "\" matches " + std::to_string(found.size()) + " active objects"};
        auto* button = found[0]->Find<eng::Button>();
        if (!button) throw Failure{c.line, "\"" + found[0]->Path() + "\" has no button"};
        if (!button->enabledAndShown()) throw Failure{c.line, "the button on \"" + found[0]->Path() + "\" is disabled"};
        if (!button->interactable) throw Failure{c.line, "the button on \"" + found[0]->Path() + "\" is not interactable"};
        auto* rect = found[0]->Find<eng::UIRect>();
        if (!rect) throw Failure{c.line, "\"" + found[0]->Path() + "\" has no UIRect to press"};
        const eng::Vec2 at = rect->ScreenRect().Center();
        // A real press lands on whatever is on top; a button hidden under another element cannot be pressed.
        if (eng::UiSystem::ButtonAt(e.scene(), at) != button)
            throw Failure{c.line, "a press at the centre of \"" + found[0]->Path() + "\" does not reach its button"};
        if (game_.ads().suspended()) throw Failure{c.line, "a full-screen ad is on show"};
        Frame({true, at, false});
    }

    void Print(const Command& c) {
        const Answer a = answers_.Ask(*c.query, c.value);
        if (!a.ok) throw Failure{c.line, a.text};
        if (c.query->name == "log") {
            for (const auto& l : a.lines) std::cout << l << "\n";
        } else {
            std::cout << a.text << "\n";
        }
        std::cout.flush();
    }

    void Expect(const Command& c) {
        const Answer a = answers_.Ask(*c.query, c.value);
        if (!a.ok) throw Failure{c.line, a.text};
        if (!Matches(c, a)) throw Failure{c.line, "expected " + c.value + ", got " + Shown(c, a)};
    }

    void Until(const Command& c) {
        const long limit = std::lround(c.number * 30.0);
        for (long i = 0;; ++i) {
            const Answer a = answers_.Ask(*c.query, c.value);
            if (a.ok && Matches(c, a)) return;
            if (i >= limit || driver_.quit()) throw Failure{c.line, "expected " + c.value + ", got " + Shown(c, a)};
            Frame();
        }
    }

    static bool Matches(const Command& c, const Answer& a) {
        return c.query->name == "log" ? a.text == "true" : SameAnswer(a.text, c.value);
    }
    static std::string Shown(const Command& c, const Answer& a) {
        if (!a.ok) return a.text;
        if (c.query->name != "log") return a.text;
        return a.lines.empty() ? "no log line" : "the lines: " + JoinLines(a.lines);
    }

    cadence::GameSetup& game_;
    SimDriver driver_;
    Answers answers_;
};

}  // namespace

int Run(int argc, char** argv) {
    Flags flags;
    std::vector<Command> commands;
    try {
        flags = ParseFlags(argc, argv);
        if (flags.help) {
            std::cout << kUsage;
            return 0;
        }
        std::string text;
        if (flags.script.empty()) {
            text = ReadAll(std::cin);
        } else {
            std::ifstream in(flags.script, std::ios::binary);
            if (!in) throw ScriptError(0, "cannot read the script \"" + flags.script + "\"");
            text = ReadAll(in);
        }
        commands = ParseScript(text);
    } catch (const ScriptError& e) {
        std::cerr << (e.line ? "line " + std::to_string(e.line) + ": " : "cadence sim: ") << e.what() << "\n";
        if (!e.line) std::cerr << kUsage;
        return kExitMalformed;
    }

    std::unique_ptr<ScratchDir> scratch;
    cadence::GameOptions options;
    if (flags.dataDir.empty()) {
        scratch = std::make_unique<ScratchDir>();
        options.dataDir = scratch->path;
    } else {
        options.dataDir = flags.dataDir;
    }
    if (!flags.settings.empty()) options.settingsFile = flags.settings;
    options.seed = flags.seed;
    options.withoutSaving = flags.noSave;

    try {
        cadence::GameSetup game(options);
        Runner runner(game, flags.verbose);
        try {
            for (const auto& c : commands) runner.Check(c);
        } catch (const ScriptError& e) {
            std::cerr << "line " << e.line << ": " << e.what() << "\n";
            return kExitMalformed;
        }
        int status = 0;
        for (const auto& c : commands) {
            try {
                runner.Run(c);
            } catch (const Failure& f) {
                std::cerr << "line " << f.line << ": " << f.message << "\n";
                status = kExitFailed;
                break;
            } catch (const ScriptError& e) {
                std::cerr << "line " << e.line << ": " << e.what() << "\n";
                status = kExitMalformed;
                break;
            } catch (const std::exception& e) {
                std::cerr << "line " << c.line << ": the game failed: " << e.what() << "\n";
                status = kExitFailed;
                break;
            }
            if (runner.quit()) break;
        }
        const std::size_t lost = game.Finish();
        return status == 0 && lost > 0 ? kExitProgressLost : status;
    } catch (const cadence::DataDirInUseError& e) {
        std::cerr << "cadence sim: the game cannot start:\n"
                  << e.what() << "; close it first, or run this one with --no-save to play without saving\n";
        return kExitDataDirInUse;
    } catch (const cadence::SetupError& e) {
        std::cerr << "cadence sim: the game cannot start:\n" << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace sim

int RunSim(int argc, char** argv) { return sim::Run(argc, argv); }
