#include "apps/web/BrowserStore.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/engine/TypeRegistry.h"

namespace web {

namespace {

// The records read at start, as JSON [[key, "int"|"float", value], ...], or null without storage.
EM_JS(char*, cadence_saved_keys_json, (), {
    var text = JSON.stringify(Module.savedKeys === undefined ? null : Module.savedKeys);
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

EM_JS(char*, cadence_saved_keys_problems, (), {
    var text = JSON.stringify(savedKeysDb.problems);
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

// Starts one transaction with the records; returns the error of the previous one ("" when it went well).
EM_JS(char*, cadence_saved_keys_write, (const char* json), {
    var text = savedKeysWrite(JSON.parse(UTF8ToString(json)));
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

std::string Take(char* p) {
    std::string s(p ? p : "");
    std::free(p);
    return s;
}

eng::Json Snapshot() {
    try {
        return eng::Json::parse(Take(cadence_saved_keys_json()));
    } catch (const eng::Json::exception&) {
        return nullptr;
    }
}

class BrowserBackend : public eng::StoreBackend {
public:
    explicit BrowserBackend(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

    std::vector<std::pair<std::string, Value>> LoadAll() override {
        std::vector<std::pair<std::string, Value>> out;
        const eng::Json all = Snapshot();
        if (!all.is_array()) return out;
        // browser_store.js has checked every record already.
        for (const auto& r : all) {
            Value v;
            if (r.at(1) == "int") {
                v.type = Value::Type::Int;
                v.i = r.at(2).get<int32_t>();
            } else {
                v.type = Value::Type::Float;
                v.f = r.at(2).get<float>();
            }
            out.emplace_back(r.at(0).get<std::string>(), v);
        }
        return out;
    }

    void WriteBatch(const std::vector<std::pair<std::string, Value>>& changed) override {
        eng::Json records = eng::Json::array();
        for (const auto& [key, v] : changed)
            records.push_back(v.type == Value::Type::Int ? eng::Json{key, "int", v.i} : eng::Json{key, "float", v.f});
        // The transaction completes after this frame; a failure is heard at the next commit and its records go
        // with that one.
        const std::string error = Take(cadence_saved_keys_write(records.dump().c_str()));
        if (!error.empty() && report_) report_(error);
    }

private:
    std::function<void(const std::string&)> report_;
};

}  // namespace

bool BrowserStoreOpened() { return Snapshot().is_array(); }

std::vector<std::string> BrowserStoreProblems() {
    std::vector<std::string> out;
    try {
        for (const auto& p : eng::Json::parse(Take(cadence_saved_keys_problems()))) out.push_back(p.get<std::string>());
    } catch (const eng::Json::exception&) {
    }
    return out;
}

std::unique_ptr<eng::StoreBackend> OpenBrowserStore(std::function<void(const std::string&)> report) {
    return std::make_unique<BrowserBackend>(std::move(report));
}

}  // namespace web
