// The usual keys of the design window through its key handling (SendKey, as
// the host delivers a key), the menu letters of menu 100, and the mouse
// wheel through the window's wheel handler.
#include <set>

#include "design_window_fixture.h"
#include "palette/ui/palette_geometry.h"
#include "platform/keys.h"
#include "view/block_menu.h"
#include "view/file_commands.h"
#include "view/keyboard_pointer.h"
#include "view/menu_accelerators.h"
#include "view/window_commands.h"

namespace lw::test {
namespace {

using DesignWindowAccelerators = DesignWindowTest;

// The letter an item's shown text underlines, folded to lower case; 0 for none.
char Mnemonic(const std::string& shown) {
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        if (shown[i] != '&') continue;
        if (shown[i + 1] != '&')
            return char(std::tolower(static_cast<unsigned char>(shown[i + 1])));
        ++i;
    }
    return 0;
}

TEST_F(DesignWindowAccelerators, EveryItemOfAPopupHasALetterOfItsOwn) {
    for (const TMenuItemTemplate& popup : DesignWindowMenu().Popups) {
        std::set<char> seen;
        for (const TMenuItemTemplate& item : popup.Items) {
            if (item.Kind != TMenuItemTemplate::TKind::Item) continue;
            const char letter = Mnemonic(W().MenuItemShownText(item.Command));
            if (letter == 0) continue; // the tools' picture items have none
            EXPECT_TRUE(seen.insert(letter).second)
                << popup.Text << ": '" << letter << "' twice, at " << item.Text;
            EXPECT_EQ(W().MenuItemText(item.Command), item.Text) << "the text stays";
        }
    }
    // Where a text marks two letters, the second; the Design menu's B is Blocks.
    EXPECT_EQ(Mnemonic(W().MenuItemShownText(cmAutoSave)), 'u');
    EXPECT_EQ(Mnemonic(W().MenuItemShownText(cmBlockReflectX)), 'x');
    EXPECT_EQ(Mnemonic(W().MenuItemShownText(cmBlockReflectY)), 'y');
    EXPECT_EQ(Mnemonic(W().MenuItemShownText(cmBlockRotate)), 'r');
    EXPECT_EQ(Mnemonic(W().MenuItemShownText(cmBlocks)), 'b');
    EXPECT_NE(Mnemonic(W().MenuItemShownText(cmSizeFirst + 1)), 'b');
}

TEST_F(DesignWindowAccelerators, TheMenuShowsTheUsualKeys) {
    const std::pair<int32_t, const char*> shown[] = {
        {cmNew, "&New\tCtrl+N"},          {cmOpen, "&Open...\tCtrl+O"},
        {cmSave, "&Save\tCtrl+S"},        {cmSaveAs, "Save &as...\tCtrl+Shift+S"},
        {cmPrint, "&Print...\tCtrl+P"},   {cmExit, "E&xit\tCtrl+Q"},
        {cmZoomIn, "Zoom &In\tCtrl++"},   {cmZoomOut, "Zoom &Out\tCtrl+-"},
        {cmUndo, "&Undo\tCtrl+Z"},        {cmRedo, "&Redo\tCtrl+Shift+Z"},
        {cmBlockCut, "Cu&t\tCtrl+X"},     {cmBlockCopy, "&Copy\tCtrl+C"},
        {cmBlockPaste, "&Paste\tCtrl+V"}, {cmHelpIndex, "&Index\tF1"},
    };
    for (const auto& [command, text] : shown)
        EXPECT_EQ(W().MenuItemShownText(command), text);
}

TEST(MenuAccelerators, NoneIsAKeyOfTheKeyboardPointer) {
    for (const TCommandKeys& entry : MenuAcceleratorTable())
        for (const TAccelerator& key : entry.Keys) {
            EXPECT_FALSE(PointerStep(key.Key).has_value()) << entry.Command;
            EXPECT_NE(key.Key, VK_INSERT) << entry.Command;
            EXPECT_NE(key.Key, VK_DELETE) << entry.Command;
        }
}

TEST_F(DesignWindowAccelerators, FileKeysRunTheFileCommands) {
    TModalScript script;
    script.OpenFile(std::nullopt, "*.tpz");             // Ctrl+O
    script.SaveFile(std::nullopt, "*.tpz");             // Ctrl+S, untitled: Save As
    script.SaveFile(std::nullopt, "*.tpz");             // Ctrl+Shift+S
    script.Message(kSaveQuestion, kSaveQuestionCaption, // Ctrl+N after a change
                   MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL);
    script.Message(kSaveQuestion, kSaveQuestionCaption, // Ctrl+Q: through the close query
                   MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL);
    script.Help(W().HelpPath); // F1
    EXPECT_EQ(Scripted(script,
                       [&] {
                           W().SendKey('O', MK_CONTROL);
                           W().SendKey('S', MK_CONTROL);
                           W().SendKey('S', MK_CONTROL | MK_SHIFT);
                           Stitch(2, 2);
                           W().SendKey('N', MK_CONTROL);
                           W().SendKey('Q', MK_CONTROL);
                           W().SendKey(VK_F1);
                       }),
              "");
    EXPECT_TRUE(W().IsCreated()) << "Cancel kept the window";
    EXPECT_FALSE(D().Stitch(2, 2).IsEmpty()) << "Cancel kept the design";
}

TEST_F(DesignWindowAccelerators, CtrlPlusAndMinusStepThroughTheZoomLevels) {
    ASSERT_EQ(V().ZoomLevel, 2);
    W().SendKey(VK_ADD, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 3);
    EXPECT_TRUE(W().IsMenuItemChecked(cmZoomFirst + 3));
    W().SendKey(VK_OEM_PLUS, MK_CONTROL); // Ctrl and the '=' key
    W().SendKey(VK_ADD, MK_CONTROL | MK_SHIFT);
    W().SendKey(VK_ADD, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 5);
    W().SendKey(VK_ADD, MK_CONTROL); // nothing past 1200%
    EXPECT_EQ(V().ZoomLevel, 5);
    EXPECT_EQ(V().CellWidth, 24);
    for (int i = 0; i < 7; ++i)
        W().SendKey(VK_SUBTRACT, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 0);
    EXPECT_TRUE(W().IsMenuItemChecked(cmZoomFirst + 0));
    EXPECT_FALSE(D().Modified);
}

TEST_F(DesignWindowAccelerators, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoesTheLastGroup) {
    TUndoManager* undo = W().UndoManager();
    ASSERT_NE(undo, nullptr);
    auto stroke = [&](int32_t x, uint8_t colour) {
        undo->BeginGroup();
        undo->RecordCell(D().Stitch(x, 4), x, 4);
        Stitch(x, 4, colour);
    };
    stroke(3, 5);
    stroke(4, 6);
    D().Modified = false;
    W().SendKey('Z', MK_CONTROL);
    EXPECT_TRUE(D().Stitch(4, 4).IsEmpty());
    EXPECT_EQ(D().Stitch(3, 4).UpperColour, 5) << "one group only";
    EXPECT_TRUE(D().Modified);
    W().SendKey('Z', MK_CONTROL);
    EXPECT_TRUE(D().Stitch(3, 4).IsEmpty());
    W().SendKey('Z', MK_CONTROL | MK_SHIFT);
    EXPECT_EQ(D().Stitch(3, 4).UpperColour, 5);
    EXPECT_TRUE(D().Stitch(4, 4).IsEmpty());
    W().SendKey('Y', MK_CONTROL);
    EXPECT_EQ(D().Stitch(4, 4).UpperColour, 6);
}

TEST_F(DesignWindowAccelerators, BlockKeysWorkOnlyWhileABlockIsDefined) {
    Stitch(5, 5, 7);
    W().SendKey('C', MK_CONTROL);
    W().SendKey('X', MK_CONTROL);
    EXPECT_TRUE(W().BlockBuffer().IsEmpty());
    EXPECT_EQ(D().Stitch(5, 5).UpperColour, 7);

    // A block over cells (4..6, 4..6), in design pixels.
    W().BlockDefined = true;
    W().BlockRect = {4 * V().CellWidth, 4 * V().CellHeight, 7 * V().CellWidth, 7 * V().CellHeight};
    SetBlockMenu(W(), true);
    W().SendKey('C', MK_CONTROL);
    EXPECT_FALSE(W().BlockBuffer().IsEmpty());
    EXPECT_EQ(D().Stitch(5, 5).UpperColour, 7) << "copied, not cut";
    W().BlockDefined = true;
    SetBlockMenu(W(), true);
    W().SendKey('X', MK_CONTROL);
    EXPECT_TRUE(D().Stitch(5, 5).IsEmpty()) << "cut";
}

TEST_F(DesignWindowAccelerators, ThePointerKeysStillMoveThePointerAndPressTheButtons) {
    W().SetCursorPos({120, 90});
    ProcessPendingEvents();
    W().SendKey('Z', MK_CONTROL);
    W().SendKey(VK_ADD, MK_CONTROL); // 400%: cells of 8 pixels
    W().SendKey(VK_RIGHT);
    EXPECT_EQ(W().CursorPos(), (TPoint{128, 90}));
    W().SendKey(VK_DOWN, MK_CONTROL); // no accelerator: still a pointer key
    EXPECT_EQ(W().CursorPos(), (TPoint{128, 98}));
    W().SendKey(VK_HOME);
    EXPECT_EQ(W().CursorPos(), (TPoint{120, 90}));
}

TEST_F(DesignWindowAccelerators, EscapeInTheDesignWindowClosesTheChartPopupKeepingTheColour) {
    TChartPopup& popup = W().PaletteWindow().ChartPopup();
    const TRgb colour = W().Palette().ColourOf(1);
    W().ChooseMenuItem(cmSwapColour);
    ASSERT_TRUE(popup.Shown());
    Settle();
    const TRect cell = ChartCellRect(57, popup.ChartCellWidth());
    popup.SendMouseMessage(TMouseMessage::MouseMove, {cell.Left + 1, cell.Top + 1});
    ASSERT_NE(W().Palette().ColourOf(1), colour);
    W().SetCursorPos({120, 90});
    ProcessPendingEvents();
    W().SendKey(VK_ESCAPE);
    EXPECT_FALSE(popup.Shown());
    EXPECT_EQ(W().Palette().ColourOf(1), colour);
    EXPECT_EQ(W().CursorPos(), (TPoint{120, 90}));
}

// ---- the wheel -------------------------------------------------------------------------

TEST_F(DesignWindowAccelerators, TheWheelScrollsThreeCellsANotchShiftSideways) {
    W().ScrollTo(20, 20);
    EXPECT_TRUE(W().MouseWheel({100, 100}, -120, false, 0));
    EXPECT_EQ(V().YPos, 23);
    W().MouseWheel({100, 100}, 240, false, 0);
    EXPECT_EQ(V().YPos, 17);
    W().MouseWheel({100, 100}, -120, false, MK_SHIFT);
    EXPECT_EQ(V().XPos, 23);
    W().MouseWheel({100, 100}, 120, true, 0); // a sideways wheel
    EXPECT_EQ(V().XPos, 20);
    EXPECT_EQ(V().YPos, 17);
    EXPECT_EQ(W().GetScrollPos(SB_HORZ), 20);
    EXPECT_EQ(W().GetScrollPos(SB_VERT), 17);
    // Small steps add up to a notch.
    W().MouseWheel({100, 100}, -60, false, 0);
    EXPECT_EQ(V().YPos, 17);
    W().MouseWheel({100, 100}, -60, false, 0);
    EXPECT_EQ(V().YPos, 20);
    // Not past the ends.
    W().MouseWheel({100, 100}, 120 * 20, false, 0);
    EXPECT_EQ(V().YPos, 0);
}

TEST_F(DesignWindowAccelerators, CtrlWheelZoomsKeepingTheCellUnderThePointer) {
    W().ScrollTo(30, 20);
    const TPoint at{300, 200};
    const int32_t column = V().ColumnAt(at.X);
    const int32_t row = V().RowAt(at.Y);
    W().MouseWheel(at, 120, false, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 3);
    EXPECT_TRUE(W().IsMenuItemChecked(cmZoomFirst + 3));
    EXPECT_EQ(V().ColumnAt(at.X), column);
    EXPECT_EQ(V().RowAt(at.Y), row);
    W().MouseWheel(at, 240, false, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 5);
    EXPECT_EQ(V().ColumnAt(at.X), column);
    EXPECT_EQ(V().RowAt(at.Y), row);
    EXPECT_EQ(W().GetScrollPos(SB_HORZ), V().XPos);
    W().MouseWheel(at, -120 * 5, false, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 0);
    // At 100% the whole design fits: the position goes as far as it can.
    EXPECT_EQ(V().ColumnAt(at.X), V().XPos + (at.X - V().GridMargin) / V().CellWidth);
    Settle();
    EXPECT_FALSE(D().Modified);
}

TEST_F(DesignWindowAccelerators, NoZoomingWhileAButtonIsBeingHandled) {
    V().MouseBusy = true;
    W().MouseWheel({300, 200}, 120, false, MK_CONTROL);
    EXPECT_EQ(V().ZoomLevel, 2);
    V().MouseBusy = false;
}

} // namespace
} // namespace lw::test
