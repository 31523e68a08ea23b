// The file-system operations the engine needs beyond a stream, behind one interface so that tests
// can hand in failing streams (LevelDB's Env in small).
#pragma once

#include <memory>
#include <string>

#include "platform/file_stream.h"

namespace pomaret {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual std::unique_ptr<TFileStream> OpenRead(const std::string& path) = 0;
  // A new file under `path` (TFileStream::Create: what stood there is removed, no link followed).
  virtual std::unique_ptr<TFileStream> Create(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Writes the content of the closed file `path` through to the disk (fsync), so that a rename of
  // it cannot survive a power cut that its bytes do not.
  virtual bool SyncFile(const std::string& path) = 0;
  // Makes finished renames in `dir` survive a crash.
  virtual bool SyncDir(const std::string& dir) = 0;
  // The name of an entry of `dir` that equals `name` ignoring ASCII case, the exact spelling
  // first; empty when there is none.
  virtual std::string FindCaseInsensitive(const std::string& dir, const std::string& name) = 0;
  // The process's current directory as a full path; empty when it cannot be told.
  virtual std::string CurrentDirectory() = 0;
  // A stream for many small reads of a file that does not change while open: by default the whole
  // file mapped into memory (OpenReadMapped); nullptr when it cannot be opened.
  virtual std::unique_ptr<TFileStream> OpenReadMapped(const std::string& path);

  // The real file system of this machine.
  static FileSystem& Default();
};

// `dir` and `name` joined with the platform's separator.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace pomaret
