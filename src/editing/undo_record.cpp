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

} // namespace lw
