#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "platform/fd_output.h"

namespace {

// Descriptors 0 to 2 that the program was started without get /dev/null, so that no file it opens
// later takes one of them: a batch's result opened as descriptor 1 would receive the listing, an
// index file as descriptor 0 would be read as the addresses. Returns which were closed.
std::array<bool, 3> HoldStandardDescriptors() {
  std::array<bool, 3> closed{};
  for (int fd = 0; fd < 3; ++fd) {
    closed[fd] = ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
    // The lowest free number is this one, since those below it are open by now.
    if (closed[fd]) ::open("/dev/null", O_RDWR);
  }
  return closed;
}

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
  const std::array<bool, 3> closed = HoldStandardDescriptors();
  // Standard output leaves in one write at the end (a listing of 1,500 rows is one system call,
  // not thousands), messages line by line, so that a long build shows each phase as it starts.
  // No standard stream object is used, which spares their set-up before main.
  pomaret::FdOutput outBuffer(STDOUT_FILENO, false);
  pomaret::FdOutput errBuffer(STDERR_FILENO, true);
  if (closed[STDOUT_FILENO]) outBuffer.FailWith(EBADF);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  pomaret::CliHost host;
  host.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  host.stdinClosed = closed[STDIN_FILENO];
#ifdef POMARET_SHARED_COMPANION
  host.runWithSharedLibraries = [&] {
    outBuffer.Flush();
    errBuffer.Flush();
    // The companion is to see the descriptors as this program was given them.
    for (int fd = 0; fd < 3; ++fd) {
      if (closed[fd]) ::close(fd);
    }
    return RunCompanion(argv, err);
  };
#endif
  int status =
      pomaret::RunPomaretCli(std::vector<std::string>(argv + 1, argv + argc), out, err, host);
  // A closed pipe (the reader took what it wanted, as head does) ends the output without a word,
  // as it does for cat or grep; its status still tells a script that not everything was written.
  // A program whose SIGPIPE is not ignored has ended in the write already.
  bool written = outBuffer.Flush();
  int error = outBuffer.Error();
  // Some file systems (NFS, a FUSE mount) report a failed write only when the file is closed.
  if (written && ::close(STDOUT_FILENO) != 0 && errno != EINTR) {
    written = false;
    error = errno;
  }
  if (!written) {
    if (error != EPIPE)
      err << "pomaret-cli: cannot write the output: " << std::strerror(error) << '\n';
    if (status == 0) status = 1;
  }
  errBuffer.Flush();
  return status;
}
