// TStringGrid as a plain model: a table of code-page-932 cells with the grid's counts, column
// widths, row heights and a canvas that measures text. The window draws it; the engine fills it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_measure.h"

namespace pomaret {

struct TFont {
  int Size = 8;
};

class TCanvas {
 public:
  explicit TCanvas(const TextMeasure& measure) : measure_(&measure) {}
  TFont Font;
  int TextWidth(std::string_view text) const { return measure_->TextWidth(text, Font.Size); }
  int TextHeight(std::string_view text) const { return measure_->TextHeight(text, Font.Size); }

 private:
  const TextMeasure* measure_;
};

class TStringGrid {
 public:
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  explicit TStringGrid(const TextMeasure& measure);
  virtual ~TStringGrid() = default;

  TFont Font;
  TCanvas Canvas;

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // Growing adds empty cells at default sizes; shrinking drops the cells, widths and heights cut
  // off. A count below 1 is taken as 1.
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedCols = 1;
  int FixedRows = 1;

  // Cells outside the grid read as empty and ignore writes.
  const std::string& Cells(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  // The cell's text, moved out and the cell left empty: for rearranging rows without copying.
  std::string TakeCell(int col, int row);
  // Copies `text` into the cell, in the storage the cell already has where it is large enough.
  // Written for every cell of every result row, so defined here where the engine's calls inline.
  void AssignCell(int col, int row, std::string_view text) {
    if (!Inside(col, row)) return;
    cells_[static_cast<std::size_t>(row) * colCount_ + col].assign(text);
  }
  // Room for `n` rows, so that a grid filled row by row does not move its cells each time it
  // outgrows its storage.
  void ReserveRows(int n);

  // Asked and set for every result row: defined here, like AssignCell.
  int ColWidths(int col) const {
    return col >= 0 && col < colCount_ ? colWidths_[static_cast<std::size_t>(col)] : 0;
  }
  void SetColWidth(int col, int width) {
    if (col >= 0 && col < colCount_) colWidths_[static_cast<std::size_t>(col)] = width;
  }
  int RowHeights(int row) const {
    return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<std::size_t>(row)] : 0;
  }
  void SetRowHeight(int row, int height) {
    if (row >= 0 && row < rowCount_) rowHeights_[static_cast<std::size_t>(row)] = height;
  }

 private:
  bool Inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < colCount_ && row < rowCount_;
  }

  int colCount_ = 5;
  int rowCount_ = 5;
  std::vector<std::string> cells_;  // row-major
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
};

}  // namespace pomaret
