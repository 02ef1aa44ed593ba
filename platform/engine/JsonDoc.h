#pragma once
// A JSON document held flat: every value a node of one list, every string and key in one text. A scene file is
// kept in this form, so that building its objects walks a few arrays instead of a tree of small allocations,
// and dropping it frees four blocks. An object's members are kept in the order of their keys, the order Json
// (nlohmann's, over std::map) walks them in, so code reading either form sees the members alike.
#include <cstddef>
#include <cstdint>
#include <optional>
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
    struct Node;

public:
    JsonDoc() { nodes_.push_back({}); }  // null
    // From a tree, as parsing the text the tree was read from gives (tests make scenes this way).
    JsonDoc(const Json& tree);  // NOLINT: implicit on purpose

    JsonView root() const { return {*this, 0}; }

    // The document as one run of bytes, for a program that carries documents read ahead (the build packs the
    // shipped scenes). Unpack gives back the same document from bytes Pack made in a program of this very layout,
    // and nullopt for bytes of another layout or length; it trusts the rest, as it trusts the program itself.
    std::string Pack() const;
    static std::optional<JsonDoc> Unpack(std::string_view packed);

    // Fills a document in the order of its text: a value, or a container opened, filled and closed, where a value
    // goes; each entry of an array after Entry(), each member of an object after its key was written to
    // KeyText() and Member() called. Throws DuplicateKey when a closed object holds a key twice.
    class Writer {
    public:
        struct DuplicateKey {};
        explicit Writer(JsonDoc& doc);
        // The document's text starts as a copy of the text it is read from, so that a string of it can be kept
        // where it stands (StringAt, MemberAt: from its first byte, that many bytes); the lists get room for it.
        void Source(std::string_view text);
        void StringAt(std::size_t at, std::size_t length);
        void MemberAt(std::size_t at, std::size_t length) { pending_.push_back({at, length, doc_.nodes_.size()}); }
        void Null() { Add(JsonView::Kind::Null); }
        void Bool(bool b) { Add(JsonView::Kind::Boolean).b = b; }
        void Integer(int64_t i) { Add(JsonView::Kind::Integer).i = i; }
        void Unsigned(uint64_t u) { Add(JsonView::Kind::Unsigned).u = u; }
        void Real(double d) { Add(JsonView::Kind::Real).d = d; }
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
        JsonDoc& doc_;
        std::vector<Slot> pending_;  // the entries of the open containers, innermost last
        std::vector<Level> open_;
        std::size_t from_ = 0;
    };

private:
    friend class JsonView;
    struct Node {
        JsonView::Kind kind = JsonView::Kind::Null;
        uint8_t unused[7] = {};  // spelt out and zero, so that a packed document's bytes depend on the text alone
        std::size_t count = 0;  // entries of a container, bytes of a string
        std::size_t at = 0;     // a container's first entry in items_ or members_; a string's first byte in text_
        union {
            bool b;
            int64_t i;
            uint64_t u;
            double d = 0;
        };
    };
    struct Member {
        std::size_t keyAt, keyLength, node;
    };
    std::vector<Node> nodes_;
    std::vector<std::size_t> items_;  // each array's entries in a row
    std::vector<Member> members_;     // each object's members in a row, in the order of their keys
    std::string text_;
};

inline JsonView::Kind JsonView::kind() const { return doc_->nodes_[node_].kind; }

inline std::size_t JsonView::size() const {
    const auto& n = doc_->nodes_[node_];
    return n.kind == Kind::Array || n.kind == Kind::Object ? n.count : 0;
}

inline JsonView JsonView::operator[](std::size_t i) const { return {*doc_, doc_->items_[doc_->nodes_[node_].at + i]}; }

inline std::string_view JsonView::key(std::size_t i) const {
    const auto& m = doc_->members_[doc_->nodes_[node_].at + i];
    return {doc_->text_.data() + m.keyAt, m.keyLength};
}

inline JsonView JsonView::value(std::size_t i) const { return {*doc_, doc_->members_[doc_->nodes_[node_].at + i].node}; }

inline bool JsonView::boolean() const { return doc_->nodes_[node_].b; }
inline int64_t JsonView::integer() const { return doc_->nodes_[node_].i; }
inline uint64_t JsonView::unsignedInteger() const { return doc_->nodes_[node_].u; }
inline double JsonView::real() const { return doc_->nodes_[node_].d; }

inline std::string_view JsonView::string() const {
    const auto& n = doc_->nodes_[node_];
    return {doc_->text_.data() + n.at, n.count};
}

}  // namespace eng
