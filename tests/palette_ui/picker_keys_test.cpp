// Home and End in the DMC and Anchor lists go to the first and last row, and
// the entry takes that row's colour as a click on it would.
#include <gtest/gtest.h>

#include "palette/ui/chart_pickers.h"
#include "palette/ui/colour_change_window.h"
#include "palette_ui/palette_ui_fixture.h"
#include "resources/dialogs_palette.h"

namespace lw::test {
namespace {

using PickerKeys = PaletteUiTest;

TEST_F(PickerKeys, HomeAndEndGoToTheFirstAndLastRow) {
    struct TCase {
        const char* Dialog;
        int32_t Button;
        std::span<const TThreadColour> Chart;
    };
    for (const TCase& c :
         {TCase{"DMC", idDmcButton, DmcChart()}, TCase{"ANC", idAnchorButton, AnchorChart()}}) {
        Click(1 + 8);
        ScopedModalScript modals;
        modals.Dialog(c.Dialog, IDCANCEL, [&](TDialog& d) {
            const int32_t last = d.ListCount(idPickerList) - 1;
            ASSERT_GT(last, 0);
            d.SetFocus(idPickerList);
            d.PressKey(idPickerList, VK_END);
            EXPECT_EQ(d.ListSelection(idPickerList), last) << c.Dialog;
            EXPECT_EQ(palette_.ColourOf(8), c.Chart[last].Rgb()) << c.Dialog;
            d.PressKey(idPickerList, VK_HOME);
            EXPECT_EQ(d.ListSelection(idPickerList), 0) << c.Dialog;
            EXPECT_EQ(palette_.ColourOf(8), c.Chart[0].Rgb()) << c.Dialog;
            d.PressKey(idPickerList, VK_DOWN);
            EXPECT_EQ(d.ListSelection(idPickerList), 1) << c.Dialog;
        });
        Ccw().Click(c.Button);
    }
}

} // namespace
} // namespace lw::test
