// Code page 932 engine text to and from the window's Unicode text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace pomaret {

inline QString FromCp932(std::string_view cp932) {
  return QString::fromStdString(Cp932ToUtf8(cp932));
}

// A character that code page 932 lacks becomes '?', as typed text has no other way in.
inline std::string ToCp932(const QString& text) { return Utf8ToCp932(text.toStdString()); }

}  // namespace pomaret
