/*
 * Tests FileLock::Acquire on a lock file in a temporary directory. It checks which pairs of modes
 * conflict, that a waiter gets the lock once the holder releases it, that killing the holding
 * process drops its lock, that a path that cannot be made is Unavailable, and that a lock follows
 * its object through a move. Each attempt waits a given number of milliseconds, and the test reads
 * the outcome through Held() or status().
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/temp_dir.h"

namespace pomaret {
namespace {

using Mode = FileLock::Mode;
using Status = FileLock::Status;
using std::chrono::milliseconds;

// Each case takes the first lock with no wait and tries the second with a 20 ms wait. Only shared
// after shared is expected to be held; every other pair times out.
TEST(FileLock, ExclusiveExcludesEveryOtherHolderAndSharedOnlyExclusive) {
  const struct {
    Mode first, second;
    Status second_gets;
  } cases[] = {
      {Mode::Exclusive, Mode::Exclusive, Status::TimedOut},
      {Mode::Exclusive, Mode::Shared, Status::TimedOut},
      {Mode::Shared, Mode::Exclusive, Status::TimedOut},
      {Mode::Shared, Mode::Shared, Status::Held},
  };
  test::TempDir dir;
  const std::string path = dir.File("a.lock");
  for (const auto& c : cases) {
    FileLock first = FileLock::Acquire(path, c.first, milliseconds(0));
    ASSERT_TRUE(first.Held());
    // Two opens of one file, as two programs would have: flock tells them apart in one process too.
    FileLock second = FileLock::Acquire(path, c.second, milliseconds(20));
    EXPECT_EQ(second.status(), c.second_gets);
    first.Release();
    second.Release();
    // Once both are released, an exclusive lock with no wait must succeed, so each case starts
    // from a free file.
    EXPECT_TRUE(FileLock::Acquire(path, Mode::Exclusive, milliseconds(0)).Held())
        << "released with its holder";
  }
}

TEST(FileLock, AWaiterGetsTheLockWhenTheHolderLetsGoWithinTheWait) {
  test::TempDir dir;
  const std::string path = dir.File("a.lock");
  FileLock holder = FileLock::Acquire(path, Mode::Exclusive, milliseconds(0));
  ASSERT_TRUE(holder.Held());
  // The holder is released from another thread 150 ms in, well inside the waiter's 10 s wait, so
  // Held() shows the wait ended with the lock and not at its deadline.
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(150));
    holder.Release();
  });
  const FileLock waiter = FileLock::Acquire(path, Mode::Exclusive, milliseconds(10000));
  release.join();
  EXPECT_TRUE(waiter.Held());
}

TEST(FileLock, AKilledHolderLeavesNoLockBehind) {
  test::TempDir dir;
  const std::string path = dir.File("a.lock");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The child takes the lock, writes one byte to the pipe saying whether it got it, then pauses
  // until killed. The parent blocks on that byte, so the lock is known to be taken before the
  // parent tests it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FileLock lock = FileLock::Acquire(path, Mode::Exclusive, milliseconds(0));
    const char held = lock.Held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(held, 'y');
  // While the child lives, even a shared lock is refused. After SIGKILL and waitpid the exclusive
  // lock is free, though Release was never called.
  EXPECT_EQ(FileLock::Acquire(path, Mode::Shared, milliseconds(0)).status(), Status::TimedOut);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(FileLock::Acquire(path, Mode::Exclusive, milliseconds(0)).Held());
}

TEST(FileLock, ALockFileThatCannotBeMadeIsUnavailable) {
  test::TempDir dir;
  EXPECT_EQ(FileLock::Acquire(dir.File("missing/a.lock"), Mode::Shared, milliseconds(0)).status(),
            Status::Unavailable);
  // The move hands the lock over: the target holds it, the source reports not held, and a shared
  // attempt still times out.
  FileLock moved = FileLock::Acquire(dir.File("a.lock"), Mode::Exclusive, milliseconds(0));
  FileLock target = std::move(moved);
  EXPECT_TRUE(target.Held());
  EXPECT_FALSE(moved.Held());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_EQ(FileLock::Acquire(dir.File("a.lock"), Mode::Shared, milliseconds(0)).status(),
            Status::TimedOut)
      << "the lock moved with the object";
}

}  // namespace
}  // namespace pomaret
