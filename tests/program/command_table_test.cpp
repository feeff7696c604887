// The program's command table: the design window with everything main.cpp
// installs (tools, autosave, printing) holds exactly one row for each item of
// menu 100, and no row for a number that no menu item or key chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "autosave/autosave.h"
#include "platform/application.h"
#include "print/ui/print_command.h"
#include "tools/design_tools.h"
#include "view/command_table.h"
#include "view/design_window.h"
#include "view/menu_accelerators.h"

namespace lw {
namespace {

void CollectCommands(const std::vector<TMenuItemTemplate>& items, std::multiset<int32_t>& out) {
    for (const TMenuItemTemplate& item : items) {
        if (item.Kind == TMenuItemTemplate::TKind::Item) out.insert(item.Command);
        CollectCommands(item.Items, out);
    }
}

// The window as main.cpp makes it, its recovery files in a folder of its own.
class ProgramCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        folder_ = std::filesystem::temp_directory_path() /
                  ("lindwell-command-table-" + std::to_string(::getpid()));
        window_ = MakeDesignWindow();
        InstallAutosave(*window_, folder_.string());
        InstallPrinting(*window_);
        CollectCommands(window_->Attr.Menu->Popups, items_);
    }
    void TearDown() override {
        window_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<TDesignWindow> window_;
    std::multiset<int32_t> items_; // the commands of menu 100's items
};

TEST_F(ProgramCommands, EveryMenuItemHasExactlyOneRow) {
    ASSERT_FALSE(items_.empty());
    for (const int32_t command : items_) {
        EXPECT_EQ(items_.count(command), 1u) << "menu item " << command << " appears twice";
        int rows = 0;
        for (const TCommandRow& row : window_->Commands().Rows())
            rows += command >= row.First && command <= row.Last;
        EXPECT_EQ(rows, 1) << "menu item " << command;
    }
}

TEST_F(ProgramCommands, EveryRowHasAMenuItemOrAKey) {
    std::multiset<int32_t> chosen = items_;
    for (const TCommandKeys& keys : MenuAcceleratorTable())
        chosen.insert(keys.Command);
    for (const TCommandRow& row : window_->Commands().Rows())
        for (int32_t command = row.First; command <= row.Last; ++command)
            EXPECT_TRUE(chosen.contains(command)) << "row command " << command;
}

TEST(CommandTable, ASecondRowForACommandIsRefused) {
    TCommandTable table;
    int ran = 0;
    table.Add({200, 205, [&](TDesignWindow&, int32_t) { ++ran; }});
    EXPECT_THROW(table.Add({205, 206, [](TDesignWindow&, int32_t) {}}), std::logic_error);
    EXPECT_THROW(table.Add({301, 300, [](TDesignWindow&, int32_t) {}}), std::logic_error);
    EXPECT_EQ(table.Rows().size(), 1u);
    ASSERT_NE(table.Find(205), nullptr);
    EXPECT_EQ(table.Find(205)->First, 200);
    EXPECT_EQ(table.Find(206), nullptr);
    EXPECT_EQ(table.Find(199), nullptr);
}

} // namespace
} // namespace lw
