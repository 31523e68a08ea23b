#include "platform/shell_link.h"

#include <unistd.h>

#include <vector>

#include "platform/codepage.h"
#include "platform/file_replace.h"

namespace pomaret {

namespace {

// Control characters other than tab, newline and carriage return have no escape in a launcher.
bool HasUnwritableControl(const std::string& s) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return true;
  }
  return false;
}

// The escapes of a string value; a space at either end is escaped because readers trim it.
std::string EscapeString(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        out += (i == 0 || i + 1 == s.size()) ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One Exec argument, always quoted so that no character of the path is taken for a separator,
// a shell sign or a field code. The string escapes are applied on top by the caller, which is
// why a backslash of the path ends up as four in the file.
std::string QuoteExecArgument(const std::string& arg) {
  std::string out = "\"";
  for (const char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
    if (c == '%') out += '%';
  }
  out += '"';
  return out;
}

}  // namespace

std::string ShellLink::Contents() const {
  std::string text = "[Desktop Entry]\nType=Application\nName=Pomaret\n";
  text += "Exec=" + EscapeString(QuoteExecArgument(path_)) + "\n";
  if (!workingDirectory_.empty()) text += "Path=" + EscapeString(workingDirectory_) + "\n";
  // The icon an installation puts in the desktop's icon theme.
  text += "Icon=pomaret\nTerminal=false\n";
  return text;
}

bool ShellLink::Save(const std::string& filePath) const {
  if (path_.empty() || filePath.empty()) return false;
  for (const std::string* s : {&path_, &workingDirectory_}) {
    if (!IsValidUtf8(*s) || HasUnwritableControl(*s)) return false;
  }
  // Executable: desktops only start launchers so marked.
  return ReplaceFileContents(filePath, Contents(), 0755);
}

std::string ProgramPath() {
  std::vector<char> buf(256);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), n);
    if (buf.size() >= (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

}  // namespace pomaret
