#pragma once
// The process-wide values the game's classes share, by "Class.field", so tools can read and write them by name.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Statics {
public:
    using Ref = std::variant<bool*, int*, float*, std::optional<std::string>*>;
    static Statics& Global();

    void Add(std::string name, Ref ref) { refs_[std::move(name)] = ref; }
    const Ref* Find(std::string_view name) const;
    // Text form: true/false, decimal, shortest float, the string, or null when absent.
    std::optional<std::string> Read(std::string_view name) const;  // nullopt when no such value
    static std::string Text(const Ref& ref);  // the value found, in the same form
    // Parses `text` by the value's type; false when unknown or the text does not fit.
    bool Write(std::string_view name, std::string_view text);
    const std::map<std::string, Ref, std::less<>>& all() const { return refs_; }

private:
    std::map<std::string, Ref, std::less<>> refs_;
};

}  // namespace eng
