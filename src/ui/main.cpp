// Program start: the application, the main window, the event loop.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

#include "dnd/qt/ole_runtime.h"
#include "ui/desktop_settings.h"
#include "ui/main_window.h"
#include "ui/qt_translation.h"
#include "ui/ui_texts.h"

namespace {

// Runs `work` once, right after the result grid's first paint has gone to the screen, so that
// what the first sight of the window does not need stays off its way; with `latest`, after that
// time at the latest, for a window that is not painted (started minimised).
class AfterFirstPaint final : public QObject {
 public:
  AfterFirstPaint(QWidget* painted, std::function<void()> work,
                  std::optional<std::chrono::milliseconds> latest)
      : QObject(painted), work_(std::move(work)) {
    painted->installEventFilter(this);
    if (latest) QTimer::singleShot(*latest, this, &AfterFirstPaint::Run);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, &AfterFirstPaint::Run);
    }
    return false;
  }

 private:
  void Run() {
    if (work_) std::exchange(work_, nullptr)();
  }
  std::function<void()> work_;
};

// The window icon. Reading the images loads Qt's image format plugins, which took about a tenth
// of the start under a loaded display: so it is set after the first paint.
void SetWindowIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/pomaret-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
}

// The mark of the start-up benchmark: with POMARET_REPORT_FIRST_PAINT set, the program prints the
// monotonic clock once the result grid has been painted for the first time, and quits.
void ReportFirstPaint() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "first listing painted %lld\n",
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(platform && *platform)) {
    std::fprintf(stderr,
                 "pomaret: no display found. Pomaret is a desktop program: start it from a desktop "
                 "session, or without one under a virtual display, e.g.  xvfb-run -a pomaret\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(pomaret::ui_text::kAppName);
  // No display name: Qt would append it to every window's title, and the titles stand alone.
  QApplication::setOrganizationName("Orvelle");
  pomaret::InstallQtTranslation(app);
  QFont::insertSubstitution(pomaret::ui_text::kJapaneseUiFont,
                            pomaret::ui_text::kJapaneseUiFontHere);

  // Drag and drop live from before the window until after it; the clipboard is flushed before
  // the last uninitialisation.
  pomaret::OleInitialize(nullptr);
  int result = 0;
  {
    pomaret::SettingsRegistryFactory settings;
    pomaret::TForm_devav_az window(settings);
    const bool report = std::getenv("POMARET_REPORT_FIRST_PAINT") != nullptr;
    auto rest = [report] {
      if (report) return ReportFirstPaint();
      SetWindowIcon();
    };
    using std::chrono::milliseconds;
    if (auto* grid = window.findChild<QAbstractScrollArea*>("YubinGrid")) {
      new AfterFirstPaint(grid->viewport(), rest,
                          report ? std::nullopt : std::optional<milliseconds>(1000));
    } else {
      rest();
    }
    window.show();
    result = app.exec();
  }
  pomaret::OleFlushClipboard();
  pomaret::OleUninitialize();
  return result;
}
