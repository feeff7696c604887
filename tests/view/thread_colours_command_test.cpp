// Palette > Thread Colours on a design stored with colours of its own: the
// file loads and saves as stored until the user asks for the thread colours.
#include <fstream>
#include <iterator>
#include <string>

#include "design_window_fixture.h"
#include "model/design_file.h"

namespace lw::test {
namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kQuestion3 = "3 palette entries are named by a thread number but coloured "
                               "differently from the thread. Give them the thread colours?";

class ThreadColoursCommand : public DesignWindowTest {
protected:
    void SetUp() override {
        DesignWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Colours as an older program stored them: 761 and an Anchor thread
        // off their catalogue colours, a name of the user's own, and 321
        // already right. Entry 219 keeps its grid grey under the name 3799.
        TDesign design;
        TDesignPalette palette;
        palette.SetColour(1, {162, 130, 136});
        palette.SetName(1, "761");
        palette.SetColour(2, {1, 2, 3});
        palette.SetName(2, "ANC 703");
        palette.SetColour(3, {9, 9, 9});
        palette.SetName(3, "sky");
        palette.SetColour(4, {199, 43, 59});
        palette.SetName(4, "DMC 321");
        palette.SetColour(0, {240, 228, 196});
        palette.SetName(0, "310"); // the fabric never takes a thread colour
        design.Stitch(2, 2) = {1, 1, 1, 0};
        path_ = dir_.File("old.tpz");
        ASSERT_TRUE(WriteDesignFile(design, palette, path_).Ok);
        TModalScript open;
        open.OpenFile(path_, "*.tpz");
        ASSERT_EQ(Scripted(open, [&] { W().ChooseMenuItem(cmOpen); }), "");
    }
    TDesignPalette& P() { return W().Palette(); }

    TScratchDir dir_;
    std::string path_;
};

TEST_F(ThreadColoursCommand, StoredColoursStayAndTheFileRoundTripsUntilTheCommand) {
    EXPECT_EQ(P().ColourOf(1), (TRgb{162, 130, 136}));
    EXPECT_EQ(P().ColourOf(2), (TRgb{1, 2, 3}));
    EXPECT_EQ(DisplayColourTable().DesignEntry(1), (TDeviceRgb{162, 130, 136}));
    EXPECT_FALSE(D().Modified);
    const std::string again = dir_.File("again.tpz");
    ASSERT_TRUE(WriteDesignFile(D(), P(), again).Ok);
    EXPECT_EQ(Bytes(again), Bytes(path_)) << "byte for byte";
}

TEST_F(ThreadColoursCommand, NoChangesNothing) {
    const TDesignPalette before = P();
    TModalScript no;
    no.Message(kQuestion3, "Thread Colours", MB_YESNO | MB_ICONQUESTION, IDNO);
    EXPECT_EQ(Scripted(no, [&] { W().ChooseMenuItem(cmThreadColours); }), "");
    EXPECT_EQ(P().Colours, before.Colours);
    EXPECT_FALSE(D().Modified);
}

TEST_F(ThreadColoursCommand, YesGivesNamedEntriesTheirThreadColours) {
    const TDesignPalette before = P();
    TModalScript yes;
    yes.Message(kQuestion3, IDYES);
    EXPECT_EQ(Scripted(yes, [&] { W().ChooseMenuItem(cmThreadColours); }), "");
    EXPECT_EQ(P().ColourOf(1), (TRgb{255, 201, 201})) << "DMC 761";
    EXPECT_EQ(P().ColourOf(2), (TRgb{62, 120, 0})) << "ANC 703, not DMC 703";
    EXPECT_EQ(P().ColourOf(219), (TRgb{66, 66, 66})) << "DMC 3799";
    EXPECT_EQ(DisplayColourTable().DesignEntry(1), (TDeviceRgb{255, 201, 201}));
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        if (entry == 1 || entry == 2 || entry == 219) continue;
        EXPECT_EQ(P().Colours[entry], before.Colours[entry]) << entry;
    }
    EXPECT_EQ(P().Names, before.Names);
    EXPECT_EQ(P().Symbols, before.Symbols);
    EXPECT_EQ(D().Stitch(2, 2).UpperColour, 1) << "the stitches keep their entries";
    EXPECT_TRUE(D().Modified);

    // Nothing left to change: it says so and changes nothing.
    D().Modified = false;
    TModalScript again;
    again.Message("Every palette entry named by a thread number already has the thread's colour.",
                  "Thread Colours", MB_OK | MB_ICONINFORMATION, IDOK);
    EXPECT_EQ(Scripted(again, [&] { W().ChooseMenuItem(cmThreadColours); }), "");
    EXPECT_FALSE(D().Modified);
}

} // namespace
} // namespace lw::test
