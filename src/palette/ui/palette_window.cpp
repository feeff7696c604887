#include "palette/ui/palette_window.h"

#include <algorithm>

#include "model/design_ops.h"
#include "palette/symbols_by_use.h"
#include "palette/ui/palette_commands.h"
#include "palette/ui/palette_resources.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/raster/device_context.h"

namespace lw {

namespace {

constexpr const char* kThreadColoursCaption = "Thread Colours";

TSize ClientSizeOf(const TWindow* window) {
    if (window == nullptr) return {};
    const TRect r = window->ClientRect();
    return {r.Width(), r.Height()};
}

} // namespace

TPaletteWindow::TPaletteWindow(TWindow* parent, TDesignPalette& palette)
    : TWindow(parent), palette_(palette), colourChange_(parent, palette),
      chartPopup_(parent, palette, colourChange_) {
    Attr.Kind = TWindowKind::Child;
    Attr.Visible = true;
    Attr.DoubleClicks = true;
    Attr.AcceptFocus = true;
    Attr.BackgroundPixel = kPixelWhite;
    Attr.Bounds = TRect::FromSize(0, 0, 0, kStripThickness);
    colourChange_.EntryEdited = [this] { EditedWithoutAnnouncement(); };
    token_ = palette_.Subscribe([this](const void* sender) { PaletteAnnounced(sender); });
    ApplyColours();
}

TPaletteWindow::~TPaletteWindow() {
    palette_.Unsubscribe(token_);
    if (repeating_) StopRepeat();
    // The host windows go before the objects their handlers use.
    chartPopup_.Destroy();
    colourChange_.Destroy();
    Destroy();
}

void TPaletteWindow::SetupWindow() {
    colourChange_.Create();
    chartPopup_.Create();
    Layout(geometry_.Vertical, gridMargin_);
}

// ---- placement ----------------------------------------------------------------------

void TPaletteWindow::Layout(bool vertical, int32_t gridMargin) {
    gridMargin_ = gridMargin;
    const TSize client = ClientSizeOf(Parent());
    const TStripPlacement place = StripPlacement(vertical, client, gridMargin);
    const bool changed = place.Bounds != Attr.Bounds || place.Pitch != geometry_.Pitch ||
                         vertical != geometry_.Vertical;
    geometry_.Vertical = vertical;
    geometry_.Pitch = place.Pitch;
    if (changed) {
        Move(place.Bounds);
        Invalidate(false);
    }

    if (!colourChange_.IsCreated() || Parent() == nullptr) return;
    // The frame's bottom-right corner goes to the computed place; Move takes
    // the frame's top-left and the client size.
    const TRect frame = ColourChangeFrame(vertical, client);
    const TPoint corner = Parent()->ClientToScreen({frame.Right, frame.Bottom});
    const TRect now = colourChange_.WindowRect();
    const TRect wanted =
        TRect::FromSize(corner.X - now.Width(), corner.Y - now.Height(), now.Width(), now.Height());
    if (wanted != now)
        colourChange_.Move(
            TRect::FromSize(wanted.Left, wanted.Top, kColourChangeWidth, kColourChangeHeight));
}

void TPaletteWindow::ShowStrip(bool shown) {
    Show(shown ? TShow::ShowNoActivate : TShow::Hide);
}

void TPaletteWindow::ToggleColourChange() {
    colourChange_.Toggle(this);
    // Its frame is known once it is shown.
    if (colourChange_.Shown()) Layout(geometry_.Vertical, gridMargin_);
}

void TPaletteWindow::ShowChartPopup(int entry) {
    if (entry < 0 || entry >= kPaletteEntries) return;
    if (entry != palette_.CurrentColour) {
        if (colourChange_.CommitName()) EditedWithoutAnnouncement();
        SelectEntry(entry);
    }
    colourChange_.Refresh();
    if (!chartPopup_.IsCreated() || Parent() == nullptr) return;
    const TRect frame = ChartPopupFrame(ClientSizeOf(Parent()), gridMargin_);
    const TPoint origin = Parent()->ClientToScreen({frame.Left, frame.Top});
    chartPopup_.ShowAt(TRect::FromSize(origin.X, origin.Y, frame.Width(), frame.Height()));
}

void TPaletteWindow::SetScroll(int scroll) {
    scroll = std::clamp(scroll, 0, kStripMaxScroll);
    if (scroll == scroll_) return;
    scroll_ = scroll;
    Invalidate(false);
}

// ---- palette commands -----------------------------------------------------------------

void TPaletteWindow::RemoveDuplicates(TDesign& design) {
    TWaitCursor wait;
    RemoveDuplicateEntries(design, palette_);
    // The mark moves with the current colour.
    SelectEntry(palette_.CurrentColour);
    ApplyColours();
    colourChange_.Refresh();
    palette_.AnnounceChange(Parent());
    design.Modified = true;
    if (Parent() != nullptr) Parent()->Invalidate(false);
}

bool TPaletteWindow::SymbolsByUse(const TDesign& design) {
    if (MessageBox(Parent(), kSymbolsByUseQuestion, kSymbolsByUseCaption,
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    AssignSymbolsByUse(palette_, TrianglesPerColour(design));
    Invalidate(false);
    EditedWithoutAnnouncement();
    return true;
}

void TPaletteWindow::ThreadColours(TDesign& design) {
    const std::vector<TCatalogueRecolour> changes = CatalogueRecolouring(palette_);
    if (changes.empty()) {
        MessageBox(Parent(),
                   "Every palette entry named by a thread number already has the thread's colour.",
                   kThreadColoursCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::string count = changes.size() == 1
                                  ? "1 palette entry is"
                                  : std::to_string(changes.size()) + " palette entries are";
    if (MessageBox(Parent(),
                   count + " named by a thread number but coloured differently from the "
                           "thread. Give them the thread colours?",
                   kThreadColoursCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (const TCatalogueRecolour& change : changes)
        palette_.SetColour(change.Entry, change.Colour);
    ApplyColours();
    colourChange_.Refresh();
    palette_.AnnounceChange(Parent());
    design.Modified = true;
    if (Parent() != nullptr) Parent()->Invalidate(false);
}

void TPaletteWindow::ApplyColours() {
    DisplayColourTable().SetDesignEntriesFrom(palette_.Colours);
}

void TPaletteWindow::EditedWithoutAnnouncement() {
    if (EntryEdited) EntryEdited();
}

void TPaletteWindow::PaletteAnnounced(const void* sender) {
    if (sender == static_cast<const void*>(this)) return;
    if (sender == static_cast<const void*>(&colourChange_)) {
        if (colourChange_.IsCreated())
            palette_.SetColour(palette_.CurrentColour, colourChange_.SliderColour());
    } else {
        colourChange_.Refresh();
    }
    ApplyColours();
    RedrawCurrentSwatch();
}

// ---- drawing ----------------------------------------------------------------------------

int TPaletteWindow::VisiblePosition(int entry) const {
    const int p = entry - scroll_;
    return p >= 0 && p < kStripSwatches ? p : -1;
}

void TPaletteWindow::FillSwatch(TDeviceContext& dc, int position) {
    const TColour colour = PaletteIndex(scroll_ + position);
    dc.SetDrawMode(EDrawMode::Copy);
    dc.SetPen(TPen::Solid(colour));
    dc.SetBrush(TBrush::Solid(colour));
    dc.Rectangle(geometry_.SwatchRect(position));
    if (position == 0) {
        // The first visible swatch carries a black outline.
        dc.SetPen(TPen::Solid(TColour::Pixel(kPixelBlack)));
        dc.SetBrush(TBrush::None());
        dc.Rectangle(geometry_.SwatchRect(0));
    }
}

void TPaletteWindow::DrawMark(TDeviceContext& dc, int position) {
    const TDcState saved = dc.State();
    // The mark of the last visible swatch reaches into the last arrow's first
    // pixels; kept off the arrows, inverting twice restores every pixel.
    const TRect first = geometry_.FirstArrowRect(), last = geometry_.LastArrowRect();
    const TRect band = geometry_.Vertical ? TRect{0, first.Bottom, kStripThickness, last.Top}
                                          : TRect{first.Right, 0, last.Left, kStripThickness};
    dc.SetClipRect(saved.Clip.Intersect(band));
    dc.SetDrawMode(EDrawMode::Invert);
    dc.SetPen(TPen::Solid(TColour::Pixel(kPixelBlack), kMarkPenWidth));
    for (const TSegment& s : geometry_.MarkLines(position))
        dc.Line(s.From, s.To);
    dc.SetState(saved);
}

void TPaletteWindow::Paint(TBitmap& screen, const TRect& area) {
    TDeviceContext dc(screen, DisplayColourTable());
    dc.SetClipRect(area);
    dc.FillRect(area, TColour::Pixel(kPixelWhite));
    for (int i = 0; i < kStripSwatches; ++i)
        FillSwatch(dc, i);
    const int p = VisiblePosition(palette_.CurrentColour);
    if (p >= 0) DrawMark(dc, p);
    const int marked = p >= 0 ? palette_.CurrentColour : -1;
    if (area.Contains(0, 0) && area.Contains(screen.Width() - 1, screen.Height() - 1))
        markedEntry_ = marked;
    else if (marked != markedEntry_)
        Invalidate(false); // the old mark lies outside this paint
    const bool vertical = geometry_.Vertical;
    const TBitmap* first = ProgramArrowBitmap(vertical ? 3 : 1);
    const TBitmap* last = ProgramArrowBitmap(vertical ? 4 : 2);
    const auto arrow = [&dc](const TBitmap* bitmap, const TRect& r) {
        if (bitmap == nullptr) return;
        dc.StretchMonoBlt(r.Left, r.Top, r.Width(), r.Height(), *bitmap, 0, 0, bitmap->Width(),
                          bitmap->Height());
    };
    arrow(first, geometry_.FirstArrowRect());
    arrow(last, geometry_.LastArrowRect());
}

void TPaletteWindow::RedrawCurrentSwatch() {
    const int p = VisiblePosition(palette_.CurrentColour);
    if (p < 0 || !IsCreated()) return;
    if (markedEntry_ != palette_.CurrentColour) {
        // The current entry was changed behind the strip's back (a palette
        // replaced as a whole): the mark is elsewhere, so paint it all.
        Invalidate(false);
        return;
    }
    // Take the mark off, fill the swatch (and its outline) as the paint does,
    // put the mark back: the pixels end as a fresh paint leaves them.
    TDeviceContext dc(Screen(), DisplayColourTable());
    DrawMark(dc, p);
    FillSwatch(dc, p);
    DrawMark(dc, p);
}

void TPaletteWindow::SelectEntry(int entry) {
    if (IsCreated()) {
        TDeviceContext dc(Screen(), DisplayColourTable());
        const int old = markedEntry_ >= 0 ? VisiblePosition(markedEntry_) : -1;
        if (old >= 0) DrawMark(dc, old);
        palette_.CurrentColour = static_cast<int16_t>(entry);
        const int now = VisiblePosition(entry);
        if (now >= 0) DrawMark(dc, now);
        markedEntry_ = now >= 0 ? entry : -1;
    } else {
        palette_.CurrentColour = static_cast<int16_t>(entry);
    }
}

// ---- input ---------------------------------------------------------------------------------

void TPaletteWindow::Press(TPoint point, uint32_t keyState) {
    if (colourChange_.Busy() || chartPopup_.Shown()) return;
    // An edited name belongs to the entry that was current while it was typed.
    if (colourChange_.CommitName()) EditedWithoutAnnouncement();
    const TStripHit hit = geometry_.HitTest(point, scroll_);
    switch (hit.Part) {
    case EStripPart::FirstArrow:
    case EStripPart::LastArrow:
        SetScroll(scroll_ + (hit.Part == EStripPart::FirstArrow ? -1 : 1));
        if (!repeating_) StartRepeat(point, keyState);
        break;
    case EStripPart::Swatch:
        SelectEntry(hit.Entry);
        if (Parent() != nullptr) Send(*Parent(), TColourPicked{});
        break;
    }
    colourChange_.Refresh();
    // After a pick the keyboard goes back to the design window, whose arrow
    // keys move the pointer cell by cell; the arrows of the strip keep it.
    if (hit.Part == EStripPart::Swatch && Parent() != nullptr)
        Parent()->SetFocus();
    else
        SetFocus();
}

void TPaletteWindow::StartRepeat(TPoint point, uint32_t keyState) {
    SetCapture();
    repeating_ = true;
    ticks_ = 0;
    savedPoint_ = point;
    savedKeys_ = keyState;
    SetTimer(kArrowTimerId, kArrowTimerMs);
}

void TPaletteWindow::StopRepeat() {
    KillTimer(kArrowTimerId);
    repeating_ = false;
    ReleaseCapture();
}

void TPaletteWindow::LButtonDown(TPoint point, uint32_t keyState) {
    Press(point, keyState);
}

void TPaletteWindow::LButtonUp(TPoint, uint32_t) {
    if (repeating_) StopRepeat();
}

void TPaletteWindow::RButtonDown(TPoint point, uint32_t keyState) {
    if (colourChange_.Busy() || chartPopup_.Shown()) return;
    Press(point, keyState);
    ToggleColourChange();
}

void TPaletteWindow::RButtonUp(TPoint, uint32_t) {
    // A repeat started by the right button ends with it.
    if (repeating_) StopRepeat();
}

void TPaletteWindow::LButtonDblClk(TPoint point, uint32_t) {
    if (colourChange_.Busy()) return;
    const TStripHit hit = geometry_.HitTest(point, scroll_);
    if (hit.Part == EStripPart::Swatch) ShowChartPopup(hit.Entry);
}

void TPaletteWindow::Timer(int32_t id) {
    if (id != kArrowTimerId || !repeating_) return;
    ++ticks_;
    if (ticks_ > kArrowRepeatAfterTicks) LButtonDown(savedPoint_, savedKeys_);
}

void TPaletteWindow::KeyDown(int32_t key, uint32_t) {
    TPoint p = CursorPos();
    switch (key) {
    case VK_LEFT:
        p.X -= 1;
        break;
    case VK_UP:
        p.Y -= 1;
        break;
    case VK_RIGHT:
        p.X += 1;
        break;
    case VK_DOWN:
        p.Y += 1;
        break;
    case VK_PRIOR:
        p = {p.X + 1, p.Y - 1};
        break;
    case VK_NEXT:
        p = {p.X + 1, p.Y + 1};
        break;
    case VK_END:
        p = {p.X - 1, p.Y + 1};
        break;
    case VK_HOME:
        p = {p.X - 1, p.Y - 1};
        break;
    case VK_INSERT:
        LButtonDown(p, 0);
        return;
    case VK_DELETE:
        RButtonDown(p, 0);
        return;
    case VK_ESCAPE:
        chartPopup_.Cancel();
        return;
    default:
        return;
    }
    SetCursorPos(p);
}

void TPaletteWindow::KeyUp(int32_t key, uint32_t) {
    if (key == VK_INSERT) LButtonUp(CursorPos(), 0);
    if (key == VK_DELETE) RButtonUp(CursorPos(), 0);
}

bool TPaletteWindow::CanClose() {
    Show(TShow::Hide);
    return false;
}

} // namespace lw
