#pragma once
// What a driver gives the command language: the game it runs, the player's input for the next logic frame, and
// what only that driver can do (a screen to draw and photograph, sound, its own frame statistics).
#include <optional>
#include <string>
#include <vector>

#include "apps/commands/Language.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

namespace eng {
class Engine;
class SceneObject;
class AdSandbox;
}  // namespace eng

namespace cmd {

// The parts of the full-screen ad overlay a player presses.
enum class AdPart { Close, Skip, Card };
// What the player does with the full-screen ad on show.
enum class AdChoice { Close, Finish, Skip, Click };
// Acts on the ad on show as the player chose; false when none is on show.
bool ActOnAd(eng::AdSandbox& ads, AdChoice choice);

class Host {
public:
    virtual ~Host() = default;

    virtual eng::Engine& engine() = 0;
    virtual eng::AdSandbox& ads() = 0;
    // Makes the game ready for frames and questions (the simulator loads the first scene on first use).
    virtual void Start() {}

    // The player's input for the next logic frame, in screen pixels.
    virtual void PointerDown(eng::Vec2 at) = 0;  // goes down there and stays held
    virtual void PointerUp() = 0;
    virtual void Tap() = 0;  // a press and release that reaches no button
    virtual void ReleaseKey(eng::Key key) = 0;
    virtual void SetTilt(float x) = 0;  // device acceleration x in g, from now on
    // Runs one logic frame; false when none ran (a full-screen ad suspends the game).
    virtual bool RunFrame() = 0;

    virtual bool Can(Needs needs) const { return needs == Needs::Game; }

    // Screen pixels to the window's own pixels (what a mouse or xdotool uses).
    virtual eng::Vec2 ToWindow(eng::Vec2 p) const { return p; }
    // Needs::Screen. What was drawn of an object: "glyphs=N filled=0|1 X Y W H", nullopt when nothing.
    virtual std::optional<std::string> Drawn(const eng::SceneObject&) { return std::nullopt; }
    // "button X Y W H INTERACTABLE PATH" for every button drawn, in window pixels.
    virtual std::vector<std::string> Buttons() { return {}; }
    // Where a part of the ad overlay is drawn, in screen pixels.
    virtual std::optional<eng::Rect> AdPartRect(AdPart) { return std::nullopt; }
    virtual std::string Stats() { return ""; }
    // Stops or restarts the effects' animation clock.
    virtual void Freeze(bool) {}
    // Writes the frame just drawn to `path`; the reply line on success, else false with `error`.
    virtual bool Screenshot(const std::string& path, std::string& reply, std::string& error) {
        (void)path, (void)reply;
        error = "this driver draws nothing";
        return false;
    }
    // Needs::Sound: the clips started so far, joined by "|".
    virtual std::string Sounds() { return ""; }
};

}  // namespace cmd
