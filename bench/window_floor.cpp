// The floor under the window's start: a bare Qt program that shows a table of the first listing's
// size in the window's font and reports its first paint the way pomaret does. What pomaret takes
// beyond this is its own; the rest is Qt, fontconfig and the display.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

class FirstPaintReport final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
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
  QApplication app(argc, argv);
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(13);
  app.setFont(font);
  QTableWidget table(48, 5);
  for (int r = 0; r < 48; ++r) table.setItem(r, 1, new QTableWidgetItem(QStringLiteral("北海道")));
  table.resize(734, 660);
  table.viewport()->installEventFilter(new FirstPaintReport(&table));
  table.show();
  return app.exec();
}
