/*
 * Checks whether a string may be opened as a link and queues it for the driver if so: the scheme
 * match fixes where the rest begins, then a byte scan covers the whole string.
 */
#include "platform/engine/Platform.h"

#include <cstddef>
#include <utility>

namespace eng {

namespace {
// `lowerPrefix` must already be lower case, since only `text` is folded, and that for ASCII
// letters alone.
bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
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
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Unsigned, because where char is signed, bytes from 0x80 up would compare below ' ' and
        // be refused.
        const auto c = static_cast<unsigned char>(url[i]);
        if (c <= ' ' || c == 0x7f) return false;
        // U+0080..U+009F in UTF-8; a lone byte in that range is a continuation byte of some other character.
        if (c == 0xc2 && i + 1 < url.size() && static_cast<unsigned char>(url[i + 1]) <= 0x9f &&
            static_cast<unsigned char>(url[i + 1]) >= 0x80)
            return false;
    }
    return true;
}

bool Platform::OpenLink(std::string url) {
    if (!IsWebAddress(url)) return false;
    openedLinks.push_back(std::move(url));
    return true;
}

}  // namespace eng
