/*
 * Measures code-page-932 text by converting it to Unicode and asking the stored font's metrics at
 * the requested point size.
 */
#include "platform/qt/qt_text_measure.h"

#include <QFontMetrics>

#include "platform/qt/qt_text.h"

namespace pomaret {

QFont QtTextMeasure::Sized(int fontSize) const {
  QFont f = font_;
  if (fontSize > 0) f.setPointSize(fontSize);
  return f;
}

int QtTextMeasure::TextWidth(std::string_view text, int fontSize) const {
  return QFontMetrics(Sized(fontSize)).horizontalAdvance(FromCp932(text));
}

// The font's line height, the same for any text.
int QtTextMeasure::TextHeight(std::string_view, int fontSize) const {
  return QFontMetrics(Sized(fontSize)).height();
}

}  // namespace pomaret
