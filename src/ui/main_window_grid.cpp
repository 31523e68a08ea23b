// The lookup grid inside the window: its creation, placement and refresh.
#include <QLineEdit>
#include <QMenuBar>

#include "lookup/lookup_query.h"
#include "lookup/lookup_session.h"
#include "lookup/yubin_grid.h"
#include "platform/qt/qt_text.h"
#include "ui/grid_view.h"
#include "ui/main_window.h"

namespace pomaret {

void TForm_devav_az::Sub_CreateYubinGrid() {
  yubinGridReady_ = false;
  session_ = std::make_unique<LookupSession>(registry_, sink_, measure_);
  gridView_ = new YubinGridView(session_->Grid(), centralWidget());
  gridView_->setObjectName("YubinGrid");
  connect(gridView_, &YubinGridView::keyReleased, this, &TForm_devav_az::YubinGridKeyUp);
  connect(gridView_, &YubinGridView::mouseReleased, this,
          [this](Qt::MouseButton button, QPoint) { YubinGridMouseUp(button); });
  setTabOrder(Edit_Kobetu, gridView_);
  Sub_YubinGridLayout();
  gridView_->setFont([this] {
    QFont f = font();
    f.setPointSize(LookupSession::kGridFontSize);
    return f;
  }());
  gridView_->show();
  yubinGridReady_ = true;
}

void TForm_devav_az::DestroyYubinGrid() {
  yubinGridReady_ = false;
  delete gridView_;
  gridView_ = nullptr;
  session_.reset();  // closes the index files
}

TYubinGrid* TForm_devav_az::FYubinGrid() const { return session_ ? &session_->Grid() : nullptr; }

namespace {

// The layout's formulas take the window's outer size, frame, caption and menu bar included, as
// the original platform measures it: 11 pixels of frame across, and 51 of caption, menu bar and
// frame down. Qt's sizes leave out what the window manager draws, so the outer size is rebuilt
// from the client area with those figures, which leaves the grid 9 pixels from the right and
// bottom edges, as there. The window's stored size stays Qt's own, so it round-trips.
constexpr int kFrameAcross = 11;
constexpr int kNonClientDown = 51;

}  // namespace

void TForm_devav_az::Sub_YubinGridLayout() {
  const int top = Edit_SakuinData->y() + Edit_SakuinData->height() + 8;
  const int outerWidth = width() + kFrameAcross;
  const int outerHeight = height() - menuBar()->sizeHint().height() + kNonClientDown;
  // A very small window would give a negative size; the grid then just disappears.
  gridView_->setGeometry(5, top, std::max(0, outerWidth - 25), std::max(0, outerHeight - top - 60));
}

void TForm_devav_az::Search(const LookupQuery& query) {
  session_->Search(query);
  gridView_->Reload();
  Edit_ErrMessege->setText(FromCp932(Grid().ErrMessege()));
}

}  // namespace pomaret
