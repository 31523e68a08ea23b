// Where find, batch and --version look for the index set when no --dir names it: the current
// directory when it holds one, else the window's data folder, built there on first use.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/cli.h"

namespace pomaret {

// True when `dir` holds any of the eight index files.
bool HoldsIndexFile(const std::string& dir);

// "." when the current directory holds an index file, else the settings file's CurrentDir, else
// ~/Pomaret (empty when HOME is unknown too).
std::string DefaultDataFolder();

// "DIR is not a folder" when `dir` names something else that exists (a file, a device), else
// empty: such a DIR can be neither opened nor built, so no command suggests building there.
std::string NotAFolder(const std::string& dir);

// With no folder named (`dir` empty), sets `dir` to the default folder and makes sure it holds an
// index set: when it holds no index file, creates it and builds the set there from the carried
// archives, saying so on `err`. A named folder is left as it is. Returns 0 when the folder is
// ready, else the exit status (a build that ran in the companion program returns its status,
// having answered the whole command line).
int PrepareDataFolder(std::string& dir, std::ostream& err, const CliHost& host, bool& answered);

}  // namespace pomaret
