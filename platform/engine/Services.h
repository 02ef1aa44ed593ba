#pragma once
// The small services the engine offers next to objects and time: input, random numbers, the log, the
// immediate GUI pass, the screen and the requests that only the driver (window, browser or simulator) can carry out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace eng {

enum class Key : uint8_t { Escape, Space, Left, Right, Up, Down, Count };

// Filled by the driver before each frame; "this frame" values last for that one frame.
struct Input {
    bool pointerDown = false;  // primary pointer went down this frame (left button, first touch, Space)
    bool pointerUp = false;    // the primary pointer that went down earlier went up this frame
    bool pointerHeld = false;
    Vec2 pointerPosition{0.f};  // screen pixels, origin top-left
    Vec3 acceleration{0.f};     // device acceleration in g
    uint32_t keysUp = 0;        // bit per Key released this frame

    bool pointerPressed() const { return pointerDown; }
    bool pointerReleased() const { return pointerUp; }
    bool keyReleased(Key k) const { return (keysUp >> static_cast<int>(k)) & 1u; }
    void ReleaseKey(Key k) { keysUp |= 1u << static_cast<int>(k); }
    void ClearFrame() {
        pointerDown = false;
        pointerUp = false;
        keysUp = 0;
    }
};

// Seedable and the same on every platform (no standard distribution, whose results differ between libraries).
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    int Range(int minInclusive, int maxExclusive);  // maxExclusive <= minInclusive gives minInclusive
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]
    uint64_t Next();

private:
    uint64_t s_[4];
};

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

struct GuiStyle {
    int fontSize = 0;  // 0: the renderer's default
    Vec4 color{1.f};
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                       LowerCenter, LowerRight } alignment = Align::UpperLeft;
    bool bold = false;
    bool wordWrap = false;
};

// The immediate GUI pass: components draw labels through the current matrix; the pass keeps what was drawn.
class Gui {
public:
    struct Label {
        Rect rect;  // screen pixels after the matrix
        std::string text;
        GuiStyle style;
        float scaleY = 1.f;  // vertical scale of the matrix, for the font size
    };
    Mat4 matrix{1.f};
    void DrawLabel(const Rect& r, std::string_view text, const GuiStyle& style);
    void BeginPass();
    const std::vector<Label>& labels() const { return labels_; }

private:
    std::vector<Label> labels_;
};

struct Screen {
    int width = 1280;
    int height = 720;
    int sleepTimeout = -2;  // -2: system setting, -1: never sleep
    enum class Orientation { Landscape, Portrait } orientation = Orientation::Landscape;
};

// True for an http or https address (the scheme in any case) with something after "//" and no blank or control
// character anywhere (C0, DEL, or C1 written in UTF-8): the only kind of link the game hands to the platform.
bool IsWebAddress(std::string_view url);

// Requests that the driver carries out after the frame.
struct Platform {
    bool quitRequested = false;
    std::vector<std::string> openedLinks;  // web addresses only; the driver opens them
    void Quit() { quitRequested = true; }
    // Queues `url` for the driver if it is a web address; otherwise queues nothing and returns false.
    bool OpenLink(std::string url);
};

}  // namespace eng
