// Flood fill: the 4-connected region, its bounds, and the fill through the
// design window with its one undo group and its painting.
#include <string>
#include <vector>

#include "model/design_ops.h"
#include "model/memory.h"
#include "platform/cursor.h"
#include "tools/flood_fill.h"
#include "tools_fixture.h"

namespace lw::test {
namespace {

// Cells of the top-left corner: '#' a full cross of 5, '/' the same with
// Diagonal 0, 'h' a half stitch of 5, 'd' two colours (2 and 5), '.' empty.
void Draw(TDesign& d, const std::vector<std::string>& rows) {
    for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x) {
            TStitchCell c{};
            // clang-format off
            switch (rows[y][x]) {
            case '#': c = {5, 5, 1, 0}; break;
            case '/': c = {5, 5, 0, 0}; break;
            case 'h': c = {5, 0, 0, 0}; break;
            case 'd': c = {2, 5, 1, 0}; break;
            default: break;
            }
            // clang-format on
            d.Stitch(x, y) = c;
        }
}

// The region over the same corner: 'o' in it, '.' not.
std::vector<std::string> Picture(const TFloodRegion& r, int32_t w, int32_t h) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; ++y) {
        std::string row;
        for (int32_t x = 0; x < w; ++x)
            row += r.Contains(x, y) ? 'o' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

struct TRegionCase {
    const char* What;
    Rows Grid;
    TPoint Press;
    Rows Region; // over the grid's corner
    int64_t Count;
};

TEST(FloodRegion, IsFourConnectedAndBoundedByCellsThatDoNotMatch) {
    // The grids are pictures, one row to a line.
    // clang-format off
    const TRegionCase cases[] = {
        {"a ring of crosses bounds the empty cells inside",
         {"######.",
          "#....#.",
          "#.##.#.",
          "#.##.#.",
          "#....#.",
          "######."},
         {1, 1},
         {".......",
          ".oooo..",
          ".o..o..",
          ".o..o..",
          ".oooo..",
          "......."},
         12},
        {"a ring of half stitches bounds as well",
         {"hhhh",
          "h..h",
          "hhhh"},
         {2, 1},
         {"....",
          ".oo.",
          "...."},
         2},
        {"cells touching only at a corner do not connect the inside and the outside",
         {"..#..",
          ".#.#.",
          "#...#",
          ".#.#.",
          "..#.."},
         {2, 2},
         {".....",
          "..o..",
          ".ooo.",
          "..o..",
          "....."},
         5},
        {"a diagonal chain of crosses: only the cell pressed",
         {"#...",
          ".#..",
          "..#.",
          "...#"},
         {1, 1},
         {"....",
          ".o..",
          "....",
          "...."},
         1},
        {"Diagonal does not matter; a half stitch or two colours stop the area",
         {"#/#/h",
          "/#d#.",
          "#/#/#"},
         {0, 0},
         {"oooo.",
          "oo.o.",
          "ooooo"},
         12},
        {"a press on a half stitch fills nothing",
         {"h#",
          "##"},
         {0, 0},
         {"..",
          ".."},
         0},
        {"a press on two colours fills nothing",
         {"d#"},
         {0, 0},
         {".."},
         0},
    };
    // clang-format on
    for (const TRegionCase& c : cases) {
        TDesign design;
        ClearDesign(design);
        // The rest of the design is cleared to half stitches so that empty
        // regions stay inside the picture.
        for (int32_t x = 0; x < design.DesignWidth; ++x)
            for (int32_t y = 0; y < design.DesignHeight; ++y)
                design.Stitch(x, y) = {9, 0, 0, 0};
        Draw(design, c.Grid);
        TFloodRegion region;
        EXPECT_EQ(region.Find(design, c.Press), c.Count) << c.What;
        const int32_t w = static_cast<int32_t>(c.Grid[0].size());
        const int32_t h = static_cast<int32_t>(c.Grid.size());
        EXPECT_EQ(Picture(region, w, h), c.Region) << c.What;
        EXPECT_EQ(region.Count(), c.Count);
    }
}

TEST(FloodRegion, StopsAtTheEdgesOfTheDesign) {
    TDesign design;
    ClearDesign(design);
    TFloodRegion region;
    EXPECT_EQ(region.Find(design, {75, 50}), 150 * 100);
    EXPECT_TRUE(region.Contains(149, 99));
    EXPECT_FALSE(region.Contains(150, 5)); // the extra column
    EXPECT_FALSE(region.Contains(5, 100)); // the extra row
    for (const TPoint outside : {TPoint{150, 5}, TPoint{5, 100}, TPoint{-1, 0}, TPoint{0, -1}}) {
        EXPECT_EQ(region.Find(design, outside), 0) << outside.X << "," << outside.Y;
        EXPECT_FALSE(region.Contains(0, 0));
    }
    // The largest design, and a region that winds through every row.
    ASSERT_TRUE(SetDesignSize(design, 6));
    ClearDesign(design);
    for (int32_t y = 1; y < design.DesignHeight; y += 2)
        for (int32_t x = 0; x < design.DesignWidth - 1; ++x)
            design.Stitch((y / 2) % 2 ? x + 1 : x, y) = {5, 5, 1, 0};
    const int64_t walls = int64_t{design.DesignHeight / 2} * (design.DesignWidth - 1);
    EXPECT_EQ(region.Find(design, {0, 0}), int64_t{1200} * 800 - walls);
    EXPECT_TRUE(region.Contains(0, 799));
}

// Comb teeth: every even column empty, every odd one blocked on every other
// row, so that the fill keeps many seeds waiting (more than the first stack).
void Comb(TDesign& d) {
    for (int32_t x = 1; x < d.DesignWidth; x += 2)
        for (int32_t y = 0; y < d.DesignHeight; y += 2)
            d.Stitch(x, y) = {5, 5, 1, 0};
}

// Both shortages of the fill come through the model's allocation seam: the
// region's map, and the seed stack growing part way (which must undo the
// part already marked).
TEST(FloodRegion, AShortageOfMemoryFindsNothing) {
    TDesign design;
    ClearDesign(design);
    Comb(design);
    TFloodRegion region;
    const int64_t whole = region.Find(design, {0, 0});
    ASSERT_GT(whole, 0);
    for (const int64_t successes : {0, 2}) {
        SCOPED_TRACE(successes == 0 ? "no map" : "seed stack cannot grow");
        TFloodRegion failing;
        {
            TAllocationFailureScope scope(successes, -1);
            EXPECT_EQ(failing.Find(design, {0, 0}), -1);
            EXPECT_GT(FailedAllocationCount(), 0);
        }
        for (int32_t x = 0; x < design.DesignWidth; ++x)
            for (int32_t y = 0; y < design.DesignHeight; ++y)
                ASSERT_FALSE(failing.Contains(x, y)) << x << "," << y;
        EXPECT_EQ(failing.Find(design, {0, 0}), whole) << "memory is back";
    }
}

// ---- through the design window --------------------------------------------------------

class FloodFillTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        Tool(toolFlood);
        Colour(4);
    }
};

TEST_F(FloodFillTest, FillsTheRegionAsOneUndoGroupAndRedoesIt) {
    Draw(D(), {"######", "#....#", "#.#..#", "######"});
    Put(2, 1, 5, 5, 0);
    W().Invalidate(true);
    Settle();
    const int32_t before = UndoCount();
    Click(2, 1); // a cross of 5 inside the ring: the ring is its region
    EXPECT_EQ(UndoCount(), before + 1 + 18);
    EXPECT_EQ(Cell(0, 0), (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(Cell(2, 1), (std::vector<int>{4, 4, 0})); // Diagonal stays
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(Cell(1, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Cell(6, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(D().Modified);

    Tool(toolUndo);
    Click(0, 0);
    EXPECT_EQ(Cell(0, 0), (std::vector<int>{5, 5, 1}));
    EXPECT_EQ(Cell(2, 1), (std::vector<int>{5, 5, 0}));
    RightClick(0, 0);
    EXPECT_EQ(Cell(0, 0), (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(Cell(2, 2), (std::vector<int>{4, 4, 1}));
}

// The full-cell cache made while entry 4 was pure white (here by the
// Blocks/Crosses switch) is made again once entry 4 is coloured.
TEST_F(FloodFillTest, AFillAfterAWhiteEntryIsRecolouredDrawsTheFacesARepaintDraws) {
    SetEntry(4, {255, 255, 255});
    W().Command(cmBlocks);
    W().Command(cmCrosses);
    Settle();
    SetEntry(4, {200, 0, 0});
    Click(0, 0);
    EXPECT_EQ(Cell(3, 3), (std::vector<int>{4, 4, 0}));
    // Crosses on the fabric, not solid squares, and a repaint draws the same.
    EXPECT_EQ(W().Screen().Pixel(V().WindowX(3) + 3, V().WindowY(3) + 1), DesignPixel(0));
    EXPECT_TRUE(CellIsAsRepainted(0, 0));
    EXPECT_TRUE(CellIsAsRepainted(3, 3));
    EXPECT_EQ(W().Screen().Pixel(V().WindowX(3) + 3, V().WindowY(3) + 1), DesignPixel(0));
}

TEST_F(FloodFillTest, APressOnAHalfStitchWritesAnEmptyGroup) {
    Tool(toolCross);
    Click(8, 8);
    Tool(toolFlood);
    Put(3, 3, 5, 0, 0);
    D().Modified = false;
    const int32_t before = UndoCount();
    Click(3, 3);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(Cell(3, 3), (std::vector<int>{5, 0, 0}));
    // The first Undo undoes the empty fill, the second the cross.
    Tool(toolUndo);
    Click(0, 0);
    EXPECT_EQ(Cell(8, 8), (std::vector<int>{4, 4, 1}));
    Click(0, 0);
    EXPECT_EQ(Cell(8, 8), (std::vector<int>{0, 0, 0}));
}

TEST_F(FloodFillTest, APressOutsideTheDesignFillsNothingAndTheRightButtonNothingAtAll) {
    W().ScrollTo(140, 90);
    Settle();
    D().Modified = false;
    const int32_t before = UndoCount();
    Click(150, 95);  // the extra column
    Click(145, 100); // the extra row
    EXPECT_EQ(UndoCount(), before + 2);
    RightClick(145, 95);
    EXPECT_EQ(UndoCount(), before + 2);
    EXPECT_FALSE(D().Modified);
    EXPECT_EQ(Cell(145, 95), (std::vector<int>{0, 0, 0}));
}

TEST_F(FloodFillTest, AnEmptyDesignFillsToItsEdgesAndNoFurther) {
    Click(20, 20);
    EXPECT_EQ(UndoCount(), 1 + 1 + 150 * 100);
    EXPECT_EQ(Cell(149, 99), (std::vector<int>{4, 4, 0}));
    EXPECT_EQ(Cell(150, 50), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Cell(50, 100), (std::vector<int>{0, 0, 0}));
}

TEST_F(FloodFillTest, RefillingWithTheSameColourRecordsAndRepaintsEveryCell) {
    Draw(D(), {"....#", "....#", "#####"});
    Colour(0); // the empty cells are the region of colour 0
    W().Invalidate(true);
    Settle();
    const TPoint face = At(1, 1);
    W().Screen().SetPixel(face.X, face.Y, kPixelBlack);
    const int32_t before = UndoCount();
    Click(1, 1);
    EXPECT_EQ(UndoCount(), before + 1 + 8);
    EXPECT_EQ(W().Screen().Pixel(face.X, face.Y), DesignPixel(0));
}

TEST_F(FloodFillTest, FacesAndBackStitchesAreDrawnAsTheRepaintDrawsThem) {
    Draw(D(), {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."});
    D().Back(2, 2) = bsFall | bsTop;
    D().Back(30, 30) = bsRise;
    W().Invalidate(true);
    Settle();
    Click(2, 2);
    Click(30, 20);
    EXPECT_EQ(D().Back(2, 2), bsFall | bsTop);
    EXPECT_FALSE(W().PaintPending());
    const TBitmap drawn = W().Screen();
    W().Invalidate(true);
    Settle();
    EXPECT_TRUE(drawn == W().Screen());
}

TEST_F(FloodFillTest, AShortageOfMemoryShowsItAndFillsNothing) {
    Comb(D());
    D().Modified = false;
    const std::vector<uint8_t> before(D().StitchGrid->Data(),
                                      D().StitchGrid->Data() + D().StitchGrid->ByteSize());
    {
        TAllocationFailureScope scope(2, -1);
        Click(0, 0);
    }
    EXPECT_EQ(W().Title(), kOutOfMemoryTitle);
    EXPECT_EQ(std::vector<uint8_t>(D().StitchGrid->Data(),
                                   D().StitchGrid->Data() + D().StitchGrid->ByteSize()),
              before);
    EXPECT_FALSE(D().Modified);
    Click(0, 0);
    EXPECT_EQ(Cell(0, 0), (std::vector<int>{4, 4, 0}));
}

TEST_F(FloodFillTest, ObjectsAreDrawnAgainOverTheWholeDesignUnderTheWaitCursor) {
    auto object = std::make_unique<TDesignObject>();
    object->X = 10, object->Y = 10, object->W = 3, object->H = 2;
    ASSERT_NE(D().DesignObjects->Append(std::move(object)), nullptr);
    std::vector<TCellRange> ranges;
    int waitDepth = 0;
    Dispatch()->DrawObject = [&](TDeviceContext&, const TCellRange& r, TDesignObject&) {
        ranges.push_back(r);
        waitDepth = WaitCursorDepth();
    };
    Click(40, 40);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], (TCellRange{0, 0, 149, 99}));
    EXPECT_GT(waitDepth, 0);
    EXPECT_EQ(WaitCursorDepth(), 0);
}

} // namespace
} // namespace lw::test
