// The command language's parser, through its public entry (the simulator, the window's automation and the
// browser's test hook all read scripts with it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "apps/commands/Language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        cmd::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const cmd::ScriptError&) {
    }
    return 0;
}
