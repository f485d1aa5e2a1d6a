/*
 * Collects rows of text cells and lays them out as aligned lines. Rows are stored unformatted,
 * because a column's width is known only once the last row is in; rendering first measures
 * headings and rows, then pads each line to those widths. Widths count bytes, not displayed
 * characters.
 */
#include "text_table.h"

#include <algorithm>
#include <utility>

namespace zeldump {

TextTable::TextTable(std::vector<TableColumn> columns) : columns_(std::move(columns)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
    // Missing cells become empty and surplus ones are dropped, so a row can index widths and
    // columns_ without a bounds check.
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

std::vector<std::size_t> TextTable::ColumnWidths() const {
    std::vector<std::size_t> widths;
    for (const TableColumn &column : columns_) {
        widths.push_back(column.heading.size());
    }
    for (const auto &row : rows_) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    return widths;
}

std::string TextTable::RenderLine(const std::vector<std::string> &cells,
                                  const std::vector<std::size_t> &widths) const {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            line += "  ";
        }
        const std::string padding(widths[i] - cells[i].size(), ' ');
        line += columns_[i].alignment == Alignment::Right ? padding + cells[i] : cells[i] + padding;
    }
    // On a line of blanks alone the search gives npos, and npos + 1 wraps to 0, which erases the
    // whole line.
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
}

std::string TextTable::Render(bool withHeadings) const {
    const std::vector<std::size_t> widths = ColumnWidths();
    std::string text;
    if (withHeadings) {
        std::vector<std::string> headings;
        for (const TableColumn &column : columns_) {
            headings.push_back(column.heading);
        }
        text += RenderLine(headings, widths);
    }
    for (const auto &row : rows_) {
        text += RenderLine(row, widths);
    }
    return text;
}

} // namespace zeldump
