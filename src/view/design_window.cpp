#include "view/design_window.h"

#include <algorithm>
#include <new>

#include "editing/resize_history.h"
#include "model/design_ops.h"
#include "platform/core/out_of_memory.h"
#include "platform/core/text_rasteriser.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/raster/device_context.h"
#include "platform/system_printer.h"
#include "render/centre_marks.h"
#include "render/object_frame.h"
#include "resources/menu_100.h"
#include "view/block_menu.h"
#include "view/command_line.h"
#include "view/file_commands.h"
#include "view/format_commands.h"
#include "view/help_path.h"
#include "view/import_command.h"
#include "view/keyboard_pointer.h"
#include "view/program_pictures.h"
#include "view/resize_question.h"
#include "view/view_commands.h"
#include "view/wheel_and_keys.h"
#include "view/window_autosave.h"
#include "view/window_commands.h"
#include "view/window_title.h"
#include "view/window_tools.h"

namespace lw {

TDesignWindow::TDesignWindow()
    : TWindow(nullptr), paletteWindow_(this, palette_), cells_(view_, DisplayColourTable()),
      painter_(design_, palette_, view_, cells_), objects_(PlatformTextSource()), info_(this) {
    InstallWaitCursor();
    TWaitCursor wait;
    Attr.Kind = TWindowKind::TopLevel;
    Attr.Title = DesignWindowTitle({}, false);
    Attr.FullScreen = true;
    Attr.HScroll = true;
    Attr.VScroll = true;
    Attr.DoubleClicks = true;
    Attr.BackgroundPixel = DesignPixel(kFabricColour);
    Attr.Cursor = TCursorShape::Arrow;
    Attr.Menu = DesignWindowMenu();
    InstallObjectDrawing(painter_, objects_, design_);
    view_.ResetCentre(design_.DesignWidth, design_.DesignHeight);
    design_.UsedMinX = design_.DesignWidth;
    design_.UsedMinY = design_.DesignHeight;
    design_.UsedMaxX = design_.UsedMaxY = 0;
    HelpPath = FindHelpPath(ProgramFilePath());
    AddFileCommands(commands_);
    AddImportCommands(commands_);
    AddFormatCommands(commands_);
    AddViewCommands(commands_);
    AddBlockCommands(commands_);
    AddKeyCommands(commands_);
    AddWindowCommands(commands_);

    // The device colour table shows the design palette; the palette window
    // applies later changes, which reach the design window as announcements.
    paletteWindow_.ApplyColours();
    paletteToken_ = palette_.Subscribe([this](const void* sender) { PaletteAnnounced(sender); });
    paletteWindow_.EntryEdited = [this] {
        design_.Modified = true;
        if (view_.SymbolView) Invalidate(false);
    };

    // A handler that runs out of memory ends there; the host tells us.
    SetOutOfMemoryHandler([this] { ShowOutOfMemory(); });

    undo_ = TUndoManager::Init();
    // While the history drops its oldest groups for memory it shows the
    // wait cursor, the program's WAITCURSOR like every other.
    if (undo_) undo_->SetBusyCursor([](bool busy) { busy ? BeginWaitCursor() : EndWaitCursor(); });
}

TPrinter& TDesignWindow::Printer() {
    if (!printer_) printer_ = NewSystemPrinter();
    return *printer_;
}

void TDesignWindow::SetPrinter(std::unique_ptr<TPrinter> printer) {
    printer_ = std::move(printer);
}

void TDesignWindow::SetAutosave(std::unique_ptr<TWindowAutosave> autosave) {
    autosave_ = std::move(autosave);
}

void TDesignWindow::SetBlockOutline(std::unique_ptr<TBlockOutline> outline) {
    blockOutline_ = std::move(outline);
}

void TDesignWindow::SetTools(std::unique_ptr<TWindowTools> tools) {
    tools_ = std::move(tools);
    if (tools_ && IsCreated()) tools_->SetupWindow();
}

TDesignWindow::~TDesignWindow() {
    SetOutOfMemoryHandler({});
    // No autosave may start while the window comes apart.
    if (AutosaveTimerOn) KillTimer(kAutosaveTimerId);
    AutosaveTimerOn = false;
    palette_.Unsubscribe(paletteToken_);
    // The host windows go before the objects their handlers use.
    Destroy();
}

void TDesignWindow::PaletteAnnounced(const void* sender) {
    // The palette window has applied the colours to the display colour table,
    // so every window already shows them without a repaint.
    if (sender != this) design_.Modified = true;
}

// ---- operations ------------------------------------------------------------------

void TDesignWindow::ShowOutOfMemory() {
    OutOfMemory = 2;
    SetTitle(kOutOfMemoryTitle);
}

bool TDesignWindow::ResizeDesign(int preset) {
    // A shrink that would remove stitches or cut back lines asks first.
    if (preset != design_.Preset && !ConfirmResize(*this, preset)) return false;
    TWaitCursor wait;
    std::string error;
    // One step of the history, which is kept.
    const bool resized = ResizeDesignRecorded(design_, undo_.get(), preset, &error);
    if (!resized)
        MessageBox(this, "The design size could not be changed: " + error, kProgramTitle,
                   MB_OK | MB_ICONEXCLAMATION);
    DesignSizeChanged();
    return resized;
}

void TDesignWindow::DesignSizeChanged() {
    for (int32_t command = cmSizeFirst; command <= cmSizeLast; ++command)
        CheckMenuItem(command, command == cmSizeFirst + design_.Preset);
    UpdateScroller();
    Invalidate(true);
    PlaceInfoWindow();
}

void TDesignWindow::SelectTool(int32_t n) {
    if (n < 0 || n > cmToolLast - cmToolFirst) return;
    if (BlockDefined || view_.SelectedObject != -1) DropSelection();
    CheckMenuItem(cmToolFirst + CurrentTool, false);
    CurrentTool = n;
    CheckMenuItem(cmToolFirst + CurrentTool, true);
    if (tools_) tools_->ToolSelected(n);
}

void TDesignWindow::EndBlock() {
    if (!BlockDefined) return;
    // The outline comes off the screen as it was saved; the repaint of its
    // rectangle (BlockRect is in design pixels) makes sure of it.
    if (blockOutline_ && blockOutline_->Shown()) {
        TDeviceContext dc(Screen(), DisplayColourTable());
        blockOutline_->RestoreRect(dc);
    }
    BlockDefined = false;
    SetBlockMenu(*this, false);
    Invalidate(BlockDesignToWindow(BlockRect, BlockViewOf(view_)).Inflate(1, 1), true);
}

void TDesignWindow::DropSelection() {
    EndBlock();
    const int16_t selected = view_.SelectedObject;
    if (selected >= 0 && design_.DesignObjects && selected < design_.DesignObjects->Count()) {
        TDesignObject& object = design_.ObjectAt(selected);
        object.Fresh = 1;
        // The next paint draws the object again without its frame.
        Invalidate(ObjectFrameRect(object, view_).Inflate(1, 1), true);
    }
    view_.SelectedObject = -1;
}

void TDesignWindow::SetSymbolView(bool on) {
    view_.SymbolView = on;
    CheckMenuItem(cmPreviewSymbols, on);
    Invalidate(true);
}

void TDesignWindow::RedrawCentreMarks() {
    if (!IsCreated()) return;
    RefreshCentreMarks();
    UpdateWindow();
    PlaceInfoWindow();
}

void TDesignWindow::RefreshCentreMarks() {
    if (!IsCreated()) return;
    const TCentreLines old = CentreMarkLines(design_, view_);
    const bool moved = UpdateCentreMarks(design_, view_);
    if (marksDrawn_ && (moved || !view_.CentreMarksVisible)) {
        ShowCentreMarksAfterMove(old);
    } else {
        // Drawn over whatever a stroke left on their lines.
        TDeviceContext dc(Screen(), DisplayColourTable());
        DrawCentreMarks(dc, design_, view_);
    }
    marksDrawn_ = view_.CentreMarksVisible;
}

void TDesignWindow::ShowCentreMarksAfterMove(const TCentreLines& old) {
    TDeviceContext dc(Screen(), DisplayColourTable());
    ShowCentreMarks(dc, design_, view_, old, [this](const TRect& line) {
        const TRect r = line.Intersect(ClientRect());
        if (r.IsEmpty()) return;
        EraseBackground(Screen(), r);
        PaintArea(Screen(), r);
    });
}

TPoint TDesignWindow::PointToCell(TPoint client) const {
    return {view_.ColumnAt(client.X), view_.RowAt(client.Y)};
}

void TDesignWindow::PlaceInfoWindow() {
    TInfoValues& v = info_.Values;
    v.MouseCellX = MouseCellX;
    v.MouseCellY = MouseCellY;
    v.DesignWidth = design_.DesignWidth;
    v.DesignHeight = design_.DesignHeight;
    v.WHMode = view_.WHMode;
    v.UsedAreaKnown = started_;
    v.UsedMinX = design_.UsedMinX;
    v.UsedMinY = design_.UsedMinY;
    v.UsedMaxX = design_.UsedMaxX;
    v.UsedMaxY = design_.UsedMaxY;
    info_.Place(PaletteVertical ? kPaletteStripSize : 0);
}

int32_t TDesignWindow::MaxScrollX() const {
    return std::max(0, design_.DesignWidth - 1);
}
int32_t TDesignWindow::MaxScrollY() const {
    return std::max(0, design_.DesignHeight - 1);
}

int32_t TDesignWindow::PageCellsX() const {
    return std::max(1, (ClientRect().Width() + 1) / view_.CellWidth - 1);
}
int32_t TDesignWindow::PageCellsY() const {
    return std::max(1, (ClientRect().Height() + 1) / view_.CellHeight - 1);
}

void TDesignWindow::UpdateScroller() {
    view_.XPos = std::clamp(view_.XPos, 0, MaxScrollX());
    view_.YPos = std::clamp(view_.YPos, 0, MaxScrollY());
    if (!IsCreated()) return;
    SetScrollRange(SB_HORZ, 0, MaxScrollX());
    SetScrollRange(SB_VERT, 0, MaxScrollY());
    SetScrollPage(SB_HORZ, PageCellsX());
    SetScrollPage(SB_VERT, PageCellsY());
    SetScrollPos(SB_HORZ, view_.XPos);
    SetScrollPos(SB_VERT, view_.YPos);
}

void TDesignWindow::ScrollTo(int32_t column, int32_t row) {
    column = std::clamp(column, 0, MaxScrollX());
    row = std::clamp(row, 0, MaxScrollY());
    if (column == view_.XPos && row == view_.YPos) return;
    const int32_t dx = (view_.XPos - column) * view_.CellWidth;
    const int32_t dy = (view_.YPos - row) * view_.CellHeight;
    view_.XPos = column;
    view_.YPos = row;
    SetScrollPos(SB_HORZ, column);
    SetScrollPos(SB_VERT, row);
    ScrollWindow(dx, dy);
}

void TDesignWindow::Scroll(TScrollBarSide bar, TScrollCode code, int32_t pos) {
    // Scrolling moves the block away from where its marquee was drawn.
    if (BlockDefined) EndBlock();
    const bool horz = bar == SB_HORZ;
    const int32_t now = horz ? view_.XPos : view_.YPos;
    const int32_t page = horz ? PageCellsX() : PageCellsY();
    const int32_t max = horz ? MaxScrollX() : MaxScrollY();
    int32_t next = now;
    switch (code) {
    case SB_LINEUP:
        next = now - 1;
        break;
    case SB_LINEDOWN:
        next = now + 1;
        break;
    case SB_PAGEUP:
        next = now - page;
        break;
    case SB_PAGEDOWN:
        next = now + page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = pos;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = max;
        break;
    case SB_ENDSCROLL:
        return;
    }
    if (horz)
        ScrollTo(next, view_.YPos);
    else
        ScrollTo(view_.XPos, next);
}

// ---- start-up -------------------------------------------------------------------

void TDesignWindow::SetupWindow() {
    SetIcon(ProgramIcon());
    UpdateScroller();
    paletteWindow_.Create();
    paletteWindow_.Layout(PaletteVertical, view_.GridMargin);
    paletteWindow_.ShowStrip(PaletteShown);
    info_.Create();
    if (tools_) tools_->SetupWindow();
    PlaceInfoWindow();
    SetCursor(TCursorShape::Arrow);
}

void TDesignWindow::FirstPaint() {
    // Once per process, whatever fails on the way: a step without memory is
    // skipped and reported, the others still run.
    started_ = true;
    try {
        SetToolMenuPictures(*this);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    }
    CheckMenuItem(cmToolFirst + CurrentTool, true);
    Invalidate(true);
    ClearDesign(design_);
    cells_.SetLastCell(0, 0, 0);
    if (!cells_.RebuildCellCache(&design_)) ShowOutOfMemory();
    // The About box comes before anything is drawn: paints that its modal
    // run would deliver are kept for afterwards.
    startupAbout_ = true;
    Command(cmAbout);
    if (autosave_) autosave_->StartedUp();
    startupAbout_ = false;
    if (!deferred_.IsEmpty()) Invalidate(deferred_, true);
    deferred_ = {};
    if (!StartupFile.empty()) Post(*this, TOpenStartupFile{});
}

// ---- handlers -----------------------------------------------------------------

void TDesignWindow::Paint(TBitmap& screen, const TRect& area) {
    if (startupAbout_) {
        deferred_ = deferred_.Union(area);
        return;
    }
    if (!started_) FirstPaint();
    TWaitCursor wait;
    if (OutOfMemory != 0) {
        OutOfMemory = 0;
        UpdateDesignWindowTitle(*this);
    }
    // The images of a zoom or mode change that ran out of memory.
    if (!cells_.CellCacheValid && !cells_.RebuildCellCache(&design_)) ShowOutOfMemory();
    if (tools_) tools_->LayoutTools(view_.GridMargin);
    paletteWindow_.Layout(PaletteVertical, view_.GridMargin);
    // Whatever made this paint may have changed the used area: the marks
    // move first, and their old lines outside this paint are put right.
    const TCentreLines old = CentreMarkLines(design_, view_);
    const bool moved = !view_.MouseBusy && UpdateCentreMarks(design_, view_);
    PaintArea(screen, area);
    if (moved) {
        if (marksDrawn_) {
            ShowCentreMarksAfterMove(old);
        } else {
            TDeviceContext dc(screen, DisplayColourTable());
            DrawCentreMarks(dc, design_, view_);
        }
    }
    if (view_.CentreMarksVisible && !view_.MouseBusy) marksDrawn_ = true;
    // The used area is computed afresh.
    const TInfoValues& shown = info_.Values;
    if (view_.WHMode && (!shown.UsedAreaKnown || shown.UsedMinX != design_.UsedMinX ||
                         shown.UsedMinY != design_.UsedMinY || shown.UsedMaxX != design_.UsedMaxX ||
                         shown.UsedMaxY != design_.UsedMaxY))
        PlaceInfoWindow();
}

void TDesignWindow::PaintArea(TBitmap& screen, const TRect& area) {
    TDeviceContext dc(screen, DisplayColourTable());
    painter_.Paint(dc, area);
    // The block's outline (or the one being dragged) over the new screen.
    if (blockOutline_ && blockOutline_->Shown()) {
        dc.SetClipRect(area);
        blockOutline_->DrawRect(dc);
    }
}

bool TDesignWindow::EraseBackground(TBitmap& screen, const TRect& area) {
    TDeviceContext dc(screen, DisplayColourTable());
    dc.SetClipRect(area);
    TGridPainter::EraseBackground(dc);
    return true;
}

bool TDesignWindow::TrackMouseCell(TPoint client) {
    const TPoint cell = PointToCell(client);
    const int32_t y = design_.DesignHeight - 1 - cell.Y;
    const bool entered = cell.X != MouseCellX || y != MouseCellY;
    if (entered) {
        MouseCellX = cell.X;
        MouseCellY = y;
        PlaceInfoWindow();
    }
    return entered;
}

void TDesignWindow::MouseMove(TPoint point, uint32_t keyState) {
    const bool entered = TrackMouseCell(point);
    if (tools_) tools_->MouseMove(point, keyState, entered);
}

void TDesignWindow::LButtonDown(TPoint point, uint32_t keyState) {
    if (tools_) tools_->LButtonDown(point, keyState);
}
void TDesignWindow::LButtonUp(TPoint point, uint32_t keyState) {
    if (tools_) tools_->LButtonUp(point, keyState);
}
void TDesignWindow::LButtonDblClk(TPoint point, uint32_t keyState) {
    if (tools_) tools_->LButtonDblClk(point, keyState);
}
void TDesignWindow::RButtonDown(TPoint point, uint32_t keyState) {
    if (tools_) tools_->RButtonDown(point, keyState);
}
void TDesignWindow::RButtonUp(TPoint point, uint32_t keyState) {
    if (tools_) tools_->RButtonUp(point, keyState);
}

void TDesignWindow::KeyDown(int32_t key, uint32_t) {
    if (key == VK_ESCAPE) paletteWindow_.ChartPopup().Cancel();
    KeyboardPointerKey(*this, key);
}

bool TDesignWindow::MouseWheel(TPoint client, int32_t delta, bool horizontal, uint32_t keyState) {
    DesignWindowWheel(*this, wheel_, client, delta, horizontal, keyState);
    return true;
}

void TDesignWindow::HScroll(TScrollCode code, int32_t pos) {
    Scroll(SB_HORZ, code, pos);
}
void TDesignWindow::VScroll(TScrollCode code, int32_t pos) {
    Scroll(SB_VERT, code, pos);
}

void TDesignWindow::Size(int32_t, int32_t) {
    UpdateScroller();
    // A window that gets smaller is not painted: the strip and the tool
    // column follow its edges now.
    paletteWindow_.Layout(PaletteVertical, view_.GridMargin);
    if (tools_) tools_->LayoutTools(view_.GridMargin);
    PlaceInfoWindow();
}

bool TDesignWindow::CanClose() {
    return CloseQuery(*this);
}

int64_t TDesignWindow::UserMessage(int32_t msg, int64_t wParam, int64_t) {
    if (const auto select = Received<TSelectCommand>(msg, wParam)) SelectCommand(select->Command);
    if (Received<TColourPicked>(msg, wParam) && tools_) tools_->ColourPicked();
    if (Received<TOpenStartupFile>(msg, wParam)) OpenStartupFile(*this, StartupFile);
    return 0;
}

void TDesignWindow::Idle() {
    UpdateDesignWindowTitle(*this);
}

void TDesignWindow::Timer(int32_t id) {
    if (id == kAutosaveTimerId && autosave_) autosave_->Tick();
}

void TDesignWindow::SelectCommand(int32_t command) {
    if (BlockDefined || view_.SelectedObject != -1) DropSelection();
    if (command >= cmZoomFirst && command <= cmZoomLast)
        Zoom(*this, command - cmZoomFirst);
    else if (command >= cmSizeFirst && command <= cmSizeLast)
        ResizeDesign(command - cmSizeFirst);
    else if (command >= cmToolFirst && command <= cmToolLast)
        SelectTool(command - cmToolFirst);
}

void TDesignWindow::Command(int32_t id) {
    if (const TCommandRow* row = commands_.Find(id)) row->Run(*this, id);
}

} // namespace lw
