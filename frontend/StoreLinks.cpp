#include "frontend/StoreLinks.h"

#include <string>

#include "platform/engine/Engine.h"

namespace menu {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() == rest) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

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
    if (!entry || !entry->is_string()) {
        engine.WriteLog(where + ": no store link \"links." + std::string(link) + "\" in the settings");
        return;
    }
    const std::string& url = entry->get_ref<const std::string&>();
    if (!IsWebAddress(url)) {
        engine.WriteLog(where + ": refused store link \"links." + std::string(link) + "\" (" + url +
                        "): only http and https addresses are opened");
        return;
    }
    engine.platform().OpenLink(url);
}

}  // namespace menu
