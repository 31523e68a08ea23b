#include "ui/byte_limit_validator.h"

#include "platform/qt/qt_text.h"

namespace pomaret {

QValidator::State ByteLimitValidator::validate(QString& input, int&) const {
  return static_cast<int>(ToCp932(input).size()) <= maxBytes_ ? Acceptable : Invalid;
}

}  // namespace pomaret
