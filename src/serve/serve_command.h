// pomaret-cli serve: lookups over HTTP until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "serve/serve_settings.h"

namespace pomaret {

inline constexpr const char* kServeUsage =
    "usage: pomaret-cli serve [--dir DIR] [--listen ADDR:PORT] [--allow-origin ORIGIN]...\n"
    "                         [--max-connections N] [--max-header-bytes N] [--max-uri-bytes N]\n"
    "                         [--max-body-bytes N] [--max-batches N] [--request-timeout SECONDS]\n"
    "                         [--idle-timeout SECONDS] [--threads N]\n";

// The settings the arguments ask for, or none with `problem` saying why.
std::optional<ServeSettings> ParseServeArguments(const std::vector<std::string>& args,
                                                 std::string& problem);

// Exit codes as the other commands: 0 stopped by a signal, 1 cannot listen or DIR is no
// directory, 2 usage error.
int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pomaret
