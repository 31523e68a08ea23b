// TFileStream: an unbuffered file with an explicit position, as the index readers and the
// builder use it (create new, open read-only, seek, exact reads and writes, size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pomaret {

enum class SeekOrigin { Beginning, Current, End };

// Opens `path` read-only and gives its descriptor and size; -1 when it cannot be opened or is no
// regular file (a directory, a FIFO, a device), which would be no file to read records from or
// would block the open or the reads.
int OpenFileForReading(const std::string& path, std::int64_t& size);

class TFileStream {
 public:
  virtual ~TFileStream();

  // Opens `path` for reading only; nullptr when it cannot be opened.
  static std::unique_ptr<TFileStream> OpenRead(const std::string& path);
  // Creates `path` empty for reading and writing, as a new file: an entry already there (a file, a
  // link) is removed first, and no link is ever followed; nullptr on failure.
  static std::unique_ptr<TFileStream> Create(const std::string& path);

  // New position, or -1 when the target lies before the start (the position is then unchanged).
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
  std::int64_t Position() const { return position_; }
  // Current size in bytes, -1 when it cannot be told.
  virtual std::int64_t Size() const;

  // Reads exactly `count` bytes; false on a short read or a failure. The position moves by what
  // was read either way.
  virtual bool ReadExact(void* buffer, std::size_t count);
  // Moves to `offset` from the start and reads exactly `count` bytes there: Seek, then
  // ReadExact, in one call for the streams that can do both at once.
  virtual bool ReadAt(std::int64_t offset, void* buffer, std::size_t count);
  // Writes exactly `count` bytes; false on failure.
  virtual bool WriteExact(const void* buffer, std::size_t count);
  // Flushes the file to disk; false on failure.
  virtual bool Sync();
  // Starts writing what was written so far to disk and returns at once, so that the disk works
  // while the program goes on and a later sync has little left to wait for.
  virtual void StartWriteback();

 protected:
  explicit TFileStream(int fd) : fd_(fd) {}
  std::int64_t position_ = 0;

 private:
  int fd_;
};

// A read-only stream over bytes held in memory: a small file read once and then searched record by
// record without a system call per record.
class MemoryReadStream final : public TFileStream {
 public:
  explicit MemoryReadStream(std::string bytes) : TFileStream(-1), bytes_(std::move(bytes)) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool ReadExact(void* buffer, std::size_t count) override;
  bool WriteExact(const void*, std::size_t) override { return false; }
  bool Sync() override { return true; }

 private:
  std::string bytes_;
};

// The whole content of `stream` from its start, for a MemoryReadStream; false on a failed read.
bool ReadWholeStream(TFileStream& stream, std::string& bytes);

}  // namespace pomaret
