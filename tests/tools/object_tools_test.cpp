// The object tools through the design window: placing and deleting text
// objects, selecting, moving, resizing, recolouring, editing and converting
// objects, and To Object, with the modal answers scripted.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/undo_fixture.h"
#include "platform/core/png_io.h"
#include "platform/cursor.h"
#include "render/object_font.h"
#include "render/object_frame.h"
#include "resources/dialogs_import.h"
#include "resources/dialogs_objects.h"
#include "tools/object_tools.h"
#include "tools_fixture.h"
#include "view/block_menu.h"
#include "view/wheel_and_keys.h"

namespace lw::test {
namespace {

class ObjectToolsTest : public ToolsTest {
protected:
    TDesignObject& AddPicture(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t entry) {
        auto o = std::make_unique<TDesignObject>();
        o->Kind = kObjectBitmap;
        o->X = x, o->Y = y, o->W = w, o->H = h;
        o->Image = std::make_unique<TBitmap>(w, h, DesignPixel(entry));
        o->ImageCellWidth = 6;
        return *D().DesignObjects->Append(std::move(o));
    }
    TDesignObject& AddText(int32_t x, int32_t y, const char* text, uint8_t colour) {
        auto o = std::make_unique<TDesignObject>();
        o->Kind = kObjectText;
        o->Font = DefaultTextFont();
        std::snprintf(o->Text, sizeof o->Text, "%s", text);
        o->X = x, o->Y = y, o->W = 40, o->H = 30;
        o->Colour = colour;
        return *D().DesignObjects->Append(std::move(o));
    }
    TDesignObject& Object(int32_t i) { return D().ObjectAt(i); }
    int32_t Objects() { return D().DesignObjects->Count(); }

    // The middle pixel of a cell's face: on the stroke of a cross.
    uint8_t Face(int32_t x, int32_t y) {
        const TViewState& v = V();
        return W().Screen().Pixel(v.WindowX(x) + 3, v.WindowY(y) + 3);
    }
    // Whether the object's 2-pixel frame is drawn all around.
    bool Framed(const TDesignObject& o) {
        const TRect r = ObjectFrameRect(o, V());
        const TBitmap& s = W().Screen();
        for (int32_t x = r.Left; x < r.Right; ++x)
            for (int32_t d : {0, 1})
                if (s.Pixel(x, r.Top + d) != kPixelBlack ||
                    s.Pixel(x, r.Bottom - 1 - d) != kPixelBlack)
                    return false;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            if (s.Pixel(r.Left, y) != kPixelBlack || s.Pixel(r.Right - 1, y) != kPixelBlack)
                return false;
        return true;
    }
    // The screen as it is now against a full repaint of the window.
    void ExpectScreenAsRepainted() {
        Settle();
        const TBitmap now = W().Screen();
        W().Invalidate(true);
        Settle();
        for (int32_t y = 0; y < now.Height(); ++y)
            for (int32_t x = 0; x < now.Width(); ++x)
                ASSERT_EQ(now.Pixel(x, y), W().Screen().Pixel(x, y)) << x << "," << y;
    }
    void Repaint() {
        W().Invalidate(true);
        Settle();
    }
    // File / Import of a 20 x 10 picture of one colour, the dialogs answered
    // with the suggested size, 2 colours and the preview as shown; returns
    // what the modal script saw amiss ("" when all went as scripted).
    std::string ImportPictureOf(uint32_t rgb) {
        TScratchDir dir;
        const std::string path = dir.File("picture.png");
        const std::vector<uint32_t> pixels(20 * 10, rgb);
        std::string error;
        if (!WritePng(path, 20, 10, pixels.data(), &error)) return error;
        TModalScript script;
        script.OpenFile(path, "*.*")
            .Dialog("DESSIZE", IDOK)
            .Dialog("INTINPUT", IDOK, [](TDialog& d) { d.TypeText(idMaxColours, "2"); })
            .Dialog("IMPORTPREVIEW", IDOK);
        return Scripted(script, [&] { W().ChooseMenuItem(cmImport); });
    }
    // A left drag through the middles of cells, the press at the first.
    void Drag(std::vector<TPoint> cells) { Stroke(cells, true); }
};

TEST_F(ObjectToolsTest, TheTextToolPlacesATextAtThePressedCellAndMarksIt) {
    Tool(toolText);
    Colour(9);
    TModalScript script;
    script.Dialog("TEXTIN", IDOK, [](TDialog& d) { d.TypeText(idTextInputText, "Ab"); });
    EXPECT_EQ(Scripted(script, [&] { Drag({{5, 6}, {12, 9}}); }), "");
    ASSERT_EQ(Objects(), 1);
    const TDesignObject& o = Object(0);
    EXPECT_EQ(o.Kind, kObjectText);
    EXPECT_EQ(o.X, 5); // the pressed cell, wherever the release
    EXPECT_EQ(o.Y, 6);
    EXPECT_EQ(o.Colour, 9);
    EXPECT_EQ(o.H, 30);
    EXPECT_STREQ(o.Text, "Ab");
    EXPECT_EQ(V().SelectedObject, -1);
    EXPECT_FALSE(W().BlockDefined) << "the placement point is no block";
    EXPECT_TRUE(D().Modified);
    EXPECT_FALSE(W().HasCapture());
    Settle();
    int inked = 0;
    for (int32_t y = o.Y; y < o.Y + o.H; ++y)
        for (int32_t x = o.X; x < o.X + o.W; ++x)
            inked += Face(x, y) == DesignPixel(9);
    EXPECT_GT(inked, 40);
    EXPECT_EQ(Face(o.X + o.W + 1, o.Y + 5), DesignPixel(0));
}

TEST_F(ObjectToolsTest, CancellingTheTextInputPlacesNothingAndLeavesNothingOnTheScreen) {
    Tool(toolText);
    const TBitmap before = W().Screen();
    TModalScript script;
    script.Dialog("TEXTIN", IDCANCEL, [](TDialog& d) { d.TypeText(idTextInputText, "Ab"); });
    EXPECT_EQ(Scripted(script, [&] { Click(3, 3); }), "");
    EXPECT_EQ(Objects(), 0);
    EXPECT_FALSE(W().BlockDefined);
    EXPECT_FALSE(D().Modified);
    Settle();
    for (int32_t y = V().WindowY(2); y < V().WindowY(5); ++y)
        for (int32_t x = V().WindowX(2); x < V().WindowX(5); ++x)
            ASSERT_EQ(W().Screen().Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    ExpectScreenAsRepainted();
}

TEST_F(ObjectToolsTest, NothingOfATextClickStaysAfterAnImport) {
    Tool(toolText);
    TModalScript cancel;
    cancel.Dialog("TEXTIN", IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { Click(5, 5); }), "");
    Settle();
    EXPECT_EQ(ImportPictureOf(0xFFFFFF), "");
    Settle();
    for (int32_t y = V().WindowY(5) + 1; y < V().WindowY(6); ++y)
        for (int32_t x = V().WindowX(5) + 1; x < V().WindowX(6); ++x)
            EXPECT_NE(W().Screen().Pixel(x, y), kPixelBlack) << x << "," << y;
    ExpectScreenAsRepainted();
}

TEST_F(ObjectToolsTest, ABlockEndsWhenAnImportOrNewReplacesTheDesign) {
    Tool(toolBlock);
    Drag({{5, 5}, {8, 8}});
    ASSERT_TRUE(W().BlockDefined);
    Settle();
    const TPoint outline{V().WindowX(5) + 3, V().WindowY(5) + 1}; // on its top edge
    ASSERT_EQ(W().Screen().Pixel(outline.X, outline.Y), kPixelBlack);
    EXPECT_EQ(ImportPictureOf(0xE01010), "");
    EXPECT_FALSE(W().BlockDefined);
    EXPECT_FALSE(W().IsMenuItemEnabled(cmBlockCopy));
    Settle();
    EXPECT_NE(W().Screen().Pixel(outline.X, outline.Y), kPixelBlack);
    ExpectScreenAsRepainted();
    // So does New.
    Tool(toolBlock);
    Drag({{5, 5}, {8, 8}});
    D().Modified = false;
    W().ChooseMenuItem(cmNew);
    EXPECT_FALSE(W().BlockDefined);
    Settle();
    EXPECT_NE(W().Screen().Pixel(outline.X, outline.Y), kPixelBlack);
}

TEST_F(ObjectToolsTest, TheRightButtonDeletesOnlyObjectsOfTheToolsKind) {
    AddPicture(10, 10, 4, 4, 5);
    AddText(30, 10, "T", 3);
    Tool(toolText);
    RightClick(11, 11); // a picture: left alone
    EXPECT_EQ(Objects(), 2);
    EXPECT_FALSE(D().Modified);
    RightClick(31, 11);
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(Object(0).Kind, kObjectBitmap);
    EXPECT_TRUE(D().Modified);
    Tool(toolBlock);
    RightClick(11, 11);
    EXPECT_EQ(Objects(), 1);
}

TEST_F(ObjectToolsTest, APressSelectsTheLastObjectUnderItCountingTheColumnRightAndTheRowBelow) {
    AddPicture(10, 10, 4, 4, 5);
    AddPicture(12, 12, 4, 4, 6);
    Tool(toolSelect);
    Click(11, 11);
    EXPECT_EQ(V().SelectedObject, 0);
    Settle();
    EXPECT_TRUE(Framed(Object(0)));
    Click(13, 13); // both: the later one
    EXPECT_EQ(V().SelectedObject, 1);
    Click(16, 13); // the column right of object 1
    EXPECT_EQ(V().SelectedObject, 1);
    Click(11, 14); // the row below object 0 (object 1 is not there)
    EXPECT_EQ(V().SelectedObject, 0);
    Click(40, 40);
    EXPECT_EQ(V().SelectedObject, -1);
    Settle();
    EXPECT_FALSE(Framed(Object(0)));
    EXPECT_FALSE(D().Modified) << "selecting changes nothing";
}

TEST_F(ObjectToolsTest, AMoveFollowsTheGrabbedCellAndLeavesTheScreenAsARepaintWould) {
    for (int32_t x = 5; x < 30; ++x)
        Stitch(x, 12, uint8_t(1 + x % 7));
    D().Back(14, 12) = bsFall;
    AddPicture(10, 10, 6, 5, 8);
    Repaint();
    Tool(toolSelect);
    Drag({{12, 11}, {13, 12}, {15, 13}, {17, 14}});
    EXPECT_EQ(Object(0).X, 15);
    EXPECT_EQ(Object(0).Y, 13);
    EXPECT_EQ(Object(0).Fresh, 1);
    EXPECT_EQ(V().SelectedObject, 0);
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(Face(15, 13), DesignPixel(8));
    EXPECT_EQ(Face(10, 10), DesignPixel(0));
    EXPECT_TRUE(Framed(Object(0)));
    ExpectScreenAsRepainted();
}

TEST_F(ObjectToolsTest, TheWheelDuringAMoveScrollsNothingAndLeavesNoStalePixels) {
    for (int32_t x = 5; x < 30; ++x)
        for (int32_t y = 8; y < 20; ++y)
            Stitch(x, y, uint8_t(1 + (x + y) % 7));
    AddPicture(10, 10, 6, 5, 8);
    Repaint();
    Tool(toolSelect);
    LDown(At(12, 11));
    Move(At(13, 12));
    W().MouseWheel(At(13, 12), -kWheelNotch, false, MK_LBUTTON);
    EXPECT_EQ(V().YPos, 0);
    Move(At(15, 13));
    LUp(At(15, 13));
    EXPECT_EQ(Object(0).X, 13);
    EXPECT_EQ(Object(0).Y, 12);
    ExpectScreenAsRepainted();
}

TEST_F(ObjectToolsTest, AMoveStopsAtTheDesignsEdges) {
    AddPicture(10, 10, 6, 5, 8);
    Tool(toolSelect);
    Drag({{10, 10}, {3, 4}, {0, 0}});
    EXPECT_EQ(Object(0).X, 0);
    EXPECT_EQ(Object(0).Y, 0);
    ExpectScreenAsRepainted();
}

TEST_F(ObjectToolsTest, APressOnAGrabbedCornerResizesAndATextGetsItsFontFitted) {
    TDesignObject& o = AddText(10, 10, "Hi", 3);
    o.W = 40, o.H = 30;
    Tool(toolSelect);
    Click(20, 20);       // select
    Move(At(49, 39), 0); // hover over the bottom-right corner cell
    Drag({{49, 39}, {45, 30}});
    EXPECT_EQ(o.W, 35);
    EXPECT_EQ(o.H, 20);
    EXPECT_EQ(o.Font.lfHeight, 20); // the largest height that fits 20 rows
    EXPECT_EQ(o.Fresh, 1);
    Settle();
    EXPECT_TRUE(Framed(o));
    ExpectScreenAsRepainted();
    // Past the opposite corner: one cell.
    Move(At(10, 10), 0);
    Drag({{10, 10}, {60, 50}});
    EXPECT_EQ(o.W, 1);
    EXPECT_EQ(o.H, 1);
    EXPECT_EQ(o.X, 44);
    EXPECT_EQ(o.Y, 29);
}

TEST_F(ObjectToolsTest, GrabbingTheBottomRightCellAndStayingInItMakesTheObjectOneCellSmaller) {
    TDesignObject& o = AddPicture(10, 10, 6, 5, 8);
    Tool(toolSelect);
    Click(12, 12);
    Move(At(15, 14), 0);
    const TPoint corner = At(15, 14);
    LDown(corner);
    Move({corner.X + 1, corner.Y + 1});
    LUp({corner.X + 1, corner.Y + 1});
    EXPECT_EQ(o.W, 5);
    EXPECT_EQ(o.H, 4);
    ExpectScreenAsRepainted();
}

TEST_F(ObjectToolsTest, AfterAnotherToolTheSelectToolPressSelectsWhateverTheLastHoverLeft) {
    AddPicture(10, 10, 6, 5, 8);
    AddPicture(30, 30, 6, 5, 9);
    Tool(toolSelect);
    Click(12, 12);
    Move(At(10, 10), 0); // the top-left corner: a corner grab
    Tool(toolCross);
    Tool(toolSelect);
    Drag({{32, 32}, {34, 33}}); // selects object 1 and moves it
    EXPECT_EQ(V().SelectedObject, 1);
    EXPECT_EQ(Object(1).X, 32);
    EXPECT_EQ(Object(1).W, 6);
    EXPECT_EQ(Object(0).X, 10);
}

TEST_F(ObjectToolsTest, TheCornersShowTheSizingCursorsUntilTheToolChanges) {
    AddPicture(10, 10, 6, 5, 8);
    Tool(toolSelect);
    Click(12, 12);
    struct TPlace {
        TPoint Cell;
        TCursorShape Cursor;
    };
    for (const TPlace& p :
         {TPlace{{10, 10}, TCursorShape::SizeNWSE}, TPlace{{15, 10}, TCursorShape::SizeNESW},
          TPlace{{10, 14}, TCursorShape::SizeNESW}, TPlace{{15, 14}, TCursorShape::SizeNWSE},
          TPlace{{12, 12}, TCursorShape::Arrow}, TPlace{{15, 14}, TCursorShape::SizeNWSE}}) {
        W().SetCursorPos(At(p.Cell.X, p.Cell.Y)); // the host sends the move
        ProcessPendingEvents();
        EXPECT_EQ(ShownCursor(), p.Cursor) << p.Cell.X << "," << p.Cell.Y;
    }
    Tool(toolCross);
    EXPECT_EQ(ShownCursor(), TCursorShape::Arrow);
}

TEST_F(ObjectToolsTest, ARightDragWithTheSelectToolMovesNothing) {
    AddPicture(10, 10, 6, 5, 8);
    Tool(toolSelect);
    Click(12, 12);
    Stroke({{12, 12}, {20, 20}}, false);
    EXPECT_EQ(Object(0).X, 10);
}

TEST_F(ObjectToolsTest, APickedColourRecoloursTheSelectedObject) {
    TDesignObject& text = AddText(10, 10, "Hi", 3);
    Tool(toolSelect);
    Click(12, 12);
    Colour(17);
    W().UserMessage(um_ColourPicked, 0, 0);
    EXPECT_EQ(text.Colour, 17);
    EXPECT_TRUE(D().Modified);
    Settle();
    EXPECT_TRUE(Framed(text));
}

TEST_F(ObjectToolsTest, ADoubleClickEditsATextAndResetsItsBox) {
    TDesignObject& o = AddText(10, 10, "Hi", 3);
    o.W = 100;
    Tool(toolSelect);
    Click(12, 12);
    TModalScript script;
    script.Dialog("TEXTIN", IDOK, [](TDialog& d) {
        EXPECT_EQ(d.GetText(idTextInputText), "Hi");
        d.TypeText(idTextInputText, "Hello");
    });
    EXPECT_EQ(Scripted(script, [&] { W().LButtonDblClk(At(12, 12), MK_LBUTTON); }), "");
    EXPECT_STREQ(o.Text, "Hello");
    EXPECT_LT(o.W, 100);
    EXPECT_EQ(o.H, 30);
    Settle();
    EXPECT_TRUE(Framed(o));
}

TEST_F(ObjectToolsTest, ADoubleClickConvertsAPictureAfterConfirmationAsOneUndoStep) {
    Stitch(11, 11, 2);
    TDesignObject& o = AddPicture(10, 10, 3, 2, 8);
    o.Image->SetPixel(1, 1, DesignPixel(0)); // white: leaves (11, 11) alone
    Tool(toolSelect);
    Click(10, 10);
    TModalScript cancel;
    cancel.Message(kConvertText, kConvertCaption, MB_OKCANCEL, IDCANCEL);
    EXPECT_EQ(Scripted(cancel, [&] { W().LButtonDblClk(At(10, 10), MK_LBUTTON); }), "");
    EXPECT_EQ(Objects(), 1);
    EXPECT_TRUE(D().Stitch(10, 10).IsEmpty());

    const TUndoSnapshot before(D());
    TModalScript ok;
    ok.Message(kConvertText, kConvertCaption, MB_OKCANCEL, IDOK);
    EXPECT_EQ(Scripted(ok, [&] { W().LButtonDblClk(At(10, 10), MK_LBUTTON); }), "");
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(V().SelectedObject, -1);
    EXPECT_EQ(Cell(10, 10), (std::vector<int>{8, 8, 0}));
    EXPECT_EQ(Cell(12, 11), (std::vector<int>{8, 8, 0}));
    EXPECT_EQ(Cell(11, 11), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(Face(10, 10), DesignPixel(8));
    D().Modified = false;
    Tool(toolUndo);
    Click(50, 50);
    EXPECT_EQ(TUndoSnapshot(D()), before);
    ASSERT_EQ(Objects(), 1) << "the picture comes back with the cells";
    EXPECT_EQ(&Object(0), &o);
    EXPECT_TRUE(D().Modified);
    Settle();
    ExpectScreenAsRepainted();
    RightClick(50, 50);
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(Cell(10, 10), (std::vector<int>{8, 8, 0}));
}

TEST_F(ObjectToolsTest, ToObjectLiftsTheBlockIntoAPictureAsOneUndoStep) {
    Stitch(20, 20, 4);
    Stitch(21, 20, 5);
    D().Stitch(20, 21) = {6, 0, 0, 0};
    const TUndoSnapshot before(D());
    Repaint();
    Tool(toolBlock);
    Drag({{20, 20}, {21, 21}});
    ASSERT_TRUE(W().BlockDefined);
    Settle();
    const TBitmap shown = W().Screen();
    W().Command(cmBlockToObject);
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(Object(0).X, 20);
    EXPECT_EQ(Object(0).W, 2);
    EXPECT_EQ(Object(0).H, 2);
    EXPECT_TRUE(D().Stitch(20, 20).IsEmpty());
    EXPECT_EQ(Cell(20, 21), (std::vector<int>{6, 0, 0}));
    EXPECT_TRUE(W().BlockDefined);
    EXPECT_EQ(W().Screen(), shown) << "the object looks as the stitches did";
    ExpectScreenAsRepainted();
    const TDesignObject* lifted = &Object(0);
    const TUndoSnapshot after(D());
    D().Modified = false;
    Tool(toolUndo);
    V().SelectedObject = 0; // as a selection left by another way to Undo would be
    Click(50, 50);
    EXPECT_EQ(TUndoSnapshot(D()), before);
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(V().SelectedObject, -1) << "the selected object is gone";
    EXPECT_TRUE(D().Modified);
    Settle();
    ExpectScreenAsRepainted();
    D().Modified = false;
    RightClick(50, 50);
    EXPECT_EQ(TUndoSnapshot(D()), after);
    ASSERT_EQ(Objects(), 1);
    EXPECT_EQ(&Object(0), lifted);
    EXPECT_TRUE(D().Modified);
    Settle();
    ExpectScreenAsRepainted();
    EXPECT_EQ(Face(20, 20), DesignPixel(4)) << "the picture over the emptied cells";
}

TEST_F(ObjectToolsTest, TheBitmapToolPlacesAPictureFromAFile) {
    Tool(toolBitmap);
    TModalScript script;
    script.OpenFile(std::string(LINDWELL_TESTDATA "/pictures/gradient_200x133.png"), "*.*");
    EXPECT_EQ(Scripted(script, [&] { Click(4, 5); }), "");
    ASSERT_EQ(Objects(), 1);
    const TDesignObject& o = Object(0);
    EXPECT_EQ(o.Kind, kObjectBitmap);
    EXPECT_EQ(o.X, 4);
    EXPECT_EQ(o.Y, 5);
    EXPECT_EQ(o.W, 150); // fitted into the 150 x 100 design
    EXPECT_EQ(o.H, 99);
    EXPECT_EQ(o.ImageCellWidth, 6);
    EXPECT_TRUE(D().Modified);
    EXPECT_EQ(V().SelectedObject, -1);
    Settle();
    EXPECT_NE(o.ScaledImage, nullptr) << "drawn by the repaint";
    ExpectScreenAsRepainted();
    RightClick(20, 20); // the bitmap tool deletes pictures
    EXPECT_EQ(Objects(), 0);
}

TEST_F(ObjectToolsTest, TheBitmapToolRefusesADamagedPictureAndCancelPlacesNothing) {
    TScratchDir dir;
    const std::string path = dir.File("broken.jpg");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("\xFF\xD8\xFF\xE0 cut short", f);
        std::fclose(f);
    }
    Tool(toolBitmap);
    TModalScript damaged;
    damaged.OpenFile(path).Message("Error:Format not recognised", "error loading file",
                                   MB_OK | MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(Scripted(damaged, [&] { Click(4, 5); }), "");
    EXPECT_EQ(Objects(), 0);
    TModalScript cancel;
    cancel.OpenFile(std::nullopt);
    EXPECT_EQ(Scripted(cancel, [&] { Click(4, 5); }), "");
    EXPECT_EQ(Objects(), 0);
    EXPECT_FALSE(D().Modified);
    EXPECT_FALSE(W().BlockDefined);
}

// One session with every modal scripted: a text placed, edited and moved, a
// block lifted into a picture, the picture converted, and both undone.
TEST_F(ObjectToolsTest, EveryChangeOfAnObjectIsAnUndoStepThatUndoAndRedoTakeBackExactly) {
    for (int32_t x = 0; x < 40; ++x)
        Stitch(x, 14, uint8_t(1 + x % 5));
    TDesignObject& picture = AddPicture(30, 20, 4, 4, 8); // put there by hand: not recorded
    Repaint();
    const int32_t start = UndoCount();
    TModalScript script;
    script.Dialog("TEXTIN", IDOK, [](TDialog& d) { d.TypeText(idTextInputText, "Ab"); })
        .Dialog("TEXTIN", IDOK, [](TDialog& d) { d.TypeText(idTextInputText, "Hello"); });
    // The state after each step; an empty optional: no text object.
    std::vector<std::optional<TObjectState>> states;
    auto text = [&]() -> std::optional<TObjectState> {
        for (int32_t i = 0; i < Objects(); ++i)
            if (Object(i).Kind == kObjectText) return TObjectState::Of(Object(i));
        return std::nullopt;
    };
    states.push_back(text());
    ASSERT_EQ(Scripted(script,
                       [&] {
                           Tool(toolText);
                           Colour(9);
                           Click(5, 6); // place
                           states.push_back(text());
                           Tool(toolSelect);
                           Click(6, 7); // selecting alone is no step
                           EXPECT_EQ(UndoCount(), start + 2);
                           Drag({{6, 7}, {10, 9}, {16, 12}}); // move
                           states.push_back(text());
                           const TDesignObject& o = Object(1);
                           Move(At(o.X + o.W - 1, o.Y + o.H - 1), 0);
                           Drag({{o.X + o.W - 1, o.Y + o.H - 1}, {o.X + 9, o.Y + 19}}); // resize
                           states.push_back(text());
                           Colour(17);
                           W().UserMessage(um_ColourPicked, 0, 0); // recolour
                           states.push_back(text());
                           W().LButtonDblClk(At(o.X + 1, o.Y + 1), MK_LBUTTON); // edit
                           states.push_back(text());
                           Tool(toolText);
                           RightClick(o.X + 1, o.Y + 1); // delete
                           states.push_back(text());
                       }),
              "");
    ASSERT_EQ(states.size(), 7u);
    for (size_t i = 1; i < states.size() - 1; ++i) {
        ASSERT_TRUE(states[i].has_value()) << i;
        EXPECT_NE(states[i], states[i - 1]) << "step " << i << " changed the text";
    }
    EXPECT_EQ(states[2]->X, 15);
    EXPECT_EQ(states[3]->W, 9);
    EXPECT_EQ(states[3]->H, 19);
    EXPECT_EQ(states[4]->Colour, 17);
    EXPECT_STREQ(states[5]->Text, "Hello");
    EXPECT_EQ(states.back(), std::nullopt);
    EXPECT_EQ(Objects(), 1);

    Tool(toolUndo);
    for (size_t i = states.size() - 1; i-- > 0;) {
        D().Modified = false;
        Click(100, 80);
        EXPECT_EQ(text(), states[i]) << "undone back to step " << i;
        EXPECT_TRUE(D().Modified);
        ExpectScreenAsRepainted();
    }
    EXPECT_EQ(UndoCount(), start);
    for (size_t i = 1; i < states.size(); ++i) {
        RightClick(100, 80);
        EXPECT_EQ(text(), states[i]) << "redone up to step " << i;
    }
    EXPECT_EQ(Objects(), 1);
    EXPECT_EQ(&Object(0), &picture) << "the other object is left alone";
    EXPECT_EQ(picture.X, 30);
}

TEST_F(ObjectToolsTest, AMoveOfAPictureIsOneUndoStepAndADragBackToItsPlaceNone) {
    TDesignObject& o = AddPicture(10, 10, 6, 5, 8);
    Tool(toolSelect);
    const int32_t start = UndoCount();
    Drag({{12, 11}, {13, 12}, {12, 11}});
    EXPECT_EQ(UndoCount(), start) << "back where it was: nothing to undo";
    Drag({{12, 11}, {15, 13}});
    ASSERT_EQ(o.X, 13);
    Tool(toolUndo);
    Click(100, 80);
    EXPECT_EQ(o.X, 10);
    EXPECT_EQ(o.Y, 10);
    ExpectScreenAsRepainted();
    RightClick(100, 80);
    EXPECT_EQ(o.X, 13);
    EXPECT_EQ(o.Y, 12);
}

TEST_F(ObjectToolsTest, PlaceEditMoveConvertAndUndoInOneSession) {
    for (int32_t x = 40; x < 46; ++x)
        for (int32_t y = 30; y < 34; ++y)
            Stitch(x, y, uint8_t(3 + (x + y) % 4));
    D().Stitch(42, 31) = {7, 0, 1, 0};
    Repaint();
    const TUndoSnapshot stitched(D());
    TModalScript script;
    script.Dialog("TEXTIN", IDOK, [](TDialog& d) { d.TypeText(idTextInputText, "Rose"); })
        .Dialog("TEXTIN", IDOK,
                [](TDialog& d) {
                    EXPECT_EQ(d.GetText(idTextInputText), "Rose");
                    d.TypeText(idTextInputText, "Roses");
                })
        .Message(kConvertText, kConvertCaption, MB_OKCANCEL, IDOK);
    EXPECT_EQ(Scripted(script,
                       [&] {
                           Tool(toolText);
                           Colour(12);
                           Click(5, 5);
                           Tool(toolSelect);
                           Click(6, 6);
                           W().LButtonDblClk(At(6, 6), MK_LBUTTON);
                           Drag({{6, 6}, {10, 8}, {16, 11}});
                           Tool(toolBlock);
                           Drag({{40, 30}, {45, 33}});
                           W().Command(cmBlockToObject);
                           Tool(toolSelect);
                           Click(41, 31);
                           W().LButtonDblClk(At(41, 31), MK_LBUTTON);
                       }),
              "");
    ASSERT_EQ(Objects(), 1);
    const TDesignObject& text = Object(0);
    EXPECT_STREQ(text.Text, "Roses");
    EXPECT_EQ(text.X, 15);
    EXPECT_EQ(text.Y, 10);
    EXPECT_EQ(text.Colour, 12);
    EXPECT_EQ(TUndoSnapshot(D()), stitched) << "lifted and converted back";
    ExpectScreenAsRepainted();
    Tool(toolUndo);
    Click(100, 80); // the conversion: the lifted cells are empty again
    EXPECT_TRUE(D().Stitch(40, 30).IsEmpty());
    EXPECT_EQ(Cell(42, 31), (std::vector<int>{7, 0, 1}));
    Click(100, 80); // the lift: the stitches are back
    EXPECT_EQ(TUndoSnapshot(D()), stitched);
    EXPECT_EQ(Objects(), 1);
    ExpectScreenAsRepainted();
}

} // namespace
} // namespace lw::test
