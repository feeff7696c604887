#include "view/command_table.h"

#include <stdexcept>
#include <string>

namespace lw {

void TCommandTable::Add(std::initializer_list<TCommandRow> rows) {
    for (const TCommandRow& row : rows)
        Add(row);
}

void TCommandTable::Add(TCommandRow row) {
    if (row.First > row.Last || !row.Run)
        throw std::logic_error("command row " + std::to_string(row.First) + " is empty");
    for (const TCommandRow& other : rows_)
        if (row.First <= other.Last && other.First <= row.Last)
            throw std::logic_error("command " + std::to_string(row.First) + ".." +
                                   std::to_string(row.Last) + " has a row already");
    rows_.push_back(std::move(row));
}

const TCommandRow* TCommandTable::Find(int32_t command) const {
    for (const TCommandRow& row : rows_)
        if (command >= row.First && command <= row.Last) return &row;
    return nullptr;
}

} // namespace lw
