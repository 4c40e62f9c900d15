/*
 * Escapes cells as they are added and lays them out only in Write, which first finds each column's
 * widest cell and then prints. Stored cells thus hold no line breaks or control characters that
 * would upset the widths. The constructor passes the heading through AddRow, so _lines has the
 * front line that Write takes its column count from.
 */
#include "VEKTextTable.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "VEKUtf8.h"

namespace {

std::string Hex(const char* iFormat, unsigned char iByte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, iFormat, iByte);
  return escape;
}

}  // namespace

VEKTextTable::VEKTextTable(std::vector<std::string> iHeader) { AddRow(std::move(iHeader)); }

void VEKTextTable::AddRow(std::vector<std::string> iCells) {
  for (std::string& cell : iCells) cell = Escape(cell);
  _lines.push_back(std::move(iCells));
}

void VEKTextTable::Write(std::ostream& oOut) const {
  std::vector<std::size_t> widths(_lines.front().size(), 0);
  for (const std::vector<std::string>& line : _lines)
    for (std::size_t column = 0; column < line.size(); ++column)
      widths[column] = std::max(widths[column], VEKUtf8::DisplayWidth(line[column]));
  for (const std::vector<std::string>& line : _lines) {
    for (std::size_t column = 0; column + 1 < line.size(); ++column) {
      // The difference cannot go below zero, since widths holds the maximum over these same cells.
      // A cell of width 3 in a column of width 5 gets 4 blanks.
      oOut << line[column]
           << std::string(widths[column] - VEKUtf8::DisplayWidth(line[column]) + 2, ' ');
    }
    oOut << line.back() << '\n';
  }
}

std::string VEKTextTable::Escape(const std::string& iText) {
  std::string shown;
  for (std::size_t i = 0; i < iText.size();) {
    bool wellFormed = true;
    const std::size_t length = VEKUtf8::SequenceAt(iText, i, wellFormed);
    const unsigned char c = static_cast<unsigned char>(iText[i]);
    if (!wellFormed) {
      // A broken sequence can span several bytes: E2 82 before an 'A' gives \xe2\x82, and the 'A'
      // is then read afresh.
      for (std::size_t k = 0; k < length; ++k)
        shown += Hex("\\x%02x", static_cast<unsigned char>(iText[i + k]));
    } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(iText[i + 1]) < 0xA0) {
      shown += Hex("\\u%04x", static_cast<unsigned char>(iText[i + 1]));  // C1 control
    } else if (length > 1 || (c >= 0x20 && c != 0x7F)) {
      shown.append(iText, i, length);
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      shown += Hex("\\x%02x", c);
    }
    i += length;
  }
  return shown;
}
