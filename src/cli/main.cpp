#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "cli/cli.h"

namespace {

// Output to a file descriptor, collected in memory: standard output leaves in one write at the
// end (a listing of 1,500 rows is one system call, not thousands), while messages leave line by
// line, so that a long build shows each phase as it starts. No standard stream object is used,
// which spares their set-up before main.
class FdOutput final : public std::streambuf {
 public:
  FdOutput(int fd, bool byLine) : fd_(fd), byLine_(byLine) { Collect(); }
  ~FdOutput() override { Flush(); }

  void Flush() {
    Collect();
    WriteAll(held_.data(), held_.size());
    held_.clear();
  }

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Collect();
    if (!byLine_ && n >= kWrittenAtOnce) {  // a whole listing: no copy of it is needed
      Flush();
      WriteAll(s, static_cast<std::size_t>(n));
      return n;
    }
    held_.append(s, static_cast<std::size_t>(n));
    if (byLine_ && std::memchr(s, '\n', static_cast<std::size_t>(n))) Flush();
    return n;
  }
  int sync() override {
    Flush();
    return 0;
  }

 private:
  // Moves single characters put through the stream's own buffer into the held text. Messages
  // get no such buffer, so that every line end is seen.
  void Collect() {
    held_.append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    if (!byLine_) setp(chunk_, chunk_ + sizeof chunk_);
  }

  void WriteAll(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // nowhere to report a failing output; what is left is dropped
      done += static_cast<std::size_t>(n);
    }
  }

  static constexpr std::streamsize kWrittenAtOnce = 4096;
  int fd_;
  bool byLine_;
  std::string held_;
  char chunk_[512];
};

#ifdef POMARET_SHARED_COMPANION
// This program is linked statically, since loading shared libraries took most of a short run,
// and a static program cannot load libarchive and libcurl. The commands that need them run in
// its companion, the same program linked against the shared C library: beside it in a build
// tree, in libexec/pomaret/ of an installation.
int RunCompanion(char** argv, std::ostream& err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (const fs::path& companion :
       {dir / POMARET_SHARED_COMPANION,
        dir / ".." / "libexec" / "pomaret" / POMARET_SHARED_COMPANION}) {
    if (::access(companion.c_str(), X_OK) != 0) continue;
    ::execv(companion.c_str(), argv);
    err << "pomaret-cli: cannot start " << companion.string() << ": " << std::strerror(errno)
        << '\n';
    return 1;
  }
  err << "pomaret-cli: " << POMARET_SHARED_COMPANION
      << " is missing beside the program or in ../libexec/pomaret/, so zip archives cannot be "
         "read nor downloads made\n";
  return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit must fail the write (EFBIG) and be reported, not kill the process.
  std::signal(SIGXFSZ, SIG_IGN);
  FdOutput outBuffer(STDOUT_FILENO, false);
  FdOutput errBuffer(STDERR_FILENO, true);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  pomaret::CliHost host;
  host.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
#ifdef POMARET_SHARED_COMPANION
  host.runWithSharedLibraries = [&] {
    outBuffer.Flush();
    errBuffer.Flush();
    return RunCompanion(argv, err);
  };
#endif
  const int status =
      pomaret::RunPomaretCli(std::vector<std::string>(argv + 1, argv + argc), out, err, host);
  outBuffer.Flush();
  errBuffer.Flush();
  return status;
}
