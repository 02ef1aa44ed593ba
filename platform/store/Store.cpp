#include "platform/store/Store.h"

#include <algorithm>
#include <bit>
#include <exception>

namespace eng {

namespace {

using Value = StoreBackend::Value;

// Bitwise for floats, so a rewrite of -0.0 over 0.0 (or of a NaN) still counts as a change.
bool SameValue(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    return a.type == Value::Type::Int ? a.i == b.i
                                      : std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
}

}  // namespace

Store::Store() = default;

Store::Store(std::unique_ptr<StoreBackend> backend, Report report)
    : backend_(std::move(backend)), report_(std::move(report)) {
    if (!backend_) return;
    auto loaded = backend_->LoadAll();
    values_.reserve(loaded.size());
    for (auto& [key, value] : loaded) values_.insert_or_assign(std::move(key), Slot{value, false});
}

Store::~Store() {
    try {
        Commit();
    } catch (...) {
        // Without a report function there is nobody left to tell; the failure already cost these changes.
    }
}

const Value* Store::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

int32_t Store::GetInt(std::string_view key, int32_t def) const {
    const Value* v = Find(key);
    return v && v->type == Value::Type::Int ? v->i : def;
}

float Store::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    return v && v->type == Value::Type::Float ? v->f : def;
}

bool Store::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Store::SetInt(std::string_view key, int32_t v) {
    Set(key, Value{Value::Type::Int, v, 0.f});
}

void Store::SetFloat(std::string_view key, float v) {
    Set(key, Value{Value::Type::Float, 0, v});
}

void Store::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Slot{v, false}).first;
    } else {
        // Several screens write the same value every frame; those writes must not turn into disk writes.
        if (SameValue(it->second.value, v)) return;
        it->second.value = v;
    }
    if (!it->second.pending) {
        it->second.pending = true;
        pending_.push_back(&*it);
    }
}

void Store::Commit() {
    if (pending_.empty()) return;
    if (backend_) {
        std::vector<std::pair<std::string, Value>> batch;
        batch.reserve(pending_.size());
        for (const auto* entry : pending_) batch.emplace_back(entry->first, entry->second.value);
        try {
            backend_->WriteBatch(batch);
        } catch (const std::exception& e) {
            if (!report_) throw;
            // The memory map keeps the changes; the next commit tries them again. Say so once, not every
            // frame.
            if (!failing_)
                report_(std::string(e.what()) + "; changes are kept and saved again at the next commit");
            failing_ = true;
            return;
        }
        if (failing_) report_("saved keys: saving works again; every pending change is now saved");
        failing_ = false;
    }
    for (auto* entry : pending_) entry->second.pending = false;
    pending_.clear();
}

std::vector<std::pair<std::string, Value>> Store::Entries() const {
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_) out.emplace_back(key, slot.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace eng
