#pragma once
// The sub-commands of `cadence`; main only dispatches.
int RunWindow(int argc, char** argv);   // no sub-command: the game in a window
int RunSim(int argc, char** argv);      // `cadence sim`: headless, from a script
int RunBalance(int argc, char** argv);  // `cadence balance`: the race-balance table
