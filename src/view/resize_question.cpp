#include "view/resize_question.h"

#include "platform/message_box.h"
#include "view/design_window.h"

namespace lw {

namespace {

// 1204 -> "1,204".
std::string Grouped(int64_t n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

std::string Counted(int64_t n, const char* one, const char* many) {
    return Grouped(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::string ResizeQuestion(const TResizeLoss& loss, int preset) {
    if (loss.Empty() || preset < 0 || preset >= static_cast<int>(SizePresets.size())) return {};
    const TSizePreset size = SizePresets[static_cast<size_t>(preset)];
    const std::string name = std::to_string(size.Width) + " X " + std::to_string(size.Height);
    std::string text;
    const auto line = [&](int64_t n, const char* one, const char* many, const char* fate) {
        if (n <= 0) return;
        if (!text.empty()) text += "\n";
        text += Counted(n, one, many) + " outside " + name + fate;
    };
    const char* removed = " and will be removed.";
    line(loss.Stitches, "stitch lies", "stitches lie", removed);
    line(loss.PartStitches, "quarter, petite or tent stitch lies",
         "quarter, petite or tent stitches lie", removed);
    line(loss.Knots, "French knot lies", "French knots lie", removed);
    line(loss.Beads, "bead lies", "beads lie", removed);
    line(loss.BackLines, "back line reaches", "back lines reach", " and will be cut at its edge.");
    return text + "\n\nChange the design size?";
}

bool ConfirmResize(TDesignWindow& window, int preset) {
    const std::string question = ResizeQuestion(ResizeLoss(window.Design(), preset), preset);
    if (question.empty()) return true;
    return MessageBox(&window, question, kProgramTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace lw
