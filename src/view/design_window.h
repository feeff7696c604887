#pragma once
// TDesignWindow: the program's main window. A full-screen top-level window
// with menu 100 and both scroll bars that shows the design grid. It owns the
// design, the design palette, the view state, the cell images and the info
// window for the life of the process, receives every menu command and routes
// it to the code that carries it out (file_commands.h, view_commands.h,
// keyboard_pointer.h, the dialogs).
//
// Start-up: the constructor sets every start value; Create() makes the
// window; the first paint completes the start-up (tool pictures in the Tools
// menu, empty design, cell-image cache, the About box once) before anything
// is drawn.
//
// Routing: Command(id) runs the row of Commands() that holds the number
// (view/command_table.h); lw_view's own rows are added here, the libraries
// above add theirs when they are installed. The zoom (cmZoomFirst..
// cmZoomLast), design-size (cmSizeFirst..cmSizeLast) and tool (cmToolFirst..
// cmToolLast) commands go through SelectCommand, which the tool window
// reaches with the message TSelectCommand.
#include <cstdint>
#include <memory>
#include <string>

#include "editing/block_buffer.h"
#include "editing/undo_manager.h"
#include "images/import_pattern.h"
#include "model/design.h"
#include "palette/design_palette.h"
#include "palette/ui/palette_window.h"
#include "platform/window.h"
#include "render/cell_images.h"
#include "render/grid_painter.h"
#include "render/object_drawing.h"
#include "render/view_state.h"
#include "view/command_table.h"
#include "view/info_window.h"
#include "view/wheel_and_keys.h"

namespace lw {

class TBlockOutline;
class TPrinter;
class TWindowAutosave;
class TWindowTools;
struct TCentreLines;

// The design window's private messages (platform/window_message.h). A swatch
// picked in the palette window arrives as TColourPicked
// (palette/ui/palette_window.h).
// Select the tool, zoom or size of the command number (SelectCommand).
inline constexpr int32_t um_SelectCommand = WM_USER + 101;
struct TSelectCommand {
    static constexpr int32_t Id = um_SelectCommand;
    int32_t Command = 0;
    int64_t Pack() const { return Command; }
    static TSelectCommand Unpack(int64_t value) { return {static_cast<int32_t>(value)}; }
};
// Open StartupFile, posted once the first paint has completed the start-up.
inline constexpr int32_t um_OpenStartupFile = WM_USER + 102;
using TOpenStartupFile = TPlainMessage<um_OpenStartupFile>;

inline constexpr const char* kProgramTitle = "Lindwell";
inline constexpr const char* kOutOfMemoryTitle = "Lindwell - Out of Memory";

class TDesignWindow : public TWindow {
public:
    TDesignWindow();
    ~TDesignWindow() override;

    TDesign& Design() { return design_; }
    // The design palette; the palette window shows and edits it.
    TDesignPalette& Palette() { return palette_; }
    TPaletteWindow& PaletteWindow() { return paletteWindow_; }
    TViewState& View() { return view_; }
    TCellImages& CellImages() { return cells_; }
    TGridPainter& Painter() { return painter_; }
    // The drawing of the design objects, installed in the paint.
    TObjectDrawing& ObjectDrawing() { return objects_; }
    TInfoWindow& InfoWindow() { return info_; }
    // The undo history of the design, or null when it could not be made. It
    // is cleared whenever the design is replaced (New, Open); a size change
    // is one step of it.
    TUndoManager* UndoManager() { return undo_.get(); }
    // The mouse handling and the tool window (window_tools.h); null until
    // installed. The mouse handlers and the tool commands go to them.
    TWindowTools* Tools() { return tools_.get(); }
    void SetTools(std::unique_ptr<TWindowTools> tools);
    // The autosave (window_autosave.h); null until installed.
    TWindowAutosave* Autosave() { return autosave_.get(); }
    void SetAutosave(std::unique_ptr<TWindowAutosave> autosave);
    // The block buffer of the Block menu (view/block_menu.h): it survives New,
    // Open and size changes.
    TBlockBuffer& BlockBuffer() { return blockBuffer_; }
    // The block's outline on the screen; null until the block tool installs
    // one. EndBlock takes it off the screen, the paint draws it again.
    TBlockOutline* BlockOutline() { return blockOutline_.get(); }
    void SetBlockOutline(std::unique_ptr<TBlockOutline> outline);
    // The command rows Command runs; a library above adds its rows here.
    TCommandTable& Commands() { return commands_; }

    // The printer object: the settings "P&rinter setup..." chooses serve
    // every Print. The system's printers unless another was set.
    TPrinter& Printer();
    void SetPrinter(std::unique_ptr<TPrinter> printer);

    std::string FileName; // the design's file; empty while untitled
    std::string HelpPath; // the help file, next to the program file or installed
    // The design named on the command line, opened after the start-up.
    std::string StartupFile;
    uint8_t OutOfMemory = 0;
    int32_t CurrentTool = 0;
    int32_t MouseCellX = 0; // column under the pointer
    int32_t MouseCellY = 0; // row under the pointer, counted from the bottom
    bool PaletteShown = true;
    bool PaletteVertical = false;
    bool ToolWindowShown = true;
    bool AutosaveTimerOn = false;
    // The block selection of the block tool, in design pixels.
    bool BlockDefined = false;
    TRect BlockRect{};
    // How often the About box has been shown.
    int32_t AboutBoxCount = 0;
    // The last answer of the Max Colours dialog (0 before the first import).
    int16_t MaxColours = 0;
    // The import preview's last choices (the crop is the picture's own).
    TImportOptions ImportChoices;

    // ---- operations -------------------------------------------------------
    // Puts "Lindwell - Out of Memory" into the title until the next paint.
    void ShowOutOfMemory();
    // Changes the design size keeping the content, as one step of the undo
    // history; a shrink that would remove anything asks first. The menu
    // check, the scroll range and the picture follow. A failure shows a
    // message and changes nothing. Returns whether the size is now the
    // preset's.
    bool ResizeDesign(int preset);
    // The size menu's check mark, the scroll range, the picture and the info
    // window follow the design's size (after a resize, Undo or Redo).
    void DesignSizeChanged();
    // Makes tool n current and moves the Tools menu check mark.
    void SelectTool(int32_t n);
    // A zoom, design-size or tool command: the selection ends, then the
    // zoom, size or tool changes.
    void SelectCommand(int32_t command);
    // Ends the block selection (block commands greyed) and deselects the
    // selected object, invalidating what they covered.
    void DropSelection();
    void EndBlock();
    // Switches the symbol view (cells drawn as their chart symbols) and
    // repaints; the check mark of "Pre&view Symbols" follows.
    void SetSymbolView(bool on);
    // Moves the centre marks to the middle of the used area (which is
    // refreshed for the info window), puts back what lay under their old
    // lines and draws them; call after the design changed or a mark switch.
    void RedrawCentreMarks();
    // The same without running pending paints or placing the info window:
    // the end of a tool stroke.
    void RefreshCentreMarks();
    // The cell under a client point (may lie outside the design).
    TPoint PointToCell(TPoint client) const;
    // MouseCellX / MouseCellY from the cell under `client`; the info window
    // follows. Returns whether the cell changed.
    bool TrackMouseCell(TPoint client);
    // Copies the values the info window shows, then places and repaints it.
    void PlaceInfoWindow();
    // Scroll range and page of both bars from the design size, the cell size
    // and the client size; the position is kept inside the range.
    void UpdateScroller();
    // Scrolls so that (column, row) is the first visible cell (clamped).
    void ScrollTo(int32_t column, int32_t row);
    int32_t MaxScrollX() const;
    int32_t MaxScrollY() const;
    // Cells moved by one page scroll.
    int32_t PageCellsX() const;
    int32_t PageCellsY() const;
    // Whether the first-paint start-up has run.
    bool Started() const { return started_; }

    // ---- handlers -----------------------------------------------------------
    void SetupWindow() override;
    void Paint(TBitmap& screen, const TRect& area) override;
    bool EraseBackground(TBitmap& screen, const TRect& area) override;
    void LButtonDown(TPoint point, uint32_t keyState) override;
    void LButtonUp(TPoint point, uint32_t keyState) override;
    void LButtonDblClk(TPoint point, uint32_t keyState) override;
    void RButtonDown(TPoint point, uint32_t keyState) override;
    void RButtonUp(TPoint point, uint32_t keyState) override;
    void MouseMove(TPoint point, uint32_t keyState) override;
    void KeyDown(int32_t key, uint32_t keyState) override;
    bool MouseWheel(TPoint client, int32_t delta, bool horizontal, uint32_t keyState) override;
    void HScroll(TScrollCode code, int32_t pos) override;
    void VScroll(TScrollCode code, int32_t pos) override;
    void Command(int32_t id) override;
    bool CanClose() override;
    void Size(int32_t width, int32_t height) override;
    int64_t UserMessage(int32_t msg, int64_t wParam, int64_t lParam) override;
    // The title follows the file name and the Modified flag.
    void Idle() override;
    void Timer(int32_t id) override;

private:
    void FirstPaint();
    // The painter's paint of an area and the block outline over it.
    void PaintArea(TBitmap& screen, const TRect& area);
    // Paints the lines the centre marks were drawn on again, then draws the
    // marks where they are now.
    void ShowCentreMarksAfterMove(const TCentreLines& old);
    void Scroll(TScrollBarSide bar, TScrollCode code, int32_t pos);
    void PaletteAnnounced(const void* sender);

    TDesign design_;
    TDesignPalette palette_;
    // Before the design window's own subscription, so that the colours are
    // applied before the design window hears of a change.
    TPaletteWindow paletteWindow_;
    int paletteToken_ = 0;
    TViewState view_;
    TCellImages cells_;
    TGridPainter painter_;
    TObjectDrawing objects_;
    TInfoWindow info_;
    TCommandTable commands_;
    bool started_ = false;
    bool marksDrawn_ = false;   // centre marks may be on the screen
    bool startupAbout_ = false; // the About box of the first paint is open
    TRect deferred_{};          // what was to be painted meanwhile
    std::unique_ptr<TUndoManager> undo_;
    TBlockBuffer blockBuffer_;
    std::unique_ptr<TBlockOutline> blockOutline_;
    TWheelState wheel_;
    std::unique_ptr<TWindowAutosave> autosave_;
    std::unique_ptr<TPrinter> printer_;
    // Last: the tools refer to everything above and go first.
    std::unique_ptr<TWindowTools> tools_;
};

} // namespace lw
