#include "ui/byte_limit_validator.h"

#include "platform/qt/qt_text.h"

namespace pomaret {

QValidator::State ByteLimitValidator::validate(QString& input, int&) const {
  const std::string bytes = ToCp932(input);
  const std::size_t size = reading_ ? reading_(bytes).size() : bytes.size();
  return static_cast<int>(size) <= maxBytes_ ? Acceptable : Invalid;
}

}  // namespace pomaret
