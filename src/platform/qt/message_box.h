// ShowMessage in the window program: a modal box with one OK button. Every box of the program goes
// through here, so that tests can answer them without a dialog on the screen.
#pragma once

#include <QString>
#include <functional>

#include "platform/message_sink.h"

class QWidget;

namespace pomaret {

// Shows `text` (UTF-8 already converted) modally and returns once it is dismissed.
void ShowMessageBox(const QString& text, QWidget* parent = nullptr);

// When set, message boxes are handed to the hook instead of being shown.
using MessageBoxHook = std::function<void(const QString&)>;
void SetMessageBoxHook(MessageBoxHook hook);

// A MessageSink for code-page-932 texts that shows each as a message box.
class MessageBoxSink final : public MessageSink {
 public:
  explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
  void ShowMessage(const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace pomaret
