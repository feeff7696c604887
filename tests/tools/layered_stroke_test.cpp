// Strokes of the cross-stitch tools and the flood fill over cells that also
// hold part stitches, knots and beads: what a stroke leaves on the screen
// is what a full repaint draws, the layers over the faces included.
#include "tools_fixture.h"

namespace lw::test {
namespace {

class LayeredStrokeTest : public ToolsTest {
protected:
    // A quarter and a tent in cell (3, 2), a knot on its top-left corner and
    // a bead at the centre of (4, 2), a back stitch in (3, 2).
    void Layer() {
        ASSERT_TRUE(D().EnsurePartGrid());
        D().PartColumn(3)[2].SetSlot(qTopRight, 7, false);
        D().PartColumn(3)[2].SetSlot(psTentFall, 8, false);
        ASSERT_TRUE(D().Knots.Set({6, 4, 9, 0}));
        ASSERT_TRUE(D().Beads.Set({9, 5, 10, 0}));
        D().Back(3, 2) = bsRise;
        W().Invalidate(true);
        Settle();
    }
    // The screen as the stroke left it is what a full repaint draws.
    void ExpectAsRepainted() {
        const TBitmap stroked = W().Screen();
        W().Invalidate(true);
        Settle();
        const TBitmap& now = W().Screen();
        ASSERT_EQ(now.Width(), stroked.Width());
        for (int32_t y = 0; y < now.Height(); ++y)
            for (int32_t x = 0; x < now.Width(); ++x)
                ASSERT_EQ(now.Pixel(x, y), stroked.Pixel(x, y)) << "at " << x << "," << y;
    }
};

TEST_F(LayeredStrokeTest, ACrossStrokeKeepsTheLayersOverItsCells) {
    Layer();
    Tool(toolCross);
    Colour(5);
    Stroke({{2, 2}, {3, 2}, {4, 2}});
    Settle();
    ASSERT_EQ(Cell(3, 2), (std::vector<int>{5, 5, 1}));
    ExpectAsRepainted();
}

TEST_F(LayeredStrokeTest, ErasingCrossesKeepsTheLayersOverTheirCells) {
    for (int32_t x = 2; x <= 4; ++x)
        Put(x, 2, 5, 5, 1);
    Layer();
    Tool(toolCross);
    Stroke({{2, 2}, {3, 2}, {4, 2}}, false);
    Settle();
    ASSERT_EQ(Cell(3, 2)[0], 0);
    ExpectAsRepainted();
}

TEST_F(LayeredStrokeTest, AFloodFillKeepsTheLayersOverItsCells) {
    Layer();
    Tool(toolFlood);
    Colour(5);
    Click(3, 2);
    Settle();
    ASSERT_EQ(Cell(3, 2)[0], 5);
    ExpectAsRepainted();
}

} // namespace
} // namespace lw::test
