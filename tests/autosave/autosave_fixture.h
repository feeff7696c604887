#pragma once
// A design window with autosave, on the offscreen platform, keeping its
// recovery files in a scratch folder. Start() makes it; the start-up script
// answers the About box and whatever the test adds (the recovery offer).
// Every test runs inside a strict script with no entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "autosave/autosave.h"
#include "model/design_file.h"
#include "platform/application.h"
#include "platform/modal_script.h"
#include "view/design_window.h"
#include "view/design_window_fixture.h" // TScratchDir, Scripted

namespace lw::test {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A full cross of `colour` at (x, y), marking the design modified.
inline void PutStitch(TDesign& design, int32_t x, int32_t y, uint8_t colour) {
    TStitchCell& c = design.Stitch(x, y);
    c.UpperColour = c.LowerColour = colour;
    c.Diagonal = 1;
    design.Modified = true;
}

class AutosaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        strict_ = std::make_unique<TModalRunnerScope>(strictScript_);
        Folder = dir_.File("recovery");
    }
    void TearDown() override {
        if (window_) window_->Design().Modified = false;
        window_.reset();
        ProcessPendingEvents();
        strict_.reset();
        EXPECT_EQ(strictScript_.Report(), "");
    }

    // Makes and starts the window; `offer` adds the entries expected after
    // the About box.
    void Start(const std::function<void(TModalScript&)>& offer = {}) {
        TModalScript start;
        start.Dialog("ABOUTBOXB", IDOK);
        if (offer) offer(start);
        const std::string report = Scripted(start, [&] {
            window_ = std::make_unique<TDesignWindow>();
            InstallAutosave(*window_, Folder);
            ASSERT_TRUE(window_->Create());
            window_->UpdateWindow();
            ProcessPendingEvents();
        });
        ASSERT_EQ(report, "");
        ASSERT_TRUE(window_->Started());
    }

    TDesignWindow& W() { return *window_; }
    TDesign& D() { return window_->Design(); }
    TAutosave& A() { return static_cast<TAutosave&>(*window_->Autosave()); }
    std::string RecoveryFile() { return A().Store().DesignPath(); }

    TScratchDir dir_;
    std::string Folder;
    TModalScript strictScript_;
    std::unique_ptr<TModalRunnerScope> strict_;
    std::unique_ptr<TDesignWindow> window_;
};

} // namespace lw::test
