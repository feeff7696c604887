#pragma once
// TCommandTable: the design window's commands as rows. A row is a range of
// command numbers (First..Last, inclusive) and the function that runs them.
// Each subsystem defines its rows beside the code they run and adds them with
// its Add...Commands function: the window adds lw_view's own when it is made,
// and a library above lw_view (tools, printing, autosave) adds its rows in its
// Install... function, so the window never names it. TDesignWindow::Command
// runs the row that holds the number; a number without a row does nothing.
//
// A plain table the window owns, rather than rows collected at static
// initialisation: rows in a static library that nothing else references would
// be dropped by the linker, and the order of Install... calls is visible.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace lw {

class TDesignWindow;

struct TCommandRow {
    int32_t First = 0;
    int32_t Last = 0;
    std::function<void(TDesignWindow& window, int32_t command)> Run;
};

class TCommandTable {
public:
    // Adds rows. A number that another row already holds is a programming
    // error: std::logic_error, so that two owners of one command show at once.
    void Add(std::initializer_list<TCommandRow> rows);
    void Add(TCommandRow row);
    // The row holding `command`, or null.
    const TCommandRow* Find(int32_t command) const;
    const std::vector<TCommandRow>& Rows() const { return rows_; }

private:
    std::vector<TCommandRow> rows_;
};

// A row for one command whose function takes only the window.
template <class F> TCommandRow CommandRow(int32_t command, F run) {
    return {command, command, [run](TDesignWindow& window, int32_t) { run(window); }};
}

} // namespace lw
