// The simulator's script parser, through its public entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        sim::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const sim::ScriptError&) {
    }
    return 0;
}
