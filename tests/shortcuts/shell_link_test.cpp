#include "platform/shell_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace pomaret {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

ShellLink LinkTo(const std::string& program, const std::string& dir) {
  ShellLink link;
  link.SetPath(program);
  link.SetWorkingDirectory(dir);
  return link;
}

TEST(ShellLinkTest, ContentsNameProgramAndWorkingDirectory) {
  EXPECT_EQ(LinkTo("/opt/pomaret/pomaret", "/opt/pomaret/").Contents(),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Pomaret\n"
            "Exec=\"/opt/pomaret/pomaret\"\n"
            "Path=/opt/pomaret/\n"
            "Icon=pomaret\n"
            "Terminal=false\n");
}

// The program's path must reach the desktop as one argument, whatever it holds: the quoting
// escapes come first, the string escapes on top of them.
TEST(ShellLinkTest, ExecQuotesEveryAwkwardCharacterOfThePath) {
  struct Case {
    std::string program;
    std::string exec;
  } cases[] = {
      {"/my apps/pomaret", R"(Exec="/my apps/pomaret")"},
      {"/a\"b/p", R"(Exec="/a\\"b/p")"},
      {"/a$HOME/p", R"(Exec="/a\\$HOME/p")"},
      {"/a`id`/p", R"(Exec="/a\\`id\\`/p")"},
      {"/a\\b/p", R"(Exec="/a\\\\b/p")"},
      {"/100%u/p", R"(Exec="/100%%u/p")"},
      {"/a;rm -rf ~/p", R"(Exec="/a;rm -rf ~/p")"},
      {"/a\nb/p", R"(Exec="/a\nb/p")"},
      {"/郵便/p", "Exec=\"/郵便/p\""},
  };
  for (const auto& c : cases) {
    const std::string text = LinkTo(c.program, "/").Contents();
    EXPECT_NE(text.find("\n" + c.exec + "\n"), std::string::npos) << c.program << "\n" << text;
  }
}

TEST(ShellLinkTest, PathKeepsSpacesAtItsEndsAndEscapesBackslashes) {
  EXPECT_NE(LinkTo("/p", " lead/x\\y/ ").Contents().find("\nPath=\\slead/x\\\\y/\\s\n"),
            std::string::npos);
}

TEST(ShellLinkTest, SaveWritesAnExecutableLauncherAndReplacesAnOldOne) {
  TempDir dir;
  const std::string file = dir.File("Pomaret.desktop");
  WriteFile(file, "old launcher, longer than the new one would need to be to hide a bug\n");
  ::chmod(file.c_str(), 0600);

  const ShellLink link = LinkTo("/opt/p/pomaret", "/opt/p/");
  ASSERT_TRUE(link.Save(file));

  EXPECT_EQ(ReadFile(file), link.Contents());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // Nothing of the temporary is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ShellLinkTest, SaveLeavesNothingWhenItCannotWrite) {
  TempDir dir;
  const ShellLink link = LinkTo("/opt/p/pomaret", "/opt/p/");
  EXPECT_FALSE(link.Save(dir.File("missing/Pomaret.desktop")));

  // A folder in the launcher's place cannot be replaced by a file.
  std::filesystem::create_directory(dir.File("Pomaret.desktop"));
  EXPECT_FALSE(link.Save(dir.File("Pomaret.desktop")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A launcher must be UTF-8 and has no escape for most control characters; writing one anyway
// would give a file the desktop rejects or reads differently.
TEST(ShellLinkTest, SaveRefusesWhatALauncherCannotHold) {
  TempDir dir;
  const std::string file = dir.File("Pomaret.desktop");
  const std::pair<std::string, std::string> refused[] = {
      {"", "/"},
      {"/a\x82\xA0/p", "/"},  // code page 932 bytes, not UTF-8
      {"/p", "/\xC0\xAF/"},   // an overlong UTF-8 form
      {"/a\x01/p", "/"},
  };
  for (const auto& [program, workDir] : refused) {
    EXPECT_FALSE(LinkTo(program, workDir).Save(file)) << program << " " << workDir;
    EXPECT_FALSE(FileExists(file));
  }
}

TEST(ShellLinkTest, ProgramPathNamesThisExecutable) {
  const std::string path = ProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(std::filesystem::path(path).filename(), "shortcuts_tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace pomaret
