#include "ui/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <utility>

#include "platform/qt/qt_text.h"

namespace pomaret {

int YubinGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.RowCount();
}

int YubinGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColCount();
}

QVariant YubinGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const bool fixed = index.row() < grid_.FixedRows || index.column() < grid_.FixedCols;
  switch (role) {
    case Qt::DisplayRole:
      return FromCp932(grid_.Cells(index.column(), index.row()));
    case Qt::BackgroundRole:
      if (fixed) return QPalette().button();
      return {};
    case Qt::TextAlignmentRole:
      return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

Qt::ItemFlags YubinGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed cells can be neither current nor selected: a click there leaves the current cell where
  // it is, and the arrow keys step over them. Data cells are never edited.
  if (index.row() < grid_.FixedRows || index.column() < grid_.FixedCols) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void YubinGridModel::Reload() {
  beginResetModel();
  endResetModel();
}

namespace {

// Draws a cell as a string grid does: the text 2 pixels in from the left, never elided, so that
// the column widths the grid computed from its text fit the text on the screen too.
class GridCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (selected) {
      painter->fillRect(option.rect, option.palette.highlight());
    } else if (background.isValid()) {
      painter->fillRect(option.rect, background.value<QBrush>());
    }
    painter->save();
    // Fixed cells count as disabled for the view, but their text is drawn as any other.
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : option.palette.color(QPalette::Active, QPalette::Text));
    painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

}  // namespace

YubinGridView::YubinGridView(TYubinGrid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new YubinGridModel(grid, this)) {
  setModel(model_);
  setItemDelegate(new GridCellDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setMinimumSectionSize(1);
  setShowGrid(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void YubinGridView::Reload() {
  const QModelIndex before = currentIndex();
  model_->Reload();
  for (int c = 0; c < grid_.ColCount(); ++c) setColumnWidth(c, grid_.ColWidths(c));
  for (int r = 0; r < grid_.RowCount(); ++r) setRowHeight(r, grid_.RowHeights(r));
  // A refresh starts the grid over with two rows, which puts the current row on the first data
  // row; only the column stays.
  const int row = grid_.FixedRows;
  const int col = std::clamp(before.isValid() ? before.column() : 0, 0, grid_.ColCount() - 1);
  setCurrentIndex(model_->index(row, col));
}

int YubinGridView::CurrentRow() const {
  return currentIndex().isValid() ? currentIndex().row() : grid_.FixedRows;
}
int YubinGridView::CurrentCol() const {
  return currentIndex().isValid() ? currentIndex().column() : 0;
}

void YubinGridView::keyPressEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) pressedKey_ = event->key();
  // A string grid without editing only moves its current cell: no type-ahead, no copying of a
  // cell. Enter chooses on its release.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      QTableView::keyPressEvent(event);
      break;
    default:
      event->accept();
  }
}

void YubinGridView::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

void YubinGridView::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  // X11 sends a release with every auto-repeat of a held key; only letting go is a key-up.
  if (event->isAutoRepeat()) return;
  // A key pressed elsewhere is not let go here: the Enter that searched in a field, whose search
  // put the focus on the grid, must not choose a row as well.
  if (std::exchange(pressedKey_, 0) != event->key()) return;
  emit keyReleased(event->key(), event->modifiers());
}

void YubinGridView::mousePressEvent(QMouseEvent* event) {
  // Only the left button moves the current cell; the others leave the choice where it was.
  if (event->button() != Qt::LeftButton) return event->accept();
  QTableView::mousePressEvent(event);
}

void YubinGridView::mouseReleaseEvent(QMouseEvent* event) {
  const bool second = std::exchange(secondClick_, false);
  QTableView::mouseReleaseEvent(event);
  if (!second) emit mouseReleased(event->button(), event->position().toPoint());
}

void YubinGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->accept();
  secondClick_ = true;
  QTableView::mouseDoubleClickEvent(event);
}

}  // namespace pomaret
