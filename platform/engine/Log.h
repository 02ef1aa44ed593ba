#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The lines a log keeps, oldest first. Each is a view into the log's own storage, good until the log drops it
// (Clear, or the oldest half going at the capacity).
class LogLines {
public:
    using value_type = std::string_view;
    using iterator = std::vector<std::string_view>::const_iterator;
    using const_iterator = iterator;
    using const_reverse_iterator = std::vector<std::string_view>::const_reverse_iterator;

    const_iterator begin() const { return lines_.begin(); }
    const_iterator end() const { return lines_.end(); }
    const_reverse_iterator rbegin() const { return lines_.rbegin(); }
    const_reverse_iterator rend() const { return lines_.rend(); }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](std::size_t i) const { return lines_[i]; }
    std::string_view back() const { return lines_.back(); }
    bool operator==(const std::vector<std::string>& other) const {
        return std::equal(lines_.begin(), lines_.end(), other.begin(), other.end());
    }

private:
    friend class Log;
    std::vector<std::string_view> lines_;
};

// The engine log. Lines go to an in-memory record that tests and the simulator read, and to any sinks. The record
// copies the text into large blocks of its own, so a line logged every frame allocates nothing.
class Log {
public:
    void Write(std::string_view line);
    const LogLines& lines() const { return lines_; }
    void Clear();
    void AddSink(std::function<void(std::string_view)> sink) { sinks_.push_back(std::move(sink)); }
    void ClearSinks() { sinks_.clear(); }
    // Keeps at most this many lines in memory (oldest dropped) so a long run does not grow without bound.
    void SetCapacity(std::size_t n) { capacity_ = n; }

private:
    struct Block {
        std::unique_ptr<char[]> text;
        std::size_t size = 0, used = 0;
    };
    std::string_view Keep(std::string_view line);
    void DropOldestHalf();

    LogLines lines_;
    std::vector<Block> blocks_;
    std::vector<std::function<void(std::string_view)>> sinks_;
    std::size_t capacity_ = 100000;
};

// Log formatting as the game's lines expect it: booleans as True/False, floats in their shortest exact form.
std::string LogBool(bool b);
inline const char* LogBoolWord(bool b) { return b ? "True" : "False"; }  // the same, without a string
std::string LogFloat(float f);
// LogFloat written into `out`, for a line made without a string: kLogFloatChars always suffice. Returns the length.
constexpr std::size_t kLogFloatChars = 32;
std::size_t WriteLogFloat(char* out, float f);

}  // namespace eng
