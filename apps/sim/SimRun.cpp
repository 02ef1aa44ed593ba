// `cadence sim`: the game headless, from a script. Standard output carries only the answers of queries.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "apps/Commands.h"
#include "apps/commands/HeadlessHost.h"
#include "apps/commands/Session.h"
#include "apps/commands/Values.h"
#include "apps/game/GameSetup.h"
#include "apps/game/ShippedScenes.h"
#include "platform/adnet/AdSandbox.h"
#include "platform/store/Store.h"

namespace sim {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitMalformed = 2;

// What the command line asked for. An empty string means the flag was not given, and Run then
// falls back to its default.
struct Flags {
    std::string script;  // empty: standard input
    std::string dataDir;
    std::string settings;
    std::string log;
    uint64_t seed = 1;
    bool verbose = false;
    bool help = false;
    bool noSave = false;
};

const char* const kUsage =
    "usage: cadence sim [--script FILE] [--data-dir DIR [--no-save]] [--seed N] [--settings FILE] [--log FILE]"
    " [--verbose]\n";

// Kept apart from kOutput because the help prints the description of the script language between
// the two, and apart from kUsage because a flag error prints the usage alone.
const char* const kAbout =
    "\n"
    "Runs the game without a window, on its fixed clock (30 logic frames a second of game time), from a script:\n"
    "FILE, or standard input. Every line is checked before anything runs.\n"
    "\n"
    "  --script FILE     the script (at most 4 MiB); without it, standard input\n"
    "  --data-dir DIR    keep the saved keys in DIR (default: a fresh directory, removed after the run); one\n"
    "                    running game owns DIR at a time\n"
    "  --no-save         read the saved keys but write none (also beside another game that owns DIR)\n"
    "  --seed N          seed of the game's random numbers (default 1; a `seed` line in the script wins)\n"
    "  --settings FILE   the settings file (default: the assets' settings.json)\n"
    "  --log FILE        write the game's own log lines to FILE\n"
    "  --verbose         say on standard error what the run does, and count the game's log lines\n"
    "  --help            this text\n"
    "\n"
    "A script has one command a line. Words are separated by blanks, a word holding blanks is written in double\n"
    "quotes, and \"#\" starts a comment. PATH names an object: names joined by \"/\", each that of an ancestor of\n"
    "the next (\"MainMenu/Play\" is any \"Play\" under a \"MainMenu\"); only shown objects count, except for the\n"
    "`active` query. The same language drives the window (`cadence --automation FILE`); the lines marked\n"
    "window only need its screen.\n"
    "\n";

const char* const kOutput =
    "\n"
    "Output: standard output carries only answers: a `print` line's answer (one line per line of a query that\n"
    "answers in lines) and a query on a line of its own as \"QUERY ANSWER\". Answers are true or false, numbers\n"
    "in their shortest exact form, null for a text not set, vectors as \"x y z\". Messages go to standard error\n"
    "as \"line N: message\".\n"
    "\n"
    "Exit status: 0 the script ran to its end, or the game quit; 1 an expectation or a command failed (the\n"
    "message names the line), or the game could not start; 2 the flags or the script are malformed, and\n"
    "nothing ran; 3 another running game owns the data directory; 4 changes the run made could not be saved\n"
    "(the message says how many keys were lost).\n";

cmd::ScriptError FlagError(const std::string& what) { return cmd::ScriptError(0, what); }

Flags ParseFlags(int argc, char** argv) {
    Flags f;
    // Starts at 1 because argv[0] holds the subcommand's name. A repeated flag takes its last
    // value, and --help does not end the loop, so an unknown flag after it is still an error.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value, so the loop does not read it as a flag. The next argument is
        // taken whatever it looks like: "--log --verbose" names a log file "--verbose".
        auto value = [&](const char* flag) -> std::string {
            if (i + 1 >= argc) throw FlagError(std::string(flag) + " needs a value");
            return argv[++i];
        };
        if (a == "--script") f.script = value("--script");
        else if (a == "--data-dir") f.dataDir = value("--data-dir");
        else if (a == "--settings") f.settings = value("--settings");
        else if (a == "--log") f.log = value("--log");
        else if (a == "--verbose") f.verbose = true;
        else if (a == "--no-save") f.noSave = true;
        else if (a == "--help" || a == "-h") f.help = true;
        else if (a == "--seed") {
            const std::string v = value("--seed");
            char* end = nullptr;
            // strtoull sets errno on overflow but does not reset it on success, so an older error
            // left there would reject a good number.
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // Each test catches something strtoull lets by: an empty text reads as 0, "12x" stops
            // at the x, a number beyond 64 bits is cut to the largest one with errno set, and "-1"
            // wraps round to 18446744073709551615.
            if (v.empty() || *end || errno || v[0] == '-') throw FlagError("--seed needs a whole number, got \"" + v + "\"");
            f.seed = n;
        } else throw FlagError("unknown flag \"" + a + "\"");
    }
    return f;
}

std::string ReadScriptOf(const Flags& flags) {
    if (!flags.script.empty()) return cmd::ReadScriptFile(flags.script);
    // The hint appears only when a person is typing, and on standard error, so that standard
    // output keeps to the answers.
    if (::isatty(STDIN_FILENO))
        std::cerr << "cadence sim: reading a script from standard input (end it with Ctrl-D; "
                     "`cadence sim --help` describes the language)\n";
    return cmd::ReadScript(std::cin, "the script on standard input");
}

// A fresh directory for a run without --data-dir: every such run is a fresh install.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path = base / ("cadence-sim-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            // True only when this call made the directory. One left behind by an earlier process
            // with the same id gives false and the next number is tried; other errors throw, so
            // the loop cannot spin on a base that is not writable.
            if (std::filesystem::create_directory(path)) break;
        }
    }
    ~ScratchDir() {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void Message(int line, const std::string& what) {
    std::cerr << (line ? "line " + std::to_string(line) + ": " : std::string("cadence sim: ")) << what << "\n";
}

}  // namespace

// Reads the flags and the script before it builds the game, so a mistake in either costs no start
// and touches no saved keys. Then it fills in the options, builds the game, plays the commands
// through `play` and makes the last commit, whose result can still change the exit status.
int Run(int argc, char** argv) {
    Flags flags;
    std::vector<cmd::Command> commands;
    // Declared out here because the log sink keeps a reference to it, and the game may still write
    // lines after `play` has returned.
    std::ofstream log;
    try {
        flags = ParseFlags(argc, argv);
        if (flags.help) {
            std::cout << kUsage << kAbout << cmd::LanguageHelp(true, true) << kOutput;
            return 0;
        }
        commands = cmd::ParseScript(ReadScriptOf(flags));
        if (!flags.log.empty()) {
            // Opened only after the script has parsed, so a malformed script does not empty the
            // log of an earlier run.
            log.open(flags.log, std::ios::binary | std::ios::trunc);
            if (!log) throw FlagError("the log \"" + cmd::EscapeControls(flags.log) + "\" cannot be written");
        }
    } catch (const cmd::ScriptError& e) {
        Message(e.line, e.what());
        if (!e.line) std::cerr << kUsage;
        return kExitMalformed;
    }

    // Lives outside the try block below, so the directory is removed only after the game that
    // saves into it is gone.
    std::unique_ptr<ScratchDir> scratch;
    cadence::GameOptions options;
    options.checkedScenes = cadence::ShippedSceneStamps();
    options.packedScenes = cadence::ShippedSceneDocs();
    if (flags.dataDir.empty()) {
        scratch = std::make_unique<ScratchDir>();
        options.dataDir = scratch->path;
        options.throwawayDataDir = true;
    } else {
        options.dataDir = flags.dataDir;
    }
    if (!flags.settings.empty()) options.settingsFile = flags.settings;
    options.seed = flags.seed;
    options.withoutSaving = flags.noSave;

    // Plays the script; the host and the session are gone before the game's last commit. The count outlives the
    // play: the game may still log as it ends.
    long gameLines = 0;
    // Returns the exit status of the script alone; the commit and the keys it may lose are left to
    // the caller.
    const auto play = [&](cadence::GameSetup& game) -> int {
        game.engine().log().AddSink([&](std::string_view line) {
            ++gameLines;
            // Without --log the stream was never opened: the first write fails quietly and puts it
            // in an error state, and this test then skips the later lines.
            if (log) log << line << "\n";
        });
        cmd::HeadlessHost host(game.engine(), game.ads());
        if (flags.verbose) {
            std::cerr << "cadence sim: " << commands.size() << " commands from "
                      << (flags.script.empty() ? "standard input" : cmd::EscapeControls(flags.script)) << ", seed "
                      << flags.seed << ", saved keys in " << cmd::EscapeControls(options.dataDir.string()) << "\n";
            host.OnOpenLink([](const std::string& url) {
                std::cerr << "cadence sim: the game opens a link: " << cmd::EscapeControls(url) << "\n";
            });
        }
        // The script decides the networks' fill; none fills until it says so.
        cmd::FillNothing(game.ads());
        cmd::Session session(host);
        try {
            // Checks all the commands against the built game before the first one runs, so a wrong
            // name on the last line is found before the game has played a frame of the script.
            session.CheckScript(commands);
        } catch (const cmd::ScriptError& e) {
            Message(e.line, e.what());
            return kExitMalformed;
        }
        int status = 0;
        for (const auto& c : commands) {
            const cmd::Reply reply = session.Run(c);
            if (reply.answers) {
                for (const auto& l : reply.lines) std::cout << l << "\n";
                // Flushed after each command, so a reader on a pipe gets an answer at once, and
                // ahead of the error message that may follow it on standard error.
                std::cout.flush();
            }
            // Comes after the printing, so a command that both answers and fails still shows its
            // answer. The first failure ends the script.
            if (!reply.ok()) {
                Message(c.line, reply.error);
                status = reply.status == cmd::Reply::Status::Malformed ? kExitMalformed : kExitFailed;
                break;
            }
            // A session that has finished ends the script with status 0, even when commands are
            // left.
            if (session.finished()) break;
        }
        if (flags.verbose)
            std::cerr << "cadence sim: " << host.framesRun() << " frames run; the game wrote " << gameLines << " log lines"
                      << (flags.log.empty() ? " (--log FILE keeps them)" : " to " + cmd::EscapeControls(flags.log)) << "\n";
        return status;
    };
    try {
        cadence::GameSetup game(options);
        const int status = play(game);
        // The last commit, once the session has let go of the engine.
        const std::size_t lost = game.Finish();
        // The script's own failure wins over lost keys: status 1 with three keys lost stays 1,
        // while status 0 with three lost becomes kExitProgressLost.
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
