#pragma once
// The design window under test: created on the offscreen platform with a
// modal script that answers the About box of the first paint. Every test runs
// inside a strict script with no entries, so a modal nobody expected fails
// the test instead of waiting for a user; Scripted() runs a step under a
// script of its own and returns what went wrong (empty when all matched).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "model/design.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/modal_script.h"
#include "resources/menu_100.h"
#include "view/design_window.h"

namespace lw::test {

inline std::string Scripted(TModalScript& script, const std::function<void()>& step) {
    {
        TModalRunnerScope scope(script);
        step();
    }
    return script.Report();
}

class TScratchDir {
public:
    TScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lw-view-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) Path = made;
    }
    ~TScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string& name) const { return Path + "/" + name; }
    std::string Path;
};

template <typename Window = TDesignWindow> class DesignWindowTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        strict_ = std::make_unique<TModalRunnerScope>(strictScript_);
        TModalScript start;
        start.Dialog("ABOUTBOXB", IDOK, [this](TDialog&) {
            // The About box comes before the grid: paints that arrive while
            // it is open draw nothing yet.
            ProcessPendingEvents();
            window_->UpdateWindow();
            gridUnderAbout_ = window_->Screen().Pixel(24, 3) == kPixelBlack;
        });
        const std::string report = Scripted(start, [&] {
            window_ = std::make_unique<Window>();
            ASSERT_TRUE(window_->Create());
            window_->UpdateWindow(); // the first paint, which shows the About box
            ProcessPendingEvents();
        });
        ASSERT_EQ(report, "");
        ASSERT_TRUE(window_->Started());
    }
    void TearDown() override {
        if (window_) window_->Design().Modified = false;
        window_.reset();
        ProcessPendingEvents();
        strict_.reset();
        EXPECT_EQ(strictScript_.Report(), "");
    }

    Window& W() { return *window_; }
    TDesign& D() { return window_->Design(); }
    TViewState& V() { return window_->View(); }

    // Puts a full cross of `colour` at (x, y) as the cross tool would.
    void Stitch(int32_t x, int32_t y, uint8_t colour = 1) {
        TStitchCell& c = D().Stitch(x, y);
        c.UpperColour = c.LowerColour = colour;
        c.Diagonal = 1;
        D().Modified = true;
    }
    // Runs pending paints and events.
    void Settle() {
        W().UpdateWindow();
        ProcessPendingEvents();
    }

    TModalScript strictScript_;
    std::unique_ptr<TModalRunnerScope> strict_;
    std::unique_ptr<Window> window_;
    bool gridUnderAbout_ = false; // the grid was drawn while the About box was open
};

using DesignWindowTest = DesignWindowTestBase<>;

} // namespace lw::test
