// Typed window messages: a message struct travels as its number and its one
// packed value, sent at once or posted after what came before, and is
// recognised only by its own number.
#include "platform/host_support.h"
#include "platform/window_message.h"

namespace lw::test {
namespace {

struct TPickRow {
    static constexpr int32_t Id = WM_USER + 7;
    int32_t Row = 0;
    int64_t Pack() const { return Row; }
    static TPickRow Unpack(int64_t value) { return {static_cast<int32_t>(value)}; }
};
using TPing = TPlainMessage<WM_USER + 8>;

TEST(WindowMessage, IsReceivedOnlyUnderItsOwnNumber) {
    const auto row = Received<TPickRow>(TPickRow::Id, 714);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Row, 714);
    EXPECT_FALSE(Received<TPickRow>(TPing::Id, 714).has_value());
    EXPECT_TRUE(Received<TPing>(TPing::Id, 0).has_value());
    EXPECT_FALSE(Received<TPing>(TPickRow::Id, 0).has_value());
}

TEST_F(QtHostTest, TypedMessagesTravelAsTheirNumberAndPackedValue) {
    TRecordingWindow w;
    w.Attr.Visible = false;
    ASSERT_TRUE(w.Create());
    ProcessPendingEvents();
    w.Clear();
    Post(w, TPing{});
    EXPECT_EQ(Send(w, TPickRow{3}), TPickRow::Id + 3);
    EXPECT_EQ(w.Log, (std::vector<std::string>{"User 7 3 0"}));
    ProcessPendingEvents();
    EXPECT_EQ(w.Log, (std::vector<std::string>{"User 7 3 0", "User 8 0 0"}));
}

} // namespace
} // namespace lw::test
