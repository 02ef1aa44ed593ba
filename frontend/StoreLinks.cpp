/*
 * Finds a named link in the settings and hands it to the platform, writing a log line when either
 * step fails.
 */
#include "frontend/StoreLinks.h"

#include <string>

#include "platform/engine/Engine.h"

namespace menu {

void OpenStoreLink(const eng::Component& from, std::string_view link) {
    eng::Engine& engine = from.engine();
    const std::string where = from.type().name + " on \"" + from.object().Path() + "\"";
    const eng::Json& settings = engine.settings();
    const auto links = settings.find("links");
    const eng::Json* entry = nullptr;
    if (links != settings.end() && links->is_object()) {
        const auto it = links->find(link);
        if (it != links->end()) entry = &*it;
    }
    // A missing "links" object, a missing entry and an entry of another type all end here. The
    // string test must come before get_ref, which demands the matching type.
    if (!entry || !entry->is_string()) {
        engine.WriteLog(where + ": no store link \"links." + std::string(link) + "\" in the settings");
        return;
    }
    const std::string& url = entry->get_ref<const std::string&>();
    if (!engine.platform().OpenLink(url))
        engine.WriteLog(where + ": refused store link \"links." + std::string(link) + "\" (" + url +
                        "): only http and https addresses are opened");
}

}  // namespace menu
