/*
 * Shows modal message and question boxes unless a hook has been set, in which case the hook gets
 * the text and nothing appears on screen; MessageBoxSink routes code-page-932 texts through the
 * message path.
 */
#include "platform/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/qt_text.h"

namespace pomaret {

namespace {
// Function-local statics, so each hook exists at its first use whatever the static initialisation
// order.
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
QuestionBoxHook& QuestionHook() {
  static QuestionBoxHook hook;
  return hook;
}
}  // namespace

void SetQuestionBoxHook(QuestionBoxHook hook) { QuestionHook() = std::move(hook); }

bool AskQuestionBox(const QString& text, const QString& accept, const QString& reject,
                    QWidget* parent) {
  // A set hook alone answers; the button labels and the parent are not passed to it.
  if (QuestionHook()) return QuestionHook()(text);
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(reject, QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  // Escape counts as the reject button, so only `accept`, clicked or taken by Enter, gives true.
  return box.clickedButton() == yes;
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void ShowMessageBox(const QString& text, QWidget* parent) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent);
  box.exec();
}

void MessageBoxSink::ShowMessage(const std::string& text) {
  if (muted_) return;
  ShowMessageBox(FromCp932(text), parent_);
}

}  // namespace pomaret
