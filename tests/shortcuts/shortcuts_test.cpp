/*
 * Tests launcher creation and removal against an in-memory registry, a sink that records messages,
 * and real folders under a temporary directory. The fixture makes a desktop folder and an
 * applications folder and names them under the shell-folders key. CreateShortcuts reads that key
 * to decide where each launcher goes. DeleteSettingsAndShortcuts deletes the settings key before
 * it touches the launchers, and reports each outcome through the sink. LauncherPathIn and
 * SystemMenuEntryIn are tested on their own, given folder paths directly.
 */
#include "shortcuts/shortcuts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/shell_link.h"
#include "shortcuts/shortcut_texts.h"
#include "support/memory_registry_factory.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace pomaret {
namespace {

using test::FileExists;
using test::ReadFile;
using test::WriteFile;
namespace text = shortcut_text;

// The program's folder holds a space, so the launchers' working directory "/opt/pomaret app/"
// shows whether spaces survive.
constexpr const char* kProgram = "/opt/pomaret app/pomaret";

// A desktop folder and an applications folder, named by the shell-folders key as the window's
// settings backend names them.
class ShortcutsTest : public ::testing::Test {
 protected:
  // Both folders exist and are named under the shell-folders key before every test, so a test
  // changes only what it means to break.
  ShortcutsTest() {
    std::filesystem::create_directory(desktop);
    std::filesystem::create_directory(startMenu);
    SetShellFolders(desktop, startMenu);
  }

  // Writes through a MemoryRegistry over the factory's shared store, so every registry the code
  // under test gets from the factory sees these values.
  void SetShellFolders(const std::string& desk, const std::string& start) {
    MemoryRegistry reg(registry.store);
    reg.OpenKey(kShellFoldersKey, true);
    reg.WriteString("Desktop", desk);
    reg.WriteString("Start Menu", start);
  }
  // Erasing the key from the store leaves the code under test with no folders to read.
  void RemoveShellFolders() { registry.store.keys.erase({RootKey::CurrentUser, kShellFoldersKey}); }
  // Reads the shared store, so it shows what the code under test left behind.
  bool SettingsKeyExists() { return MemoryRegistry(registry.store).KeyExists(kSettingsKey); }

  void MakeBothLaunchers() {
    WriteFile(deskLauncher, "x");
    WriteFile(startLauncher, "x");
  }

  // dir must stay declared before the paths, because members are built in declaration order and
  // each path calls dir.File.
  test::TempDir dir;
  const std::string desktop = dir.File("Desktop");
  const std::string startMenu = dir.File("applications");
  const std::string deskLauncher = desktop + "/Pomaret.desktop";
  const std::string startLauncher = startMenu + "/Pomaret.desktop";
  test::MemoryRegistryFactory registry;
  test::RecordingSink sink;
};

TEST_F(ShortcutsTest, MakesExactlyTheTickedLaunchers) {
  struct Case {
    bool deskTop, startMenu;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  // Both launchers are removed each round, so a launcher from an earlier case cannot pass for one
  // made in this case.
  for (const auto& c : cases) {
    std::filesystem::remove(deskLauncher);
    std::filesystem::remove(startLauncher);
    CreateShortcuts(registry, sink, kProgram, c.deskTop, c.startMenu);
    EXPECT_EQ(FileExists(deskLauncher), c.deskTop) << c.deskTop << c.startMenu;
    EXPECT_EQ(FileExists(startLauncher), c.startMenu) << c.deskTop << c.startMenu;
  }
  // A success, whatever the ticks, sends no message at all.
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ShortcutsTest, BothLaunchersStartTheProgramInItsOwnFolder) {
  CreateShortcuts(registry, sink, kProgram, true, true);

  ShellLink expected;
  expected.SetPath(kProgram);
  // The working directory is the program's own folder with a trailing slash, cut from kProgram.
  expected.SetWorkingDirectory("/opt/pomaret app/");
  EXPECT_EQ(ReadFile(deskLauncher), expected.Contents());
  EXPECT_EQ(ReadFile(startLauncher), expected.Contents());
  EXPECT_NE(ReadFile(deskLauncher).find("\nPath=/opt/pomaret app/\n"), std::string::npos);
}

TEST_F(ShortcutsTest, UnreadableShellFoldersAreReportedAndMakeNothing) {
  // Without the key, one message is sent and neither launcher is written, even though both were
  // ticked.
  RemoveShellFolders();
  CreateShortcuts(registry, sink, kProgram, true, true);
  EXPECT_EQ(sink.messages, std::vector<std::string>{text::kShellFoldersUnreadable});
  EXPECT_FALSE(FileExists(deskLauncher));
  EXPECT_FALSE(FileExists(startLauncher));
}

// One folder that cannot take a launcher keeps neither the other launcher nor the user
// waiting: it is skipped without a message.
TEST_F(ShortcutsTest, AFolderThatCannotTakeALauncherIsSkippedSilently) {
  // The desktop folder does not exist; the applications launcher is still made and no message is
  // sent.
  SetShellFolders(dir.File("no such folder"), startMenu);
  CreateShortcuts(registry, sink, kProgram, true, true);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(FileExists(startLauncher));
}

TEST_F(ShortcutsTest, AMissingApplicationsFolderIsMadeAndAMissingDesktopSkipped) {
  // The applications folder is created with all its parents, while the desktop folder is never
  // created.
  const std::string freshMenu = dir.File("fresh/.local/share/applications");
  SetShellFolders(dir.File("fresh/Desktop"), freshMenu);
  CreateShortcuts(registry, sink, kProgram, true, true);
  EXPECT_TRUE(FileExists(freshMenu + "/Pomaret.desktop"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("fresh/Desktop")));
  EXPECT_TRUE(sink.messages.empty());
}

TEST(LauncherPathTest, OnlyAnAbsoluteFolderGetsALauncher) {
  // An empty or relative folder gives an empty path, which the callers take to mean no launcher.
  EXPECT_EQ(LauncherPathIn("/home/u/Desktop"), "/home/u/Desktop/Pomaret.desktop");
  EXPECT_EQ(LauncherPathIn(""), "");
  EXPECT_EQ(LauncherPathIn("Desktop"), "");
}

TEST(SystemMenuEntryTest, FoundInAnyAbsoluteDataFolder) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("share/applications"));
  WriteFile(dir.File("share/applications/pomaret.desktop"), "[Desktop Entry]\n");
  const std::string share = dir.File("share");
  const std::string other = dir.File("other");
  EXPECT_TRUE(SystemMenuEntryIn(share));
  // The argument is a colon-separated list, and a trailing slash on an entry still matches; the
  // last call's empty and relative entries find nothing.
  EXPECT_TRUE(SystemMenuEntryIn(other + ":" + share + "/"));
  EXPECT_FALSE(SystemMenuEntryIn(other));
  EXPECT_FALSE(SystemMenuEntryIn(other + "::relative"));
}

TEST_F(ShortcutsTest, RemovalDeletesTheSettingsKeyThenBothLaunchers) {
  // A sibling value under the parent key shows that removal deletes only the settings key.
  registry.CreateSettingsKey();
  {
    MemoryRegistry reg(registry.store);
    reg.OpenKey("\\Software\\Orvelle", true);
    reg.WriteString("Other", "kept");
  }
  MakeBothLaunchers();

  // FileSystem::Default is the real disk, where the fixture's launchers are.
  DeleteSettingsAndShortcuts(registry, sink, FileSystem::Default());

  EXPECT_FALSE(SettingsKeyExists());
  MemoryRegistry reg(registry.store);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Orvelle"));
  std::string other;
  EXPECT_TRUE(reg.ReadString("Other", other));
  EXPECT_EQ(other, "kept");
  EXPECT_FALSE(FileExists(deskLauncher));
  EXPECT_FALSE(FileExists(startLauncher));
  // kSettingsDeleted is the only message; deleted launchers add none.
  EXPECT_EQ(sink.messages, std::vector<std::string>{text::kSettingsDeleted});
}

TEST_F(ShortcutsTest, RemovalWithoutLaunchersIsNoError) {
  // No launchers are present, and removal still sends only the deleted-settings message.
  registry.CreateSettingsKey();
  DeleteSettingsAndShortcuts(registry, sink, FileSystem::Default());
  EXPECT_FALSE(SettingsKeyExists());
  EXPECT_EQ(sink.messages, std::vector<std::string>{text::kSettingsDeleted});
}

// Each failure has its own message, and the launchers stay whenever the settings key was not
// deleted or the folders cannot be told.
TEST_F(ShortcutsTest, RemovalFailuresAreReportedAndKeepTheLaunchers) {
  struct Case {
    const char* name;
    bool settingsKey;
    bool readOnly;
    bool shellFolders;
    std::vector<std::string> messages;
    bool settingsKeyAfter;
  } cases[] = {
      {"no settings key", false, false, true, {text::kSettingsUnreadable}, false},
      {"key cannot be deleted", true, true, true, {text::kSettingsNotDeleted}, true},
      {"no shell folders",
       true,
       false,
       false,
       {text::kSettingsDeleted, text::kRemovalShellFoldersUnreadable},
       false},
  };
  for (const auto& c : cases) {
    // The store and the sink are reset each round, because the fixture is shared by all three
    // cases.
    registry.store = {};
    sink.messages.clear();
    if (c.settingsKey) registry.CreateSettingsKey();
    if (c.shellFolders) SetShellFolders(desktop, startMenu);
    // readOnly makes the store refuse the key's deletion in the second case.
    registry.store.readOnly = c.readOnly;
    MakeBothLaunchers();

    DeleteSettingsAndShortcuts(registry, sink, FileSystem::Default());

    EXPECT_EQ(sink.messages, c.messages) << c.name;
    EXPECT_EQ(SettingsKeyExists(), c.settingsKeyAfter) << c.name;
    // Even in the third case, where the key is gone, the launchers stay because their folders
    // cannot be read.
    EXPECT_TRUE(FileExists(deskLauncher)) << c.name;
    EXPECT_TRUE(FileExists(startLauncher)) << c.name;
  }
}

}  // namespace
}  // namespace pomaret
