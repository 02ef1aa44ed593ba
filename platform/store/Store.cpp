/*
 * Serves saved int and float values from a hash map in memory and writes the changed ones to a
 * backend in batches. A write marks its entry pending and queues a pointer to it once; a commit
 * copies the queued entries into one batch and clears the marks only after the backend accepts it.
 * Failed changes thus stay queued, and Commit spaces its retries by counting calls, while
 * CommitBeforeExit retries by the clock.
 */
#include "platform/store/Store.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <ctime>

namespace eng {

namespace {

using Value = StoreBackend::Value;

// Starts at 1 because a fresh Key holds 0, meaning no store, and so matches none.
std::atomic<uint64_t> g_nextSerial{1};

}  // namespace

Store::Store() : serial_(g_nextSerial++) {}

Store::Store(std::unique_ptr<StoreBackend> backend, Report report)
    : backend_(std::move(backend)), report_(std::move(report)), serial_(g_nextSerial++) {
    if (!backend_) return;
    auto loaded = backend_->LoadAll();
    values_.reserve(loaded.size());
    for (auto& [key, value] : loaded) values_.insert_or_assign(std::move(key), Slot{value, false});
    // Said once, at the start: the game plays on, and each commit tries again.
    if (std::string problem = backend_->WriteProblem(); !problem.empty()) {
        lastFailure_ = problem;
        if (report_) {
            report_(problem + "; the game plays on and keeps trying to save");
            // Set only once the problem was reported, so the first failed commit does not repeat
            // it and the first good one announces the recovery.
            failing_ = true;
        }
    }
}

Store::~Store() {
    try {
        // Zero patience means one try and no wait. An exception leaving the destructor would end
        // the program.
        CommitBeforeExit(std::chrono::milliseconds(0));
    } catch (...) {
        // Nobody is left to tell; a driver that cares calls CommitBeforeExit itself and reports what is lost.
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
    if (it != values_.end()) return Set(*it, v);
    it = values_.emplace(std::string(key), Slot{v, true}).first;
    ++keysMade_;
    pending_.push_back(&*it);
}

// Remembers a miss as well as a hit: after a miss at keysMade_ 3, Resolve answers nullptr without
// hashing until a new key makes it 4. The const_cast lets setters write through an entry found by
// a const lookup.
Store::Map::value_type* Store::Lookup(const Key& key) const {
    auto it = values_.find(std::string_view(key.name_));
    key.store_ = serial_;
    // A miss is looked up again once any key has been made since: that one may be it.
    key.entry_ = it == values_.end() ? nullptr : const_cast<Map::value_type*>(&*it);
    key.missedAt_ = keysMade_;
    return key.entry_;
}

// Leaves pending_ as it is, so the caller must clear the marks and the queue after a true result.
// A key set five times since the last commit goes out once, with its latest value.
bool Store::TryWrite(bool& busy) {
    busy = false;
    std::vector<std::pair<std::string, Value>> batch;
    batch.reserve(pending_.size());
    for (const auto* entry : pending_) batch.emplace_back(entry->first, entry->second.value);
    try {
        backend_->WriteBatch(batch);
    } catch (const StoreBusy& e) {
        busy = true;
        lastFailure_ = e.what();
        return false;
    } catch (const StoreError& e) {
        lastFailure_ = e.what();
        return false;
    }
    lastFailure_.clear();
    return true;
}

void Store::Commit() {
    if (pending_.empty()) return;
    if (backend_) {
        if (skipCalls_ > 0) {
            --skipCalls_;
            return;
        }
        bool busy = false;
        if (!TryWrite(busy)) {
            // Takes the old wait before doubling it: over a run of failures the calls skipped are
            // 0, 1, 2, 4 and so on up to 64.
            skipCalls_ = backoff_;
            backoff_ = std::min(kMaxBackoff, backoff_ == 0 ? 1 : backoff_ * 2);
            if (!report_) throw StoreError(lastFailure_);
            // The memory map keeps the changes; later commits try them again. Say so once, not every frame.
            if (!failing_)
                report_(lastFailure_ + "; the changes are kept in memory and saved as soon as writing works again"
                                       " (they are lost if the game ends first)");
            failing_ = true;
            return;
        }
        if (failing_) report_("saved keys: saving works again; every pending change is now saved");
        failing_ = false;
        backoff_ = skipCalls_ = 0;
    }
    for (auto* entry : pending_) entry->second.pending = false;
    pending_.clear();
}

std::size_t Store::CommitBeforeExit(std::chrono::milliseconds patience) {
    // Without a backend, Commit only clears the marks, so the count returned is 0.
    if (pending_.empty() || !backend_) {
        Commit();
        return pending_.size();
    }
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        bool busy = false;
        if (TryWrite(busy)) {
            if (failing_ && report_) report_("saved keys: saving works again; every pending change is now saved");
            failing_ = false;
            backoff_ = skipCalls_ = 0;
            for (auto* entry : pending_) entry->second.pending = false;
            pending_.clear();
            return 0;
        }
        // Only a lock is worth waiting for: a full or read-only disk will not mend in two seconds.
        if (!busy || std::chrono::steady_clock::now() >= until) return pending_.size();
        // A pause of 20 ms allows about 100 tries within the default 2000 ms.
        const timespec pause{0, 20'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

std::vector<std::pair<std::string, Value>> Store::Entries() const {
    std::vector<std::pair<std::string, Value>> out;
    out.reserve(values_.size());
    for (const auto& [key, slot] : values_) out.emplace_back(key, slot.value);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace eng
