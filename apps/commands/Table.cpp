// The language in one place: every verb and query with its arguments, the member that runs or answers it, and
// its help. The parser, `cadence sim --help` and every driver read these two tables.
#include "apps/commands/Session.h"

namespace cmd {

// Builds the verb table on the first call and hands out the same one ever after. A row reads: the
// name typed, the arguments in the order typed, the grammar, the Session member that runs the
// verb, its kind, the help text and, where given, what the run needs. Rows that end at the help
// leave that last field to VerbRow's default. A new verb takes one row here and a member whose
// signature matches the others, or the row does not compile. A newline inside a help text is a
// line break in the help.
const std::vector<VerbRow>& Session::VerbTable() {
    using K = ArgKind;
    using V = VerbKind;
    // Short for the usual case: the argument list says all that may follow the verb. The rows for
    // until, print, expect and keep name a grammar of their own and leave the list empty, so an
    // empty list means no arguments only beside args.
    const Grammar args = Grammar::Args;
    // Reading a row: store takes the fixed word set, then a key, then int or float, then V, so
    // "store set coins int 5" fits it. A Choice carries its permitted words in a third string,
    // parted by bars. V::Input does not promise a frame: by their help, click and key run one,
    // while tapping and tilt only change what later frames see. The names store, static and ad are
    // queries too, so a name is unique only within its own table.
    static const std::vector<VerbRow> verbs = {
        {"frames", {{K::Count, "N"}}, args, &Session::Frames, V::Time, "run N logic frames (1/30 s of game time each)"},
        {"wait", {{K::Seconds, "S"}}, args, &Session::WaitSeconds, V::Time, "run round(S x 30) logic frames"},
        {"until", {}, Grammar::Until, &Session::Until, V::Time,
         "run frames until the answer holds; fails after S seconds of game time\n"
         "(default 600; \"until QUERY VALUE S\" is the same)"},
        {"tap", {}, args, &Session::TapOnce, V::Input, "a press that reaches no button; runs that frame"},
        {"tapping", {{K::Rate, "R"}}, args, &Session::Tapping, V::Input,
         "tap R times a second of game time from the next frame on (0 stops)"},
        {"click", {{K::Path, "PATH"}}, args, &Session::Click, V::Input,
         "press and release at the centre of the object's rectangle, which must reach\n"
         "its button; runs that frame (answered \"ok X Y\", the point pressed)"},
        {"press", {{K::Path, "PATH"}}, args, &Session::Press, V::Input,
         "the pointer goes down at the centre of the object's rectangle and stays held;\nruns that frame"},
        {"release", {{K::Path, "PATH"}}, args, &Session::Release, V::Input,
         "the pointer held down on the object goes up; runs that frame"},
        {"key", {{K::Choice, "KEY", "escape|space|left|right|up|down"}}, args, &Session::Key, V::Input,
         "release a key (escape is the back key; space also taps); runs that frame"},
        {"tilt", {{K::Real, "X"}}, args, &Session::Tilt, V::Input, "the device's acceleration x is X g from now on"},
        {"ad", {{K::Choice, "ACTION", "close|finish|skip|click"}}, args, &Session::AdAction, V::Input,
         "end the full-screen ad on show as the player does (click: open its link);\nruns a frame"},
        {"screen", {{K::Pixels, "W"}, {K::Pixels, "H"}}, args, &Session::ScreenSize, V::Setting,
         "the screen is W x H pixels from now on (at first 1280 x 720)", Needs::Headless},
        {"seed", {{K::Seed, "N"}}, args, &Session::Seed, V::Setting,
         "seed the game's random numbers (as --seed); only before the game starts"},
        {"store", {{K::Literal, "set"}, {K::Word, "KEY"}, {K::Choice, "TYPE", "int|float"}, {K::Typed, "V"}}, args,
         &Session::StoreSet, V::Setting, "write a saved key"},
        {"static", {{K::Literal, "set"}, {K::Word, "Class.field"}, {K::Word, "V"}}, args, &Session::StaticSet,
         V::Setting, "write a shared value: true|false, a number, a text, or null"},
        {"ads",
         {{K::Choice, "NETWORK", "velto|chartboost|adcolony|applovin|audience"},
          {K::Choice, "KIND", "interstitial|rewarded|banner"},
          {K::Choice, "FILL", "nofill|fill|not-showable|empty"}},
         args, &Session::AdsFill, V::Setting,
         "whether that network's loads of that kind fill from now on (in the simulator none\n"
         "fills until a line says so)"},
        {"print", {}, Grammar::Print, &Session::Print, V::Question, "write the answer on standard output"},
        {"expect", {}, Grammar::Expect, &Session::Expect, V::Question, "fail unless the answer holds"},
        {"keep", {}, Grammar::Keep, &Session::Keep, V::Question, "keep the answer as NAME, for a later VALUE $NAME"},
        {"screenshot", {{K::Word, "FILE"}}, args, &Session::Screenshot, V::Time,
         "save the next frame drawn as a PNG\n(answered \"screenshot FILE WxH colours=N dominant=F\")", Needs::Screen},
        {"warp", {{K::Factor, "N"}}, args, &Session::Warp, V::Setting,
         "run up to N logic frames per frame drawn (at first 1)", Needs::Screen},
        {"freeze", {{K::Choice, "STATE", "on|off"}}, args, &Session::Freeze, V::Setting,
         "stop or restart the effects' animation clock (for reference pictures)", Needs::Screen},
        {"quit", {}, args, &Session::Quit, V::Setting, "end the run here (exit status 0)"},
    };
    // The vector is const and lives until the program ends, so a reference or pointer to a row
    // stays good once taken.
    return verbs;
}

// The counterpart for questions, built once in the same way. A row has no grammar or kind: after
// the name and arguments come the member that answers, the help, and then optional fields that are
// filled strictly by position.
const std::vector<QueryRow>& Session::QueryTable() {
    using K = ArgKind;
    // Shared by the rows that begin with an object's path. Each row copies it into the static
    // vector, so nothing refers to this local after the function returns.
    const ArgSpec path{K::Path, "PATH"};
    // After the help come the need, a flag, a text and a second flag. To set a later one, those
    // before it must be written out: log spells out Needs::Game, false and nullptr just to reach
    // its final true. The first flag is set on active, interactable, enabled and drawn, which
    // answer whether something holds; the last on log and buttons, whose answers can run to
    // several lines. Only adrect fills the text. A value put one place off may still compile, as
    // both flags are plain booleans.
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
        {"acceleration", {}, &Session::Acceleration, "the device's acceleration the game reads, in g, \"x y z\""},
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

}  // namespace cmd
