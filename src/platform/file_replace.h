// Replacing a small file's contents in one step, for the files the programs write whole: the
// launchers and the settings file.
#pragma once

#include <string>

namespace pomaret {

// Puts `bytes` in the file `path` with the permissions `mode`, replacing what was there in one
// step: a hidden file beside it, written through to the disk and renamed over it. False, and the
// old file as it was, when that cannot be done.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, unsigned mode);

}  // namespace pomaret
