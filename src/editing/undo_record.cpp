#include "editing/undo_record.h"

#include <cstring>

#include "model/memory.h"

namespace lw {

static_assert(sizeof(TUndoRecord) == 16, "cell records must stay 16 bytes");
static_assert(sizeof(TUndoLineRecord) == 24, "line records must stay 24 bytes");

namespace detail {

constinit TSlotPool gCellPool(sizeof(TUndoRecord));
constinit TSlotPool gLinePool(sizeof(TUndoLineRecord));
constinit TRecordFailurePlan gRecordFailures;

bool TRecordFailurePlan::Fails() {
    if (successesLeft > 0) {
        --successesLeft;
        return false;
    }
    if (failuresLeft > 0 && --failuresLeft == 0) armed = false;
    return true;
}

} // namespace detail

std::size_t UndoRecordPoolBytes() {
    return detail::gCellPool.Bytes() + detail::gLinePool.Bytes();
}

int64_t UndoRecordCount() {
    return detail::gCellPool.Live() + detail::gLinePool.Live();
}

void SetUndoRecordFailures(int64_t successes, int64_t failures) {
    detail::TRecordFailurePlan& plan = detail::gRecordFailures;
    plan.successesLeft = successes < 0 ? 0 : successes;
    plan.failuresLeft = failures;
    plan.armed = failures != 0;
}

void ClearUndoRecordFailures() {
    SetUndoRecordFailures(0, 0);
}

TObjectState TObjectState::Of(const TDesignObject& o) {
    TObjectState s;
    s.X = o.X, s.Y = o.Y, s.W = o.W, s.H = o.H;
    s.Font = o.Font;
    // A picture's Colour follows its pixels (drawing sets it): no part of
    // what the user changes.
    s.Colour = o.Kind == kObjectBitmap ? 0 : o.Colour;
    std::memcpy(s.Text, o.Text, sizeof s.Text);
    return s;
}

void TObjectState::ApplyTo(TDesignObject& o) const {
    o.X = X, o.Y = Y, o.W = W, o.H = H;
    o.Font = Font;
    if (o.Kind != kObjectBitmap) o.Colour = Colour;
    std::memcpy(o.Text, Text, sizeof o.Text);
}

} // namespace lw
