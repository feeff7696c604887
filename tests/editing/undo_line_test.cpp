// TUndoManager::RecordLine: a line of cells leaves the history exactly as
// RecordCell for each of its cells does, also off the common case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "editing/undo_manager.h"
#include "editing/undo_record.h"

namespace lw {
namespace {

struct TLineCase {
    const char* Name;
    int64_t Successes; // record allocations before the failures
    int64_t Failures;  // 0: none
    bool AfterUndo;    // a group undone before the line: redo is not empty
};

using TRecords = std::vector<std::tuple<int, int, int, int, int, int>>;

TRecords Records(const TUndoManager& undo) {
    TRecords out;
    const TUndoList& list = undo.UndoList();
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TUndoRecord& r = list.Record(i);
        out.emplace_back(r.Kind, r.V0, r.V1, r.V2, r.X, r.Y);
    }
    return out;
}

// Cells (4, 2..7) of a design with a history holding one earlier group.
struct THistory {
    TDesign Design;
    std::unique_ptr<TUndoManager> Undo = TUndoManager::Init();

    explicit THistory(bool afterUndo) {
        for (int32_t y = 2; y < 8; ++y)
            Design.Stitch(4, y) = {uint8_t(y), uint8_t(10 + y), uint8_t(y % 2), 0};
        Undo->BeginGroup();
        Undo->RecordCell(Design.Stitch(0, 0), 0, 0);
        if (afterUndo) Undo->Undo(Design);
        Undo->BeginGroup();
    }
};

class UndoLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(UndoLine, RecordsAsCellByCell) {
    const TLineCase& c = GetParam();
    THistory one(c.AfterUndo), line(c.AfterUndo);
    ASSERT_TRUE(one.Undo && line.Undo);
    {
        const TUndoRecordFailureScope failures(c.Successes, c.Failures);
        for (int32_t y = 2; y < 8; ++y)
            one.Undo->RecordCell(one.Design.Stitch(4, y), 4, y);
    }
    {
        const TUndoRecordFailureScope failures(c.Successes, c.Failures);
        std::vector<int32_t> called;
        line.Undo->RecordLine(&line.Design.Stitch(4, 2), 1, 4, 2, 0, 1, 6,
                              [&](int32_t i) { called.push_back(i); });
        EXPECT_EQ(called, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    }
    EXPECT_EQ(Records(*line.Undo), Records(*one.Undo));
    EXPECT_EQ(line.Undo->UndoList().Position, one.Undo->UndoList().Position);
    EXPECT_EQ(line.Undo->RedoList().Count(), one.Undo->RedoList().Count());
    if (c.Failures >= 0) {
        EXPECT_GT(one.Undo->UndoList().Count(), 2) << "the line left records";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoLine,
                         ::testing::Values(TLineCase{"Plain", 0, 0, false},
                                           TLineCase{"AfterAnUndo", 0, 0, true},
                                           TLineCase{"OneAllocationFailsMidway", 3, 1, false},
                                           TLineCase{"AllocationsFailFromTheStart", 0, -1, false}),
                         [](const ::testing::TestParamInfo<TLineCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace lw
