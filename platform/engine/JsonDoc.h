#pragma once
// A JSON document held flat: every value a node of one list, every string and key in one text. A scene file is
// kept in this form, so that building its objects walks a few arrays instead of a tree of small allocations,
// and dropping it frees four blocks. A program can carry such lists as arrays of its own (the build writes the
// shipped scenes' so) and read a document from them where they stand. An object's members are kept in the order
// of their keys, the order Json (nlohmann's, over std::map) walks them in, so code reading either form sees the
// members alike.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldTraitsFwd.h"

namespace eng {

class JsonDoc;

// One value of a JsonDoc, which must outlive it.
class JsonView {
public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Real, String, Array, Object };

    JsonView(const JsonDoc& doc, std::size_t node) : doc_(&doc), node_(node) {}

    inline Kind kind() const;
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Boolean; }
    bool is_number_integer() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool is_number() const { return is_number_integer() || kind() == Kind::Real; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    // Entries of an array or members of an object; 0 for any other value.
    inline std::size_t size() const;
    inline JsonView operator[](std::size_t i) const;  // an array's entry
    inline std::string_view key(std::size_t i) const;  // an object's members, in the order of their keys
    inline JsonView value(std::size_t i) const;
    std::optional<JsonView> find(std::string_view key) const;  // an object's member

    inline bool boolean() const;
    inline int64_t integer() const;
    inline uint64_t unsignedInteger() const;
    // A number of any kind as a float or double, converted as Json's get<F>() converts it.
    template <class F>
    F number() const {
        switch (kind()) {
            case Kind::Integer: return static_cast<F>(integer());
            case Kind::Unsigned: return static_cast<F>(unsignedInteger());
            default: return static_cast<F>(real());
        }
    }
    inline double real() const;
    inline std::string_view string() const;

    // The value as a Json tree: for messages and for the readers of value types that know only Json.
    Json ToJson() const;

private:
    const JsonDoc* doc_;
    std::size_t node_;
};

class JsonDoc {
public:
    // One value: the lists below are arrays of these, so that code written by a program (the build's) can lay out
    // a document in the very types that read it.
    struct Node {
        std::size_t count = 0;  // entries of a container, bytes of a string
        std::size_t at = 0;     // a container's first entry in items or members; a string's first byte in text
        uint64_t bits = 0;      // a scalar: a boolean as 0 or 1, an integer's or a real's own bits
        JsonView::Kind kind = JsonView::Kind::Null;
        // Spelt out and zero, so that the lists of one text are alike wherever made; last, so that an array of
        // nodes is written without them (the build's compiles several times faster so).
        uint8_t unused[7] = {};
        bool operator==(const Node&) const = default;
    };
    struct Member {
        std::size_t keyAt, keyLength, node;
        bool operator==(const Member&) const = default;
    };
    // What the views of a document read.
    struct Lists {
        std::span<const Node> nodes;
        std::span<const std::size_t> items;  // each array's entries in a row
        std::span<const Member> members;     // each object's members in a row, in the order of their keys
        std::string_view text;
    };

    JsonDoc() { nodes_.push_back({}), Own(); }  // null
    // From a tree, as parsing the text the tree was read from gives (tests make scenes this way).
    JsonDoc(const Json& tree);  // NOLINT: implicit on purpose
    // A copy of a document made in place reads the same lists; any other reads its own.
    JsonDoc(const JsonDoc& o) : nodes_(o.nodes_), items_(o.items_), members_(o.members_), text_(o.text_) { Follow(o); }
    JsonDoc(JsonDoc&& o) noexcept
        : nodes_(std::move(o.nodes_)), items_(std::move(o.items_)), members_(std::move(o.members_)), text_(std::move(o.text_)) {
        Follow(o);
    }
    JsonDoc& operator=(const JsonDoc& o) { return *this = JsonDoc(o); }
    JsonDoc& operator=(JsonDoc&& o) noexcept {
        nodes_ = std::move(o.nodes_), items_ = std::move(o.items_), members_ = std::move(o.members_), text_ = std::move(o.text_);
        Follow(o);
        return *this;
    }

    JsonView root() const { return {*this, 0}; }
    const Lists& lists() const { return lists_; }

    // A document that reads `lists` where they stand and copies nothing, for lists that last as long as the program
    // (the build's arrays); nullopt when they hold no value at all. The rest is trusted to be the lists() of a
    // document, as the program trusts its own data: the build wrote them from one, and the compiler sized them.
    static std::optional<JsonDoc> InPlace(const Lists& lists);

    // The same lists: the same text parsed alike.
    friend bool operator==(const JsonDoc& a, const JsonDoc& b);

    // Fills a document in the order of its text: a value, or a container opened, filled and closed, where a value
    // goes; each entry of an array after Entry(), each member of an object after its key was written to
    // KeyText() and Member() called. Throws DuplicateKey when a closed object holds a key twice.
    class Writer {
    public:
        struct DuplicateKey {};
        explicit Writer(JsonDoc& doc);
        ~Writer() { doc_.Own(); }
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        // The document's text starts as a copy of the text it is read from, so that a string of it can be kept
        // where it stands (StringAt, MemberAt: from its first byte, that many bytes); the lists get room for it.
        void Source(std::string_view text);
        void StringAt(std::size_t at, std::size_t length);
        void MemberAt(std::size_t at, std::size_t length) { pending_.push_back({at, length, doc_.nodes_.size()}); }
        void Null() { Add(JsonView::Kind::Null); }
        void Bool(bool b) { Add(JsonView::Kind::Boolean).bits = b; }
        void Integer(int64_t i) { Add(JsonView::Kind::Integer).bits = std::bit_cast<uint64_t>(i); }
        void Unsigned(uint64_t u) { Add(JsonView::Kind::Unsigned).bits = u; }
        void Real(double d) { Add(JsonView::Kind::Real).bits = std::bit_cast<uint64_t>(d); }
        // A string value: appended to StringText(), then StringDone().
        std::string& StringText() {
            from_ = doc_.text_.size();
            return doc_.text_;
        }
        void StringDone();
        void Open(bool object);
        void Close();
        void Entry() { pending_.push_back({0, 0, doc_.nodes_.size()}); }
        std::string& KeyText() {
            from_ = doc_.text_.size();
            return doc_.text_;
        }
        void Member() { pending_.push_back({from_, doc_.text_.size() - from_, doc_.nodes_.size()}); }

    private:
        struct Slot {
            std::size_t keyAt, keyLength, node;
        };
        struct Level {
            std::size_t node, pendingFrom;
            bool object;
        };
        Node& Add(JsonView::Kind kind);
        JsonDoc& doc_;  // its views read what was written once the writer is gone
        std::vector<Slot> pending_;  // the entries of the open containers, innermost last
        std::vector<Level> open_;
        std::size_t from_ = 0;
    };

private:
    friend class JsonView;
    explicit JsonDoc(const Lists& inPlace) : lists_(inPlace), inPlace_(true) {}
    void Own() {
        lists_ = {nodes_, items_, members_, text_};
        inPlace_ = false;
    }
    void Follow(const JsonDoc& o) {
        if (o.inPlace_) lists_ = o.lists_, inPlace_ = true;
        else Own();
    }
    // A document's own lists, empty for one made in place.
    std::vector<Node> nodes_;
    std::vector<std::size_t> items_;
    std::vector<Member> members_;
    std::string text_;
    Lists lists_;
    bool inPlace_ = false;
};

inline JsonView::Kind JsonView::kind() const { return doc_->lists_.nodes[node_].kind; }

inline std::size_t JsonView::size() const {
    const auto& n = doc_->lists_.nodes[node_];
    return n.kind == Kind::Array || n.kind == Kind::Object ? n.count : 0;
}

inline JsonView JsonView::operator[](std::size_t i) const { return {*doc_, doc_->lists_.items[doc_->lists_.nodes[node_].at + i]}; }

inline std::string_view JsonView::key(std::size_t i) const {
    const auto& m = doc_->lists_.members[doc_->lists_.nodes[node_].at + i];
    return {doc_->lists_.text.data() + m.keyAt, m.keyLength};
}

inline JsonView JsonView::value(std::size_t i) const { return {*doc_, doc_->lists_.members[doc_->lists_.nodes[node_].at + i].node}; }

inline bool JsonView::boolean() const { return doc_->lists_.nodes[node_].bits != 0; }
inline int64_t JsonView::integer() const { return std::bit_cast<int64_t>(doc_->lists_.nodes[node_].bits); }
inline uint64_t JsonView::unsignedInteger() const { return doc_->lists_.nodes[node_].bits; }
inline double JsonView::real() const { return std::bit_cast<double>(doc_->lists_.nodes[node_].bits); }

inline std::string_view JsonView::string() const {
    const auto& n = doc_->lists_.nodes[node_];
    return {doc_->lists_.text.data() + n.at, n.count};
}

}  // namespace eng
