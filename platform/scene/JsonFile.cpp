#include "platform/scene/JsonFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace eng {

JsonTextError::JsonTextError(std::size_t l, std::size_t c, const std::string& message)
    : std::runtime_error("line " + std::to_string(l) + ", column " + std::to_string(c) + ": " + message),
      line(l),
      column(c) {}

JsonFileError::JsonFileError(std::string p, std::string what)
    : std::runtime_error(p + ": " + what), path(std::move(p)), problem(std::move(what)) {}

namespace {

// A key given twice, met by a reader that did not keep the places of the keys.
struct DuplicateKey {};

struct Where {
    std::size_t line, column;
};

// Where the values go: a Json tree. A key given twice is found when its member is added; with `placeKeys` the
// places of every key are kept, so the error names both.
class TreeOut {
public:
    explicit TreeOut(bool placeKeys) : placeKeys_(placeKeys) {}
    Json Take() { return std::move(root_); }

    void Null() { *slot_ = nullptr; }
    void Bool(bool b) { *slot_ = b; }
    void Integer(int64_t i) { *slot_ = i; }
    void Unsigned(uint64_t u) { *slot_ = u; }
    void Real(double d) { *slot_ = d; }
    std::string& StringText() {
        *slot_ = Json::string_t();
        return slot_->get_ref<Json::string_t&>();
    }
    void StringDone() {}
    void StringFrom(std::string_view text, std::size_t at, std::size_t length) { *slot_ = Json::string_t(text.substr(at, length)); }
    void Open(bool object) {
        *slot_ = Json(object ? Json::value_t::object : Json::value_t::array);
        open_.push_back(slot_);
        if (placeKeys_) keys_.emplace_back();
    }
    void Close() {
        open_.pop_back();
        if (placeKeys_) keys_.pop_back();
    }
    void Entry() {
        auto& items = open_.back()->get_ref<Json::array_t&>();
        // Most lists are short (a vector's three numbers, an object's components): one allocation instead of three.
        if (items.empty()) items.reserve(4);
        slot_ = &items.emplace_back();
    }
    std::string& KeyText() {
        key_.clear();
        return key_;
    }
    void KeyFrom(std::string_view text, std::size_t at, std::size_t length) { key_.assign(text.substr(at, length)); }
    const std::string& LastKey() const { return key_; }
    // Where the key stood before, when it is given twice and the places are kept.
    std::optional<std::size_t> Member(std::size_t keyAt) {
        auto& members = open_.back()->get_ref<Json::object_t&>();
        if (placeKeys_) {
            if (members.contains(key_)) {
                std::size_t firstAt = 0;
                for (const auto& [k, at] : keys_.back())
                    if (k == key_) firstAt = at;
                return firstAt;
            }
            keys_.back().emplace_back(key_, keyAt);
        }
        auto [slot, added] = members.emplace(std::move(key_), Json());
        if (!added) throw DuplicateKey{};
        slot_ = &slot->second;
        return std::nullopt;
    }

private:
    bool placeKeys_;
    Json root_;
    Json* slot_ = &root_;
    std::vector<Json*> open_;
    std::vector<std::vector<std::pair<std::string, std::size_t>>> keys_;
    std::string key_;
};

// Where the values go: a flat document. A key given twice is found when its object closes.
// The document keeps a copy of the text, so a string without escapes is kept where it stands in it.
class FlatOut : public JsonDoc::Writer {
public:
    FlatOut(JsonDoc& doc, std::string_view text) : JsonDoc::Writer(doc) { Source(text); }
    void StringFrom(std::string_view, std::size_t at, std::size_t length) { StringAt(at, length); }
    void KeyFrom(std::string_view, std::size_t at, std::size_t length) { MemberAt(at, length); }
    std::optional<std::size_t> Member(std::size_t) {
        if (!keyWasPlaced_) JsonDoc::Writer::Member();
        keyWasPlaced_ = false;
        return std::nullopt;
    }
    std::string_view LastKey() const { return {}; }  // asked only for a key given twice, which Close reports

private:
    void MemberAt(std::size_t at, std::size_t length) {
        JsonDoc::Writer::MemberAt(at, length);
        keyWasPlaced_ = true;
    }
    bool keyWasPlaced_ = false;
};

// The bytes a string's plain run is made of: not a quote, a backslash, a control byte or part of a non-ASCII character.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) plain[b] = b != '"' && b != '\\';
    return plain;
}();

template <class Out>
class Reader {
    // One open object or array, innermost last.
    struct Open {
        bool object;
        bool first = true;  // nothing read inside yet, so no ',' comes before the next entry
    };

public:
    Reader(std::string_view text, Out& out) : text_(text), out_(out) {}

    void Parse() {
        Skip();
        Value();
        while (!stack_.empty()) {
            Skip();
            Open& top = stack_.back();
            if (top.object) ObjectStep(top);
            else ArrayStep(top);
        }
        Skip();
        if (pos_ < text_.size()) Fail("unexpected text after the end of the document");
    }

private:
    [[noreturn]] void Fail(const std::string& message) { FailAt(HereAt(pos_), message); }
    [[noreturn]] static void FailAt(Where w, const std::string& message) { throw JsonTextError(w.line, w.column, message); }

    Where HereAt(std::size_t at) const {
        // Lines and columns are counted only for a message, so the scan costs nothing on a good file.
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i)
            if (text_[i] == '\n') ++line, lineStart = i + 1;
        return {line, at - lineStart + 1};
    }

    void Skip() {
        for (;;) {
            // Indentation is most of a laid-out file: its runs of blanks are measured eight bytes at a time.
            constexpr uint64_t kBlanks = 0x2020202020202020ull;
            while (pos_ + 8 <= text_.size()) {
                uint64_t eight;
                std::memcpy(&eight, text_.data() + pos_, 8);
                const uint64_t other = eight ^ kBlanks;
                if (other == 0) {
                    pos_ += 8;
                    continue;
                }
                const int bits = std::endian::native == std::endian::little ? std::countr_zero(other) : std::countl_zero(other);
                pos_ += static_cast<std::size_t>(bits) / 8;
                break;
            }
            if (pos_ >= text_.size()) return;
            const char c = text_[pos_];
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return;
            ++pos_;
        }
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Expect(char c, const char* what) {
        if (AtEnd()) Fail(std::string("unexpected end of the file; expected ") + what);
        if (text_[pos_] != c) Fail(std::string("expected ") + what + ", found " + Shown(text_[pos_]));
        ++pos_;
    }
    static std::string Shown(char c) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            static const char* hex = "0123456789abcdef";
            const auto u = static_cast<unsigned char>(c);
            return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
        }
        return std::string("'") + c + "'";
    }

    // Closes the innermost container at its closing bracket (true), or reads the ',' before its next entry.
    bool ClosedOrNext(Open& top, char close, const char* expected) {
        if (Peek() == close) {
            ++pos_;
            stack_.pop_back();
            out_.Close();
            return true;
        }
        if (!top.first) {
            Expect(',', expected);
            Skip();
        }
        top.first = false;
        return false;
    }

    void ObjectStep(Open& top) {
        if (ClosedOrNext(top, '}', "',' or '}'")) return;
        const std::size_t keyAt = pos_;
        if (Peek() != '"')
            Fail(AtEnd() ? "unexpected end of the file; expected a key"
                         : "expected a key in double quotes, found " + Shown(Peek()));
        if (const auto plain = PlainString()) out_.KeyFrom(text_, plain->first, plain->second);
        else String(out_.KeyText());
        Skip();
        Expect(':', "':' after the key");
        Skip();
        if (const auto firstAt = out_.Member(keyAt)) {
            const Where first = HereAt(*firstAt);
            FailAt(HereAt(keyAt), "duplicate key \"" + std::string(out_.LastKey()) + "\": it is also at line " +
                                      std::to_string(first.line) + ", column " + std::to_string(first.column));
        }
        Value();
    }

    void ArrayStep(Open& top) {
        if (ClosedOrNext(top, ']', "',' or ']'")) return;
        out_.Entry();
        Value();
    }

    // Reads a scalar where the output stands, or opens a container there to be filled by the loop.
    void Value() {
        if (AtEnd()) Fail("unexpected end of the file; expected a value");
        const char c = text_[pos_];
        if (c == '{' || c == '[') {
            if (stack_.size() >= kMaxJsonNesting)
                Fail("nesting deeper than " + std::to_string(kMaxJsonNesting) + " levels");
            ++pos_;
            out_.Open(c == '{');
            stack_.push_back({c == '{', true});
            Skip();
            return;
        }
        if (c == '"') {
            if (const auto plain = PlainString()) {
                out_.StringFrom(text_, plain->first, plain->second);
            } else {
                String(out_.StringText());
                out_.StringDone();
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            Number();
        } else if (Word("true")) {
            out_.Bool(true);
        } else if (Word("false")) {
            out_.Bool(false);
        } else if (Word("null")) {
            out_.Null();
        } else {
            Fail("expected a value, found " + Shown(c));
        }
    }

    bool Word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    void Number() {
        const std::size_t start = pos_;
        bool integral = true;
        if (Peek() == '-') ++pos_;
        if (Peek() == '0') {
            ++pos_;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9') ++pos_;
        } else {
            Fail("a number needs a digit here");
        }
        if (Peek() == '.') {
            integral = false;
            ++pos_;
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("a number needs a digit after '.'");
            while (Peek() >= '0' && Peek() <= '9') ++pos_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integral = false;
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("a number needs a digit in its exponent");
            while (Peek() >= '0' && Peek() <= '9') ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (integral) {
            if (*first == '-') {
                int64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) return out_.Integer(v);
            } else {
                uint64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                        return out_.Integer(static_cast<int64_t>(v));
                    return out_.Unsigned(v);
                }
            }
        } else {
            double v = 0;
            if (std::from_chars(first, last, v).ec == std::errc()) return out_.Real(v);
        }
        // Out of range: the slow path below tells too large from too small.
        const std::string literal(first, last);
        errno = 0;
        if (integral) {
            char* end = nullptr;
            if (literal[0] == '-') {
                const long long v = std::strtoll(literal.c_str(), &end, 10);
                if (errno == 0) return out_.Integer(static_cast<int64_t>(v));
            } else {
                const unsigned long long v = std::strtoull(literal.c_str(), &end, 10);
                if (errno == 0) {
                    if (v <= static_cast<unsigned long long>(std::numeric_limits<int64_t>::max()))
                        return out_.Integer(static_cast<int64_t>(v));
                    return out_.Unsigned(static_cast<uint64_t>(v));
                }
            }
            errno = 0;
        }
        const double v = std::strtod(literal.c_str(), nullptr);
        // Too small to tell from zero reads as zero; too large for a double is an error.
        if (errno == ERANGE && std::isinf(v)) {
            pos_ = start;
            Fail("the number " + (literal.size() > 40 ? literal.substr(0, 40) + "..." : literal) +
                 " is too large");
        }
        out_.Real(v);
    }

    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    uint32_t Hex4() {
        if (pos_ + 4 > text_.size()) Fail("\\u needs four hex digits");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
            else {
                --pos_;
                Fail("\\u needs four hex digits");
            }
        }
        return v;
    }

    // The length of the UTF-8 sequence at pos_, or 0 when it is not one.
    std::size_t Utf8Length() const {
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text_[pos_ + i]); };
        const std::size_t left = text_.size() - pos_;
        const unsigned char c = b(0);
        const auto cont = [&](std::size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2)) return 0;
            if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
            if (c == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
            return 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3)) return 0;
            if (c == 0xF0 && b(1) < 0x90) return 0;
            if (c == 0xF4 && b(1) >= 0x90) return 0;
            return 4;
        }
        return 0;
    }

    // A string of plain bytes only (most of a scene's), found where it stands: its first byte and length, with the
    // reader past its closing quote. Anything else is left to String, which reads it from its opening quote again.
    std::optional<std::pair<std::size_t, std::size_t>> PlainString() {
        const std::size_t from = pos_ + 1;  // after the opening quote
        std::size_t end = from;
        while (end < text_.size() && kPlain[static_cast<unsigned char>(text_[end])]) ++end;
        if (end >= text_.size() || text_[end] != '"') return std::nullopt;
        pos_ = end + 1;
        return std::pair{from, end - from};
    }

    void String(std::string& out) {
        ++pos_;  // the opening quote
        for (;;) {
            if (AtEnd()) Fail("unexpected end of the file inside a string");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return;
            }
            if (static_cast<unsigned char>(c) < 0x20) Fail("a string may not hold " + Shown(c) + " (write it escaped)");
            if (c == '\\') {
                ++pos_;
                if (AtEnd()) Fail("unexpected end of the file inside a string");
                const char e = text_[pos_++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        uint32_t cp = Hex4();
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (text_.substr(pos_, 2) != "\\u") Fail("a high surrogate must be followed by a low one");
                            pos_ += 2;
                            const uint32_t low = Hex4();
                            if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate must be followed by a low one");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            Fail("a low surrogate without a high one");
                        }
                        AppendUtf8(out, cp);
                        break;
                    }
                    default:
                        --pos_;
                        Fail("unknown escape \\" + std::string(1, e));
                }
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x80) {
                // The plain run up to the next quote, escape, control byte or non-ASCII byte, in one append.
                std::size_t end = pos_ + 1;
                while (end < text_.size() && kPlain[static_cast<unsigned char>(text_[end])]) ++end;
                out.append(text_.data() + pos_, end - pos_);
                pos_ = end;
                continue;
            }
            const std::size_t n = Utf8Length();
            if (n == 0) Fail("the text is not UTF-8 here");
            out.append(text_.substr(pos_, n));
            pos_ += n;
        }
    }

    std::string_view text_;
    Out& out_;
    std::size_t pos_ = 0;
    std::vector<Open> stack_;
};

template <class Out>
void Read(std::string_view text, Out& out) {
    Reader<Out>(text, out).Parse();
}

}  // namespace

Json ParseJsonText(std::string_view text) {
    // Without the places of the keys a key given twice is found but not where it was first; the error is then
    // worked out again by a reader that keeps the places, so a good file pays nothing for them.
    try {
        TreeOut out(false);
        Read(text, out);
        return out.Take();
    } catch (const DuplicateKey&) {
        TreeOut out(true);
        Read(text, out);
        return out.Take();
    }
}

JsonDoc ParseJsonDoc(std::string_view text) {
    JsonDoc doc;
    try {
        FlatOut out(doc, text);
        Read(text, out);
        return doc;
    } catch (const JsonTextError&) {
    } catch (const JsonDoc::Writer::DuplicateKey&) {
    }
    // A key given twice is found only when its object closes, maybe after a later fault; the tree reader finds
    // the first fault in the text and names it as ParseJsonText does.
    return JsonDoc(ParseJsonText(text));
}

FileBytes ReadFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw JsonFileError(path.string(), "is a directory, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonFileError(path.string(), "cannot be read");
    // Room for a byte more than the file's size, so the read that meets its end fits the first block; one of no
    // known size (a pipe), or that grew meanwhile, is read on into blocks twice as large each time.
    const auto size = std::filesystem::file_size(path, ec);
    std::size_t room = (ec ? 0 : static_cast<std::size_t>(size)) + 1;
    FileBytes bytes;
    bytes.data_.reset(new char[room]);  // left unset: only the part read is ever used
    for (;;) {
        in.read(bytes.data_.get() + bytes.size_, static_cast<std::streamsize>(room - bytes.size_));
        bytes.size_ += static_cast<std::size_t>(in.gcount());
        if (!in) break;  // the end, or a fault told apart below
        room = std::max<std::size_t>(room * 2, 1 << 16);
        auto larger = std::unique_ptr<char[]>(new char[room]);
        std::memcpy(larger.get(), bytes.data_.get(), bytes.size_);
        bytes.data_ = std::move(larger);
    }
    if (in.bad()) throw JsonFileError(path.string(), "cannot be read");
    return bytes;
}

std::string ReadTextFile(const std::filesystem::path& path) { return std::string(ReadFileBytes(path).view()); }

Json ReadJsonFile(const std::filesystem::path& path) {
    const std::string text = ReadTextFile(path);
    try {
        return ParseJsonText(text);
    } catch (const JsonTextError& e) {
        throw JsonFileError(path.string(), e.what());
    }
}

}  // namespace eng
