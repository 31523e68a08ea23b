// pomaret-cli serve: lookups over HTTP until SIGINT or SIGTERM.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "serve/serve_settings.h"

namespace pomaret {

// Printed to out after a sole --help or -h, and to err after every usage error, so it ends with
// its own newline. The trailing "..." marks --allow-origin as repeatable, matching
// ParseServeArguments, which appends each one.
inline constexpr const char* kServeUsage =
    "usage: pomaret-cli serve [--dir DIR] [--listen ADDR:PORT] [--allow-origin ORIGIN]...\n"
    "                         [--max-connections N] [--max-header-bytes N] [--max-uri-bytes N]\n"
    "                         [--max-body-bytes N] [--max-batches N] [--max-buffered-bytes N]\n"
    "                         [--request-timeout SECONDS] [--idle-timeout SECONDS] [--threads N]\n";

inline constexpr const char* kServeHelp =
    "Answers lookups over HTTP from the index set in DIR (default: the current directory):\n"
    "GET /v1/code/CODE, /v1/address?q=TEXT, /v1/search?pref=&city=&place=, POST /v1/batch,\n"
    "GET /healthz and /v1/openapi.json. A set that a build or an update replaces is used from\n"
    "the next request on once it opens (until then the old one answers); files copied over the\n"
    "set in place are opened once they have been still for a second (503 until then). SIGHUP\n"
    "opens the set afresh; SIGINT and SIGTERM stop (exit 0).\n"
    "\n"
    "  --listen ADDR:PORT      where to listen (default 127.0.0.1:8080)\n"
    "  --allow-origin ORIGIN   a web page origin that may call it (CORS); none by default;\n"
    "                          * and null (sandboxed frames, local files) are refused\n"
    "  --max-connections N     connections held at once (1024, fewer if ulimit -n is low); one\n"
    "                          more closes the longest idle one, or gets 503 if none is idle\n"
    "  --max-header-bytes N    request line and header fields (8192; more: 431)\n"
    "  --max-uri-bytes N       request target (4096; more: 414)\n"
    "  --max-body-bytes N      a batch's body (1048576; more: 413)\n"
    "  --max-batches N         batches answered at once (4; more: 503)\n"
    "  --max-buffered-bytes N  answers and bodies held in memory at once (67108864; a larger\n"
    "                          answer over it: 503 with Retry-After)\n"
    "  --request-timeout S     seconds for a request to arrive and each part of its answer to\n"
    "                          leave (10; slower: 408)\n"
    "  --idle-timeout S        seconds a kept-alive connection may wait (60; 5 once three\n"
    "                          quarters of the connections are held)\n"
    "  --threads N             threads answering (default: one per core)\n";

// The settings the arguments ask for, or none with `problem` saying why.
std::optional<ServeSettings> ParseServeArguments(const std::vector<std::string>& args,
                                                 std::string& problem);

// Exit codes as the other commands: 0 stopped by a signal, 1 cannot listen or DIR is no
// directory, 2 usage error.
int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pomaret
