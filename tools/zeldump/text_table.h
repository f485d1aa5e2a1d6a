// The listing's tables. Each column is as wide as its widest cell or its
// heading, whichever is wider, so the columns line up whatever the file
// holds; numbers are right-aligned, texts left-aligned, and two spaces
// separate the columns. A line ends with its last character: the padding of
// a left-aligned last column and an empty last cell leave no blanks behind.
#pragma once

#include <string>
#include <vector>

namespace zeldump {

enum class Alignment { Left, Right };

struct TableColumn {
    std::string heading;
    Alignment alignment;
};

class TextTable {
public:
    explicit TextTable(std::vector<TableColumn> columns);

    // One cell for each column.
    void AddRow(std::vector<std::string> cells);

    // The heading line (when asked for) and the rows, each ending in a
    // newline. The headings set a minimum width even when not shown.
    std::string Render(bool withHeadings) const;

private:
    std::vector<std::size_t> ColumnWidths() const;
    std::string RenderLine(const std::vector<std::string> &cells,
                           const std::vector<std::size_t> &widths) const;

    std::vector<TableColumn> columns_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace zeldump
