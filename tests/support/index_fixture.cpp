/*
 * Builds index sets for tests by running the command-line program at POMARET_CLI_PATH with "build
 * --dir" on a folder, after writing the CSV inputs there when lines are given. The child's
 * standard error goes to /dev/null, and only its exit status is judged.
 */
#include "support/index_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace pomaret::test {

bool BuildIndexSet(const std::string& dir, const std::vector<TownArea>& towns,
                   const std::vector<Office>& offices) {
  WriteFile(dir + "/ken_all.csv", KenAllCsv(towns));
  // jigyosyo.csv is written only when offices are given, so a set can be built from ken_all.csv
  // alone.
  if (!offices.empty()) WriteFile(dir + "/jigyosyo.csv", JigyosyoCsv(offices));
  return BuildIndexSetFromFolder(dir);
}

bool BuildIndexSetFromFolder(const std::string& dir) {
  std::vector<std::string> args = {POMARET_CLI_PATH, "build", "--dir", dir};
  std::vector<char*> argv;
  // argv points into args, which must outlive the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The phase texts would only clutter the test's output; the exit code says whether it completed.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's descriptor 2 is reopened on /dev/null; stdout is left as it is.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // True only when the child exited normally with status 0; death by a signal counts as failure.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pomaret::test
