// TClipboard: the desktop clipboard as the program sees it, text in code page 932. The desktop
// holds Unicode text; the conversion happens here in both directions.
#pragma once

#include <string>
#include <string_view>

namespace pomaret {

class TClipboard {
 public:
  // Empties the clipboard.
  void Clear();
  // Puts `cp932` on the clipboard as its only content.
  void SetAsText(std::string_view cp932);
  // True while the clipboard offers text in any form the desktop converts to plain text.
  bool HasText() const;
  // The clipboard's text up to its first NUL, as a C text would end there; empty when it holds
  // none. A character that code page 932 lacks becomes '?'.
  std::string AsText() const;
};

}  // namespace pomaret
