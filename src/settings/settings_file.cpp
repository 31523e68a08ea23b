/*
 * Reads and writes an INI settings file whose [General] section holds escaped text values; every
 * other section is carried along verbatim. Load splits the lines into name and raw-value entries.
 * Find unescapes a raw value with UnescapedValue, and Set escapes one with EscapedValue. Save
 * writes [General] first, then the other sections, through ReplaceFileContents. SettingsFilePath
 * chooses where the file lives, from the given folder or the environment.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/file_replace.h"

namespace pomaret {

namespace {

// Compared exactly after trimming, so "[general]" in another case counts as another section.
constexpr std::string_view kGeneral = "[General]";

// Strips spaces, tabs and carriage returns, which also removes the CR of CRLF lines read in binary
// mode. An all-blank input gives an empty view: "  a b \r" becomes "a b".
std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One, two or three bytes by size. For example, 0xE9 gives 0xC3 0xA9, and 0x41 gives the single
// byte 'A'.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | ((cp >> 12) & 0x0F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// A given configDir is used as it is. $XDG_CONFIG_HOME counts only when it starts with '/';
// otherwise a non-empty $HOME gives $HOME/.config. HOME=/home/u yields /home/u/.config plus the
// fixed file name.
std::string SettingsFilePath(const std::string& configDir) {
  std::string base = configDir;
  if (base.empty()) {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
      base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      base = std::string(home) + "/.config";
    } else {
      return {};
    }
  }
  return base + "/Orvelle/Tolvane.ini";
}

// Backslash, quote, newline, CR and tab become backslash escapes. A comma, a semicolon or an outer
// space makes the whole value quoted. For example, "a, b" is written as "\"a, b\"", and "x" stays
// x.
std::string EscapedValue(std::string_view value) {
  std::string out;
  bool quote = false;
  // A leading @ marks a value of another kind; a text that starts with one doubles it.
  if (!value.empty() && value.front() == '@') out += '@';
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case ',':
      case ';':
        quote = true;
        out += c;
        break;
      case ' ':
        // Only a space at either end forces quotes, because UnescapedValue trims outer spaces
        // unless they are quoted.
        if (i == 0 || i + 1 == value.size()) quote = true;
        out += c;
        break;
      default:
        // Other control bytes and DEL are written as \x with unpadded lowercase hex. Byte 0x01
        // followed by 'b' becomes \x1""b, so that the b is not read as a digit.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%x", static_cast<unsigned char>(c));
          out += hex;
          // A hex digit after the escape would be read as part of it; an empty quoted run
          // separates them.
          if (i + 1 < value.size() && HexDigit(value[i + 1]) >= 0) out += "\"\"";
        } else {
          out += c;
        }
    }
  }
  // The quotes wrap everything written so far, the doubled leading @ included.
  return quote ? '"' + out + '"' : out;
}

// Undoes EscapedValue. keep records how much of the output came from inside quotes or from an
// escape, so that the final trim removes only trailing spaces that were neither. For example, "\"a
// \"" keeps "a ", while "a  ;c" stops at the semicolon and gives "a".
std::optional<std::string> UnescapedValue(std::string_view raw) {
  raw = Trimmed(raw);
  std::string out;
  std::size_t keep = 0;  // what quoted or escaped characters keep from the trimming at the end
  bool quoted = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
      keep = out.size();
      continue;
    }
    // An unquoted comma is a list of texts, which has no single text value, so the result is
    // empty.
    if (!quoted && c == ',') return std::nullopt;  // a list of texts
    if (!quoted && c == ';') break;                // a comment
    // A lone backslash at the very end is kept as a literal character.
    if (c != '\\' || i + 1 == raw.size()) {
      out += c;
      if (quoted) keep = out.size();
      continue;
    }
    const char e = raw[++i];
    switch (e) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        unsigned long cp = 0;
        // Reads hex digits until a non-digit, or until the value reaches 0x10000. "\x41" gives
        // 'A'.
        while (i + 1 < raw.size() && HexDigit(raw[i + 1]) >= 0 && cp < 0x10000)
          cp = cp * 16 + static_cast<unsigned long>(HexDigit(raw[++i]));
        AppendUtf8(out, cp);
        break;
      }
      default:
        // Octal digits follow the same pattern: "\101" gives 65, that is 'A'.
        if (e >= '0' && e <= '7') {
          unsigned long cp = static_cast<unsigned long>(e - '0');
          while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7' && cp < 0x1000)
            cp = cp * 8 + static_cast<unsigned long>(raw[++i] - '0');
          AppendUtf8(out, cp);
        } else {
          out += e;  // \" \' \\ \? \; \, and any other character stand for themselves
        }
    }
    // An escape protects what it produced from the trailing trim: "a\t" keeps its tab, because
    // keep is 2 while the last non-blank is at 1.
    keep = out.size();
  }
  const auto end = out.find_last_not_of(" \t");
  // The larger of keep and the last non-blank length is kept. Quoted or escaped trailing blanks
  // therefore survive, and unquoted ones go.
  out.resize(std::max(keep, end == std::string::npos ? 0 : end + 1));
  // The kind mark is read off the text, not the raw value: a text that starts with @ and also
  // needs quotes is written "@@…", quotes outside.
  if (!out.empty() && out.front() == '@') {
    // "@" alone or "@X" marks another kind of value and gives none; "@@x" gives "@x".
    if (out.size() < 2 || out[1] != '@') return std::nullopt;  // @Variant(...), @ByteArray(...)
    out.erase(0, 1);
  }
  return out;
}

// An unreadable file returns false before anything is cleared, so the entries already held stay.
bool SettingsFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  values_.clear();
  otherSections_.clear();
  // Values before any section belong to [General], as those in it.
  bool general = true;
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = Trimmed(line);
    // Any other section header turns off [General] mode, and the header line itself is copied with
    // that section. A later [General] header turns the mode back on.
    if (!text.empty() && text.front() == '[') {
      general = text == kGeneral;
      if (general) continue;
    }
    if (!general) {
      otherSections_ += line + '\n';
      continue;
    }
    const auto eq = text.find('=');
    // In [General], blank lines, comments and lines without '=' are dropped, so Save does not
    // write them back.
    if (text.empty() || text.front() == ';' || text.front() == '#' || eq == std::string::npos)
      continue;
    // Name and value are trimmed; the value stays escaped until Find unescapes it.
    Entry entry{std::string(Trimmed(text.substr(0, eq))),
                std::string(Trimmed(text.substr(eq + 1)))};
    // A name given twice: the last one counts.
    std::erase_if(values_, [&](const Entry& e) { return e.name == entry.name; });
    values_.push_back(std::move(entry));
  }
  return true;
}

// [General] is always written first, even if the file had it after other sections. The other
// sections follow after a blank line.
bool SettingsFile::Save(const std::string& path) const {
  std::string text = std::string(kGeneral) + '\n';
  for (const Entry& e : values_) text += e.name + '=' + e.raw + '\n';
  if (!otherSections_.empty()) text += '\n' + otherSections_;
  return ReplaceFileContents(path, text, 0644);
}

// Names are unique after Load and Set, so the first match is the only one. Absent names and
// non-text values both give none.
std::optional<std::string> SettingsFile::Find(std::string_view name) const {
  for (const Entry& e : values_) {
    if (e.name == name) return UnescapedValue(e.raw);
  }
  return std::nullopt;
}

bool SettingsFile::Contains(std::string_view name) const {
  for (const Entry& e : values_) {
    if (e.name == name) return true;
  }
  return false;
}

// An existing name keeps its place with a new value; a new name is appended. Nothing reaches the
// disk until Save.
void SettingsFile::Set(std::string_view name, std::string_view value) {
  for (Entry& e : values_) {
    if (e.name == name) {
      e.raw = EscapedValue(value);
      return;
    }
  }
  values_.push_back({std::string(name), EscapedValue(value)});
}

}  // namespace pomaret
