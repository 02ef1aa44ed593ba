/*
 * Reads single values out of the engine's JSON settings by pointer and copies them into component
 * fields. Lookups share SettingAt, which answers null for a missing entry, so each caller decides
 * whether absence is worth a log line.
 */
#include "ads/AdSettings.h"

namespace {

const eng::Json* SettingAt(const eng::Engine& engine, std::string_view pointer) {
    const eng::Json::json_pointer ptr{std::string(pointer)};
    const eng::Json& settings = engine.settings();
    // The result points into the engine's own settings and is not a copy.
    return settings.contains(ptr) ? &settings.at(ptr) : nullptr;
}

void ReportSetting(const eng::Component& who, std::string_view pointer, const char* problem) {
    who.Log(who.type().name + " on \"" + who.object().Path() + "\": setting " + std::string(pointer) + " " +
                 problem);
}

}  // namespace

void TakeIdSetting(const eng::Component& who, std::string& field, std::string_view pointer) {
    // A value from the scene wins over the settings.
    if (!field.empty()) return;
    const eng::Json* value = SettingAt(who.engine(), pointer);
    if (!value) return ReportSetting(who, pointer, "is missing");
    if (!value->is_string()) return ReportSetting(who, pointer, "is not a string");
    field = value->get<std::string>();
}

void TakeFlagSetting(const eng::Component& who, bool& field, std::string_view pointer) {
    const eng::Json* value = SettingAt(who.engine(), pointer);
    // Absence is normal for a flag: the field keeps its value and nothing is logged.
    if (!value) return;
    if (!value->is_boolean()) return ReportSetting(who, pointer, "is not true or false");
    field = value->get<bool>();
}

std::string AdColonyZoneName(const eng::Engine& engine, std::string_view zoneId) {
    // Searches backwards, from id to name; entries that are not strings are skipped.
    if (const eng::Json* zones = SettingAt(engine, "/ads/adcolony/zones"); zones && zones->is_object())
        for (const auto& [name, id] : zones->items())
            if (id.is_string() && id.get<std::string>() == zoneId) return name;
    return "unlisted zone";
}
