#include <csignal>
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // A file-size limit must fail the write (EFBIG) and be reported, not kill the process.
  std::signal(SIGXFSZ, SIG_IGN);
  return pomaret::RunPomaretCli(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr);
}
