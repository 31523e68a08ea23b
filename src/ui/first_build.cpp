#include "ui/first_build.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

#include "builder/builder_run.h"
#include "builder/builder_texts.h"
#include "index/file_names.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "update/published_input.h"

namespace pomaret {

namespace {

constexpr int kExposeWaitMs = 2000;

}  // namespace

bool NoIndexFileIn(FileSystem& fs, const std::string& dir) {
  for (const char* name : files::kIndexSet) {
    if (fs.Exists(JoinPath(dir, name))) return false;
  }
  return true;
}

FirstBuildProgress::FirstBuildProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("FirstBuildProgress");
  setWindowTitle(QStringLiteral("索引ファイル作成"));
  label_ = new QLabel(FromCp932(builder_text::kStart), this);
  // A phase names the archive it reads, with its whole path.
  label_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  setMinimumWidth(420);
}

void FirstBuildProgress::SetStatusText(const std::string& text) {
  label_->setText(FromCp932(text));
  // The build holds the event loop until it ends: the window system's exposures (a window
  // manager's frame, a window uncovered) are handled here, or the window stays blank.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
}

bool FirstBuildProgress::Build(RegistryFactory& registry, FileSystem& fs, const std::string& dir) {
  show();
  // Painting before the window system has mapped the window draws nothing; wait for it, but not
  // without end on a display that never says so.
  QElapsedTimer waited;
  waited.start();
  while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  repaint();
  const bool built = BuildFromPublishedData(fs, registry, *this, dir) == BuildOutcome::Completed;
  hide();
  if (!built) {
    // The opening and closing texts of a run are progress; what came between them is why it
    // failed.
    QStringList why;
    for (const std::string& m : messages_) {
      if (m != builder_text::kStart) why << FromCp932(m);
    }
    ShowMessageBox(why.join('\n'), parentWidget());
  }
  return built;
}

}  // namespace pomaret
