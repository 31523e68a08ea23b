// Text extents of the grid canvas from a real font's metrics.
#pragma once

#include <QFont>

#include "platform/text_measure.h"

namespace pomaret {

class QtTextMeasure final : public TextMeasure {
 public:
  // `font` gives the family; the size comes with each call.
  explicit QtTextMeasure(QFont font) : font_(std::move(font)) {}
  int TextWidth(std::string_view text, int fontSize) const override;
  int TextHeight(std::string_view text, int fontSize) const override;

 private:
  QFont Sized(int fontSize) const;
  QFont font_;
};

}  // namespace pomaret
