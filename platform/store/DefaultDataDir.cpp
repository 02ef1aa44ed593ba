#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/store/Store.h"

namespace eng {

std::filesystem::path DefaultDataDir() {
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "cadence";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // A service started without HOME still has a home in the password database.
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home)
        throw StoreError("saved keys: no data directory: XDG_DATA_HOME and HOME are unset and the user has no home "
                         "directory; set one of them, or give the game a data directory (--data-dir)");
    return std::filesystem::path(home) / ".local" / "share" / "cadence";
}

}  // namespace eng
