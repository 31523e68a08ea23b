#include <ostream>

#include "cli/cli.h"

namespace pomaret {

int RunFindCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  err << "pomaret-cli: find is not available yet\n";
  return 2;
}

}  // namespace pomaret
