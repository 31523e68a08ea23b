#include "cli/cli.h"

#include <ostream>

namespace pomaret {

namespace {
constexpr const char* kUsage =
    "usage: pomaret-cli build [--dir DIR]\n"
    "       pomaret-cli find  [--dir DIR] [--json] [--data TEXT | --code CODE |\n"
    "                          [--pref TEXT] [--city TEXT] [--place TEXT]]\n";
}

int RunPomaretCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return RunBuildCommand(rest, out, err);
  if (args[0] == "find") return RunFindCommand(rest, out, err);
  err << "pomaret-cli: unknown command '" << args[0] << "'\n" << kUsage;
  return 2;
}

}  // namespace pomaret
