#pragma once
// The layout check (platform/ui/LayoutCheck.h) of a screen a test has reached, at each size the game is played on:
// a desktop window and a phone held sideways. Over the UI it counts both banner strips the game can show (top and
// bottom, whichever network fills them) and the GUI labels of a frame drawn at that size. Any test that brings the
// game to a screen can ask for it: a new screen, or a screen changed, must pass it too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/adnet/AdSandbox.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutCheck.h"

namespace testing_support {

struct LayoutSize {
    int width, height;
};
inline constexpr LayoutSize kLayoutSizes[] = {{1280, 720}, {844, 390}};

// Runs one frame at each size (with `frame`, so the GUI pass draws at it), checks, and leaves the first size set.
inline void ExpectCleanLayout(eng::Engine& engine, const std::function<void()>& frame, const std::string& screen) {
    for (const LayoutSize& size : kLayoutSizes) {
        engine.SetScreenSize(size.width, size.height);
        frame();
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        const float banner = eng::BannerPlacement{}.height;
        std::vector<eng::LayoutOverlay> over = {{"top banner strip", {0.f, 0.f, w, banner}},
                                                {"bottom banner strip", {0.f, h - banner, w, banner}}};
        for (const auto& label : engine.gui().labels()) over.push_back({"GUI label \"" + label.text + "\"", label.rect});
        for (const auto& fault : eng::CheckLayout(engine, over))
            ADD_FAILURE() << screen << " at " << size.width << "x" << size.height << ": " << fault.Text();
    }
    engine.SetScreenSize(kLayoutSizes[0].width, kLayoutSizes[0].height);
}

}  // namespace testing_support
