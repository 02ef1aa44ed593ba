#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The engine log. Lines go to an in-memory record that tests and the simulator read, and to any sinks.
class Log {
public:
    void Write(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    void AddSink(std::function<void(const std::string&)> sink) { sinks_.push_back(std::move(sink)); }
    void ClearSinks() { sinks_.clear(); }
    // Keeps at most this many lines in memory (oldest dropped) so a long run does not grow without bound.
    void SetCapacity(std::size_t n) { capacity_ = n; }

private:
    std::vector<std::string> lines_;
    std::vector<std::function<void(const std::string&)>> sinks_;
    std::size_t capacity_ = 100000;
};

// Log formatting as the game's lines expect it: booleans as True/False, floats in their shortest exact form.
std::string LogBool(bool b);
std::string LogFloat(float f);

}  // namespace eng
