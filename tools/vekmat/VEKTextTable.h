// A plain-text table for the inspector's reports: a header line and one line
// per row, each column as wide as its widest cell plus two blanks. Cells are
// shown escaped, so that no value can break the layout or reach the terminal
// as a control sequence: control characters are written as \n, \r, \t or
// \xNN (C1 controls as \u00NN), and bytes that are not UTF-8 as \xNN. Widths
// are display widths (VEKUtf8::DisplayWidth): a wide CJK character takes two
// columns, a combining mark none, so that translated names keep the columns
// aligned. The last column is not padded, so that a long
// value there cannot widen the others.
//
// Threading: a table belongs to one thread.
#ifndef TOOLS_VEKMAT_VEKTEXTTABLE_H
#define TOOLS_VEKMAT_VEKTEXTTABLE_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

/// Rows of text cells, written aligned in columns.
class VEKTextTable {
 public:
  /// A table with the column headings iHeader and no rows yet.
  explicit VEKTextTable(std::vector<std::string> iHeader);

  /// Adds a row; it must have one cell per heading.
  void AddRow(std::vector<std::string> iCells);

  /// Writes the heading line and the rows, each ending with a newline.
  void Write(std::ostream& oOut) const;

  /// iText as the table shows it (see the file comment).
  static std::string Escape(const std::string& iText);

 private:
  std::vector<std::vector<std::string>> _lines;  // escaped; the heading first
};

#endif  // TOOLS_VEKMAT_VEKTEXTTABLE_H
