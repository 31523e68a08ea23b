// Text extents for the grid canvas: the window measures with the font's metrics, everything else
// with a fixed-width stand-in. Texts are code page 932.
#pragma once

#include <string_view>

namespace pomaret {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width and height in pixels of `text` drawn at `fontSize` points.
  virtual int TextWidth(std::string_view text, int fontSize) const = 0;
  virtual int TextHeight(std::string_view text, int fontSize) const = 0;
};

// Every byte half an em wide, every text one em high, at 96 pixels per inch: a double-byte
// character is as wide as it is high, as in a Japanese monospaced font.
class FixedWidthMeasure final : public TextMeasure {
 public:
  int TextWidth(std::string_view text, int fontSize) const override {
    return static_cast<int>(text.size()) * ((Em(fontSize) + 1) / 2);
  }
  int TextHeight(std::string_view, int fontSize) const override { return Em(fontSize); }

 private:
  static int Em(int fontSize) { return (fontSize * 96 + 36) / 72; }
};

}  // namespace pomaret
