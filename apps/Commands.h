#pragma once
// The sub-commands of `cadence`; main only dispatches.
int RunWindow(int argc, char** argv);   // no sub-command: the game in a window
int RunSim(int argc, char** argv);      // `cadence sim`: headless, from a script
int RunBalance(int argc, char** argv);  // `cadence balance`: the race-balance table
int RunBench(int argc, char** argv);    // `cadence bench peer`: the engine's peer scene, timed

// Exit statuses every driver shares beyond 0 (done), 1 (failed) and 2 (a bad command line or script).
constexpr int kExitDataDirInUse = 3;  // another running game owns the data directory
constexpr int kExitProgressLost = 4;  // changes the run made could not be saved by its end
