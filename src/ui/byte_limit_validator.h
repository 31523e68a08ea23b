// Limits a field to a number of bytes as code page 932 counts them, so that a full-width character
// takes two of the field's bytes.
#pragma once

#include <QValidator>
#include <string>
#include <string_view>

namespace pomaret {

class ByteLimitValidator final : public QValidator {
 public:
  using Reading = std::string (*)(std::string_view);
  // With `reading`, the limit applies to the text as it will be read rather than as typed.
  ByteLimitValidator(int maxBytes, QObject* parent, Reading reading = nullptr)
      : QValidator(parent), maxBytes_(maxBytes), reading_(reading) {}
  State validate(QString& input, int& pos) const override;

 private:
  int maxBytes_;
  Reading reading_;
};

}  // namespace pomaret
