#pragma once
// The palette windows under test: a stand-in design window (a top-level
// window that paints design pixels and records what reaches it) with the
// palette strip over it, on the offscreen platform, inside a strict modal
// script so that an unexpected modal fails the test instead of waiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "palette/design_palette.h"
#include "palette/ui/palette_window.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/modal_script.h"
#include "platform/raster/device_context.h"
#include "support/modal_script.h"

namespace lw::test {

// What the design window is to the palette windows: the parent of the strip,
// the receiver of um_ColourPicked and a listener of palette changes.
class THostWindow : public TWindow {
public:
    explicit THostWindow(TDesignPalette& palette) : palette_(palette) {
        Attr.Kind = TWindowKind::TopLevel;
        Attr.Title = "host";
        Attr.Bounds = TRect::FromSize(0, 0, 1000, 600);
        Attr.Visible = false;
        token_ = palette_.Subscribe([this](const void* sender) {
            Senders.push_back(sender);
            if (sender != this) Modified = true;
        });
    }
    ~THostWindow() override {
        palette_.Unsubscribe(token_);
        Destroy();
    }

    // The design: every pixel drawn in entry PaintEntry's palette colour.
    void Paint(TBitmap& screen, const TRect& area) override {
        ++Paints;
        TDeviceContext dc(screen, DisplayColourTable());
        dc.FillRect(area, PaletteIndex(PaintEntry));
    }
    int64_t UserMessage(int32_t msg, int64_t wParam, int64_t lParam) override {
        Messages.push_back({msg, wParam, lParam});
        return 0;
    }

    struct TMessage {
        int32_t Msg;
        int64_t WParam, LParam;
    };
    int PaintEntry = 1;
    int Paints = 0;
    bool Modified = false;
    std::vector<TMessage> Messages;
    std::vector<const void*> Senders;

private:
    TDesignPalette& palette_;
    int token_ = 0;
};

class PaletteUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        strict_ = std::make_unique<TModalRunnerScope>(strictScript_);
        host_ = std::make_unique<THostWindow>(palette_);
        ASSERT_TRUE(host_->Create());
        strip_ = std::make_unique<TPaletteWindow>(host_.get(), palette_);
        ASSERT_TRUE(strip_->Create());
        strip_->Layout(false, 24);
        ProcessPendingEvents();
        host_->Messages.clear();
        host_->Senders.clear();
        host_->Modified = false;
        host_->Paints = 0;
    }
    void TearDown() override {
        strip_.reset();
        host_.reset();
        ProcessPendingEvents();
        strict_.reset();
        EXPECT_EQ(strictScript_.Report(), "");
    }

    TPaletteWindow& Strip() { return *strip_; }
    TColourChangeWindow& Ccw() { return strip_->ColourChange(); }
    TChartPopup& Popup() { return strip_->ChartPopup(); }
    THostWindow& Host() { return *host_; }
    const TStripGeometry& G() { return strip_->Geometry(); }

    // A point in the middle of a slot of the strip.
    TPoint SlotPoint(int slot) const {
        const TStripGeometry& g = strip_->Geometry();
        const int32_t along = (g.SlotStart(slot) + g.SlotStart(slot + 1)) / 2;
        return g.Vertical ? TPoint{9, along} : TPoint{along, 9};
    }
    void Click(int slot) {
        strip_->SendMouseMessage(TMouseMessage::LButtonDown, SlotPoint(slot), MK_LBUTTON);
        strip_->SendMouseMessage(TMouseMessage::LButtonUp, SlotPoint(slot), 0);
    }
    void RightClick(int slot) {
        strip_->SendMouseMessage(TMouseMessage::RButtonDown, SlotPoint(slot), MK_RBUTTON);
        strip_->SendMouseMessage(TMouseMessage::RButtonUp, SlotPoint(slot), 0);
    }
    // Paints pending paints of every window.
    void Settle() { ProcessPendingEvents(); }

    // The strip as a fresh full paint draws it now.
    TBitmap FreshPaint() {
        TBitmap fresh(strip_->Screen().Width(), strip_->Screen().Height(), 0);
        strip_->Paint(fresh, {0, 0, fresh.Width(), fresh.Height()});
        return fresh;
    }

    TDesignPalette palette_;
    TModalScript strictScript_;
    std::unique_ptr<TModalRunnerScope> strict_;
    std::unique_ptr<THostWindow> host_;
    std::unique_ptr<TPaletteWindow> strip_;
};

// Where two bitmaps differ (at most a few pixels), empty when they are equal.
inline std::string BitmapDiff(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " and " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    std::string out;
    int shown = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y) && shown++ < 8)
                out += "(" + std::to_string(x) + "," + std::to_string(y) +
                       "): " + std::to_string(a.Pixel(x, y)) + " vs " +
                       std::to_string(b.Pixel(x, y)) + "; ";
    return out;
}

inline TRgb Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return {r, g, b};
}

} // namespace lw::test
