// pomaret-cli as a library function, so that tests run it in process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pomaret {

// `args` excludes the program name. Exit codes: 0 done, 1 the work failed, 2 usage error.
// `errIsTerminal`: a person watches `err`, so progress may redraw its line in place.
int RunPomaretCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool errIsTerminal = false);

// An argument as a usage message quotes it: cut short, on a UTF-8 character boundary, so that a
// stray argument of megabytes does not bury the message.
std::string QuotedArgument(const std::string& arg);

// The subcommands, each given the arguments after its name.
int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunUpdateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal = false);

}  // namespace pomaret
