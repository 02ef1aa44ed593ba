// The settings loader: the input is the settings file; the game starts on the shipped menu with it and plays.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene/JsonFile.h"
#include "tests/fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    eng::Json settings;
    try {
        settings = eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const eng::JsonTextError&) {
        return 0;
    }
    if (!settings.is_object()) return 0;  // refused before anything reads it
    fuzz::PlayScene(fuzz::ShippedScene("Menu"), settings, 10);
    return 0;
}
