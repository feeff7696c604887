// The keys of the design window: the pointer moves by one cell, Insert and
// Delete act as the mouse buttons, also in the middle of a press.
#include <string>
#include <vector>

#include "design_window_fixture.h"
#include "platform/keys.h"
#include "view/keyboard_pointer.h"

namespace lw::test {
namespace {

// A design window that notes the button messages it receives.
class TRecordingDesignWindow : public TDesignWindow {
public:
    std::vector<std::string> Log;
    void LButtonDown(TPoint p, uint32_t) override { Note("LDown", p); }
    void LButtonUp(TPoint p, uint32_t) override { Note("LUp", p); }
    void RButtonDown(TPoint p, uint32_t) override { Note("RDown", p); }
    void RButtonUp(TPoint p, uint32_t) override { Note("RUp", p); }

private:
    void Note(const char* what, TPoint p) {
        Log.push_back(std::string(what) + " " + std::to_string(p.X) + "," + std::to_string(p.Y));
    }
};

using DesignWindowKeys = DesignWindowTestBase<TRecordingDesignWindow>;

struct TBusyCase {
    bool Left, LeftDown, RightDown;
    std::vector<TMouseMessage> Messages;
};

TEST(KeyboardButtons, BusyPressesEndOrSwapTheButton) {
    using M = TMouseMessage;
    const TBusyCase cases[] = {
        {true, true, false, {M::LButtonUp}},
        {true, false, true, {M::RButtonUp, M::LButtonDown}},
        {true, false, false, {}},
        {false, false, true, {M::RButtonUp}},
        {false, true, false, {M::LButtonUp, M::RButtonDown}},
        {false, false, false, {}},
    };
    for (const TBusyCase& c : cases)
        EXPECT_EQ(BusyButtonMessages(c.Left, c.LeftDown, c.RightDown), c.Messages)
            << c.Left << c.LeftDown << c.RightDown;
}

TEST(KeyboardButtons, ClicksGoToThePaletteStripTheToolStripOrTheDesign) {
    const TClickPlace horizontal{{800, 600}, 24, true, false};
    const TClickPlace vertical{{800, 600}, 24, true, true};
    const TClickPlace hidden{{800, 600}, 24, false, false};
    struct TCase {
        TPoint P;
        const TClickPlace* Place;
        TClickTarget Target;
    };
    const TCase cases[] = {
        {{400, 590}, &horizontal, TClickTarget::Palette},
        {{400, 582}, &horizontal, TClickTarget::Palette},
        {{400, 582}, &hidden, TClickTarget::Design},
        {{400, 581}, &horizontal, TClickTarget::Design},
        {{10, 300}, &horizontal, TClickTarget::ToolWindow},
        {{23, 300}, &horizontal, TClickTarget::ToolWindow},
        {{24, 300}, &horizontal, TClickTarget::Design},
        {{790, 300}, &vertical, TClickTarget::Palette},
        {{782, 300}, &vertical, TClickTarget::Palette},
        {{781, 300}, &vertical, TClickTarget::Design},
        {{790, 300}, &horizontal, TClickTarget::Design},
        {{400, 590}, &vertical, TClickTarget::Design},
        {{10, 590}, &hidden, TClickTarget::ToolWindow},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ClickTargetAt(c.P, *c.Place), c.Target) << c.P.X << "," << c.P.Y;
}

TEST(KeyboardButtons, StepsOfTheMovementKeys) {
    struct TCase {
        int32_t Key;
        TPoint Step;
    };
    const TCase cases[] = {
        {VK_LEFT, {-1, 0}},  {VK_RIGHT, {1, 0}},  {VK_UP, {0, -1}},  {VK_DOWN, {0, 1}},
        {VK_HOME, {-1, -1}}, {VK_PRIOR, {1, -1}}, {VK_END, {-1, 1}}, {VK_NEXT, {1, 1}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PointerStep(c.Key), c.Step) << c.Key;
    EXPECT_FALSE(PointerStep(VK_SPACE).has_value());
    EXPECT_FALSE(PointerStep('A').has_value());
}

TEST_F(DesignWindowKeys, MovementKeysMoveThePointerByOneCellAndUpdateTheInfoWindow) {
    W().SetCursorPos({120, 90});
    ProcessPendingEvents();
    ASSERT_EQ(W().CursorPos(), (TPoint{120, 90}));
    W().KeyDown(VK_RIGHT, 0);
    EXPECT_EQ(W().CursorPos(), (TPoint{126, 90}));
    W().KeyDown(VK_HOME, 0);
    EXPECT_EQ(W().CursorPos(), (TPoint{120, 84}));
    W().ChooseMenuItem(cmZoomFirst + 3); // cells of 8 pixels
    W().KeyDown(VK_NEXT, 0);
    EXPECT_EQ(W().CursorPos(), (TPoint{128, 92}));
    W().KeyDown(VK_UP, 0);
    EXPECT_EQ(W().CursorPos(), (TPoint{128, 84}));
    ProcessPendingEvents(); // the move arrives as a pointer move
    // x 128 at 400%: (128 - 24) div 8 = 13; y 84: row 10, 89 from the bottom.
    EXPECT_EQ(W().MouseCellX, 13);
    EXPECT_EQ(W().MouseCellY, 89);
    EXPECT_TRUE(W().Log.empty()); // no button was pressed
}

TEST_F(DesignWindowKeys, InsertAndDeletePressTheButtonsAtThePointer) {
    W().SetCursorPos({200, 100});
    ProcessPendingEvents();
    W().KeyDown(VK_INSERT, 0);
    W().KeyDown(VK_DELETE, 0);
    EXPECT_EQ(W().Log, (std::vector<std::string>{"LDown 200,100", "RDown 200,100"}));
}

TEST_F(DesignWindowKeys, InsertAndDeleteDuringAPressEndOrSwapIt) {
    W().SetCursorPos({60, 30});
    ProcessPendingEvents();
    V().MouseBusy = true;
    V().LeftDown = true;
    W().KeyDown(VK_INSERT, 0); // ends the left press
    W().KeyDown(VK_DELETE, 0); // the left press again: ended, a right one starts
    V().LeftDown = false;
    V().RightDown = true;
    W().KeyDown(VK_INSERT, 0); // right press ended, left started
    W().KeyDown(VK_DELETE, 0); // ends the right press
    EXPECT_EQ(W().Log, (std::vector<std::string>{"LUp 60,30", "LUp 60,30", "RDown 60,30",
                                                 "RUp 60,30", "LDown 60,30", "RUp 60,30"}));
}

TEST_F(DesignWindowKeys, OtherKeysDoNothing) {
    W().SetCursorPos({60, 30});
    ProcessPendingEvents();
    W().KeyDown(VK_SPACE, 0);
    W().KeyDown('A', 0);
    W().KeyDown(VK_F1, 0);
    EXPECT_EQ(W().CursorPos(), (TPoint{60, 30}));
    EXPECT_TRUE(W().Log.empty());
}

} // namespace
} // namespace lw::test
