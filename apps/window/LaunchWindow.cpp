#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "apps/Commands.h"

// The window lives in a program of its own beside this one, so the headless commands never load the graphics,
// windowing and sound libraries it links. Same process, same arguments: only the program image changes.
int RunWindow(int, char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = argv[0];
    const std::filesystem::path program = self.parent_path() / CADENCE_WINDOW_PROGRAM;
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "cadence: cannot start the window program %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}
