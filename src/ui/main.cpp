// Program start: the application, the main window, the event loop.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/qt/ole_runtime.h"
#include "platform/qt/settings_registry.h"
#include "ui/main_window.h"
#include "ui/ui_texts.h"

namespace {

// The mark of the start-up benchmark: with POMARET_REPORT_FIRST_PAINT set, the program prints the
// monotonic clock once the result grid has been painted for the first time, and quits.
class FirstPaintReport final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // After the paint event, once the painted region has gone to the screen.
      QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first listing painted %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }
};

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
  QApplication::setApplicationDisplayName(pomaret::ui_text::kAppName);
  QApplication::setOrganizationName("Orvelle");
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/pomaret-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  QFont::insertSubstitution(pomaret::ui_text::kJapaneseUiFont,
                            pomaret::ui_text::kJapaneseUiFontHere);

  // Drag and drop live from before the window until after it; the clipboard is flushed before
  // the last uninitialisation.
  pomaret::OleInitialize(nullptr);
  int result = 0;
  {
    pomaret::SettingsRegistryFactory settings;
    pomaret::TForm_devav_az window(settings);
    if (std::getenv("POMARET_REPORT_FIRST_PAINT")) {
      if (auto* grid = window.findChild<QAbstractScrollArea*>("YubinGrid"))
        grid->viewport()->installEventFilter(new FirstPaintReport(&window));
    }
    window.show();
    result = app.exec();
  }
  pomaret::OleFlushClipboard();
  pomaret::OleUninitialize();
  return result;
}
