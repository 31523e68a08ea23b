// The grid's counts: rows cut off and grown back, and cells written from a view.
#include "platform/string_grid.h"

#include <gtest/gtest.h>

namespace pomaret {
namespace {

TEST(StringGrid, RowsCutOffComeBackEmptyAtTheDefaultHeight) {
  FixedWidthMeasure measure;
  TStringGrid grid(measure);
  grid.SetColCount(2);
  grid.SetRowCount(4);
  for (int row = 0; row < 4; ++row) {
    grid.AssignCell(1, row, "r" + std::to_string(row));
    grid.SetRowHeight(row, 40 + row);
  }
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Cells(1, 2), "") << "outside the grid";
  grid.SetRowCount(5);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(grid.Cells(1, row), row < 2 ? "r" + std::to_string(row) : "") << row;
    EXPECT_EQ(grid.RowHeights(row), row < 2 ? 40 + row : TStringGrid::kDefaultRowHeight) << row;
  }
  // A long text, then a short one and an empty one, in the same cell.
  grid.AssignCell(0, 4, std::string(40, 'x'));
  grid.AssignCell(0, 4, "short");
  EXPECT_EQ(grid.Cells(0, 4), "short");
  grid.AssignCell(0, 4, "");
  EXPECT_EQ(grid.Cells(0, 4), "");
  grid.AssignCell(0, 5, "outside");
  EXPECT_EQ(grid.RowCount(), 5);
}

}  // namespace
}  // namespace pomaret
