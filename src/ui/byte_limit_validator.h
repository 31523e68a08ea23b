// Limits a field to a number of bytes as code page 932 counts them, so that a full-width character
// takes two of the field's bytes.
#pragma once

#include <QValidator>

namespace pomaret {

class ByteLimitValidator final : public QValidator {
 public:
  ByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  State validate(QString& input, int& pos) const override;

 private:
  int maxBytes_;
};

}  // namespace pomaret
