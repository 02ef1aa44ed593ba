/*
 * Builds the flat lists of a document and reads them back. A Json tree is walked recursively into
 * a Writer, which appends nodes as values arrive and parks the entries of open containers in one
 * pending stack. Closing a container moves its entries into items or members as one unbroken run,
 * with an object's sorted by key. Lookup depends on that order. The writer's destructor points the
 * document's lists at the finished data, so views are read only after it is gone.
 */
#include "platform/engine/JsonDoc.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

std::optional<JsonView> JsonView::find(std::string_view k) const {
    if (!is_object()) return std::nullopt;
    // Binary search over [lo, hi), which works because Close() sorted the members by the same byte
    // order that compare() uses.
    std::size_t lo = 0, hi = size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int c = key(mid).compare(k);
        if (c == 0) return value(mid);
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return std::nullopt;
}

Json JsonView::ToJson() const {
    switch (kind()) {
        case Kind::Null: return nullptr;
        case Kind::Boolean: return boolean();
        case Kind::Integer: return integer();
        case Kind::Unsigned: return unsignedInteger();
        case Kind::Real: return real();
        case Kind::String: return std::string(string());
        case Kind::Array: {
            Json a = Json::array();
            for (std::size_t i = 0; i < size(); ++i) a.push_back((*this)[i].ToJson());
            return a;
        }
        case Kind::Object: {
            Json o = Json::object();
            for (std::size_t i = 0; i < size(); ++i) o.emplace(std::string(key(i)), value(i).ToJson());
            return o;
        }
    }
    return nullptr;
}

namespace {
void Write(const Json& j, JsonDoc::Writer& w) {
    switch (j.type()) {
        case Json::value_t::boolean: return w.Bool(j.get<bool>());
        case Json::value_t::number_integer: return w.Integer(j.get<int64_t>());
        case Json::value_t::number_unsigned: return w.Unsigned(j.get<uint64_t>());
        case Json::value_t::number_float: return w.Real(j.get<double>());
        case Json::value_t::string:
            // StringText() notes where the text ends before the append, and StringDone() takes
            // what was added since as the string, so nothing else may write text in between.
            w.StringText() += j.get_ref<const std::string&>();
            return w.StringDone();
        case Json::value_t::array:
            w.Open(false);
            for (const Json& e : j) {
                w.Entry();
                Write(e, w);
            }
            return w.Close();
        case Json::value_t::object:
            w.Open(true);
            for (const auto& [k, v] : j.items()) {
                w.KeyText() += k;
                w.Member();
                Write(v, w);
            }
            return w.Close();
        default: return w.Null();
    }
}
}  // namespace

std::optional<JsonDoc> JsonDoc::InPlace(const Lists& lists) {
    // root() is node 0, so a document needs at least one node.
    if (lists.nodes.empty()) return std::nullopt;
    return JsonDoc(lists);
}

bool operator==(const JsonDoc& a, const JsonDoc& b) {
    // The form of std::equal with both ends also compares lengths. Comparing lists_ and not the
    // vectors lets a document made in place equal one that owns its data.
    const auto same = [](auto x, auto y) { return std::equal(x.begin(), x.end(), y.begin(), y.end()); };
    return same(a.lists_.nodes, b.lists_.nodes) && same(a.lists_.items, b.lists_.items) &&
           same(a.lists_.members, b.lists_.members) && a.lists_.text == b.lists_.text;
}

JsonDoc::JsonDoc(const Json& tree) {
    // The writer is destroyed after the body ends, and only then do the lists show what was
    // written.
    Writer w(*this);
    Write(tree, w);
}

JsonDoc::Writer::Writer(JsonDoc& doc) : doc_(doc) {
    doc_.nodes_.clear();
    doc_.items_.clear();
    doc_.members_.clear();
    doc_.text_.clear();
}

// Reserves by estimate: 4000 bytes get room for 250 nodes, 100 items and 100 members, and the
// lists still grow if that falls short.
void JsonDoc::Writer::Source(std::string_view text) {
    // A laid-out scene file holds about one value in 20 bytes.
    doc_.nodes_.reserve(text.size() / 16);
    doc_.items_.reserve(text.size() / 40);
    doc_.members_.reserve(text.size() / 40);
    doc_.text_.assign(text);
}

void JsonDoc::Writer::StringAt(std::size_t at, std::size_t length) {
    Node& n = Add(JsonView::Kind::String);
    n.at = at;
    n.count = length;
}

// The reference lasts only until the next node is added, which may move the list; open containers
// are therefore remembered by index.
JsonDoc::Node& JsonDoc::Writer::Add(JsonView::Kind kind) {
    Node& n = doc_.nodes_.emplace_back();
    n.kind = kind;
    return n;
}

void JsonDoc::Writer::StringDone() {
    Node& n = Add(JsonView::Kind::String);
    n.at = from_;
    n.count = doc_.text_.size() - from_;
}

void JsonDoc::Writer::Open(bool object) {
    // Recorded before Add(), so that the current node count is the index this container is about
    // to get.
    open_.push_back({doc_.nodes_.size(), pending_.size(), object});
    Add(object ? JsonView::Kind::Object : JsonView::Kind::Array);
}

// Inner containers close first and take their entries off the stack, so what remains above
// pendingFrom is this container's own. For [1, [2, 3]] the inner array stores nodes 3 and 4 at
// items 0 and 1, then the outer stores nodes 1 and 2 at items 2 and 3.
void JsonDoc::Writer::Close() {
    const Level level = open_.back();
    open_.pop_back();
    const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(level.pendingFrom);
    const auto last = pending_.end();
    Node& n = doc_.nodes_[level.node];
    n.count = static_cast<std::size_t>(last - first);
    if (level.object) {
        const char* text = doc_.text_.data();
        const auto keyOf = [text](const Slot& s) { return std::string_view(text + s.keyAt, s.keyLength); };
        std::sort(first, last, [&](const Slot& a, const Slot& b) { return keyOf(a) < keyOf(b); });
        // Sorting has put equal keys side by side, so comparing neighbours finds any duplicate.
        if (std::adjacent_find(first, last, [&](const Slot& a, const Slot& b) { return keyOf(a) == keyOf(b); }) != last)
            throw DuplicateKey{};
        n.at = doc_.members_.size();
        for (auto it = first; it != last; ++it) doc_.members_.push_back({it->keyAt, it->keyLength, it->node});
    } else {
        n.at = doc_.items_.size();
        for (auto it = first; it != last; ++it) doc_.items_.push_back(it->node);
    }
    pending_.erase(first, last);
}

}  // namespace eng
