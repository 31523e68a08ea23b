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

// Asks `text` modally with two buttons, `accept` the default (so Enter answers it) and `reject`
// taken by Escape; true when `accept` was chosen.
bool AskQuestionBox(const QString& text, const QString& accept, const QString& reject,
                    QWidget* parent = nullptr);

// When set, questions are handed to the hook, whose answer is taken, instead of being shown.
using QuestionBoxHook = std::function<bool(const QString&)>;
void SetQuestionBoxHook(QuestionBoxHook hook);

// A MessageSink for code-page-932 texts that shows each as a message box.
class MessageBoxSink final : public MessageSink {
 public:
  explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
  void ShowMessage(const std::string& text) override;
  // While muted, texts are dropped: for failures the user has already been told of another way.
  void SetMuted(bool muted) { muted_ = muted; }

 private:
  QWidget* parent_;
  bool muted_ = false;
};

}  // namespace pomaret
