// The lookup grid on the screen: a table model over TYubinGrid's cells and a view that takes the
// grid's own column widths and row heights. Row 0 is the grid's header row, drawn as fixed.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include "lookup/yubin_grid.h"

namespace pomaret {

class YubinGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  YubinGridModel(const TYubinGrid& grid, QObject* parent)
      : QAbstractTableModel(parent), grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Call after the grid has changed.
  void Reload();

 private:
  const TYubinGrid& grid_;
};

class YubinGridView final : public QTableView {
  Q_OBJECT
 public:
  YubinGridView(TYubinGrid& grid, QWidget* parent);

  TYubinGrid& grid() { return grid_; }
  // Shows the grid as its last refresh left it: cells, widths, heights. The current cell goes to
  // the first data row and keeps its column.
  void Reload();
  // The grid's current cell (column, row), as the row choice reads it.
  int CurrentRow() const;
  int CurrentCol() const;

 signals:
  void keyReleased(int key, Qt::KeyboardModifiers modifiers);
  void mouseReleased(Qt::MouseButton button, QPoint pos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Set by the second press of a double-click: its release is no choice of its own, or the row
  // under the pointer in the list the first click opened would be chosen too.
  bool secondClick_ = false;
  // The key whose press the grid saw last; only its release is a key-up here.
  int pressedKey_ = 0;
  TYubinGrid& grid_;
  YubinGridModel* model_;
};

}  // namespace pomaret
