/*
 * Keeps the cells in one row-major vector indexed row * colCount_ + col, with widths and heights
 * in parallel vectors; each count change rebuilds or trims them so their sizes match the counts.
 */
#include "platform/string_grid.h"

#include <algorithm>
#include <utility>

namespace pomaret {

namespace {
const std::string kEmpty;
}

// `cells_` is sized from colCount_ and rowCount_, which are declared earlier and so already hold 5
// each: 25 empty cells.
TStringGrid::TStringGrid(const TextMeasure& measure)
    : Canvas(measure),
      cells_(static_cast<std::size_t>(colCount_ * rowCount_)),
      colWidths_(static_cast<std::size_t>(colCount_), kDefaultColWidth),
      rowHeights_(static_cast<std::size_t>(rowCount_), kDefaultRowHeight) {}

void TStringGrid::SetColCount(int n) {
  n = std::max(n, 1);
  if (n == colCount_) return;
  // A new column count changes every row's stride, so cells move into a fresh vector: from 5 to 3
  // columns, cell (2,1) goes from index 7 to 5.
  std::vector<std::string> cells(static_cast<std::size_t>(n) * rowCount_);
  const int keep = std::min(n, colCount_);
  for (int r = 0; r < rowCount_; ++r) {
    for (int c = 0; c < keep; ++c) {
      cells[static_cast<std::size_t>(r) * n + c] =
          std::move(cells_[static_cast<std::size_t>(r) * colCount_ + c]);
    }
  }
  cells_ = std::move(cells);
  colWidths_.resize(static_cast<std::size_t>(n), kDefaultColWidth);
  colCount_ = n;
}

void TStringGrid::SetRowCount(int n) {
  n = std::max(n, 1);
  // Rows cut off come back empty, at the default height, when the grid grows again.
  const auto rows = static_cast<std::size_t>(n);
  // Shrinking trims the tail, which in row-major order is exactly the dropped rows.
  if (rows < rowHeights_.size()) {
    cells_.resize(rows * colCount_);
    rowHeights_.resize(rows);
  }
  // A result grows one row at a time, which the appends do with less than the general resize.
  while (rowHeights_.size() < rows) {
    for (int c = 0; c < colCount_; ++c) cells_.emplace_back();
    rowHeights_.push_back(kDefaultRowHeight);
  }
  rowCount_ = n;
}

const std::string& TStringGrid::Cells(int col, int row) const {
  // An outside read returns one shared empty string.
  if (!Inside(col, row)) return kEmpty;
  return cells_[static_cast<std::size_t>(row) * colCount_ + col];
}

void TStringGrid::SetCell(int col, int row, std::string text) {
  if (Inside(col, row)) cells_[static_cast<std::size_t>(row) * colCount_ + col] = std::move(text);
}

std::string TStringGrid::TakeCell(int col, int row) {
  if (!Inside(col, row)) return {};
  return std::exchange(cells_[static_cast<std::size_t>(row) * colCount_ + col], std::string());
}

void TStringGrid::ReserveRows(int n) {
  if (n <= 0) return;
  cells_.reserve(static_cast<std::size_t>(n) * colCount_);
  rowHeights_.reserve(static_cast<std::size_t>(n));
}

}  // namespace pomaret
