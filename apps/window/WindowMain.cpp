#include "apps/Commands.h"

// `cadence` with no sub-command runs this program in its place.
int main(int argc, char** argv) { return RunWindow(argc, argv); }
