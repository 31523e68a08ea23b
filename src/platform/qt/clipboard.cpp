#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/qt_text.h"

namespace pomaret {

void TClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void TClipboard::SetAsText(std::string_view cp932) {
  // A fresh data object with text alone, so nothing another program put there stays beside it.
  auto* data = new QMimeData;
  data->setText(FromCp932(cp932));
  QGuiApplication::clipboard()->setMimeData(data);
}

bool TClipboard::HasText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

std::string TClipboard::AsText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return {};
  QString text = data->text();
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  return ToCp932(text);
}

}  // namespace pomaret
