#include "platform/shell_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/codepage.h"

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

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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
  const std::string text = Contents();

  // The temporary sits beside the target so that the rename stays on one file system; its
  // leading dot and suffix keep menus from listing a half-written launcher.
  const auto slash = filePath.rfind('/');
  const std::string dir =
      slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
  std::string temp = dir + "." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;

  bool ok = WriteAll(fd, text) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), filePath.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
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
