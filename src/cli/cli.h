// pomaret-cli as a library function, so that tests run it in process.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pomaret {

// What the program around the commands tells them.
struct CliHost {
  // A person watches `err`, so progress may redraw its line in place.
  bool errIsTerminal = false;
  // The program was started with standard input closed (its descriptor now holds /dev/null, so
  // that no file opened later takes it): an empty input would be answered as a batch of none.
  bool stdinClosed = false;
  // Set by a program that cannot load shared libraries (linked statically for a quick start):
  // runs the same command line in the companion program that can, for the commands that need
  // libarchive or libcurl. Returns that run's exit status, or does not return at all.
  std::function<int()> runWithSharedLibraries;
};

// `args` excludes the program name. Exit codes: 0 done, 1 the work failed, 2 usage error. When
// `out` goes bad the command stops and the status is at least 1; the owner of `out`, who knows why
// the writes failed, says so.
int RunPomaretCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const CliHost& host = {});

// An argument as a usage message quotes it: cut short, on a UTF-8 character boundary, so that a
// stray argument of megabytes does not bury the message.
std::string QuotedArgument(const std::string& arg);

// The subcommands, each given the arguments after its name.
int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CliHost& host = {});
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CliHost& host = {});
int RunBatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const CliHost& host = {});
int RunUpdateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const CliHost& host = {});

}  // namespace pomaret
