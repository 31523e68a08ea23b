// The settings file: values as desktop programs write INI values, read back whatever they hold,
// and the registry over the file that the window and the command line share.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "settings/settings_file_registry.h"
#include "support/temp_dir.h"

namespace pomaret::test {
namespace {

TEST(SettingsFileTest, EveryTextComesBackAsItWasWritten) {
  // Each text below must survive EscapedValue and UnescapedValue unchanged: the empty text, spaces
  // at both ends, separators, backslashes and quotes, a leading @, and control characters.
  const std::string texts[] = {
      "",
      "/home/u/データ",
      " leading and trailing ",
      "a,b;c",
      "back\\slash \"quoted\"",
      "@at the start",
      "@at the start, with a comma",
      "line\nbreak\ttab\r",
      std::string("\x01"
                  "a",
                  2),  // a control character before a hex digit
      "http://mirror.test/k.zip?a=1,2;b=3",
  };
  for (const std::string& t : texts) {
    const std::string raw = EscapedValue(t);
    // The written form must stay on one line, since a line break would end the INI value.
    EXPECT_EQ(raw.find('\n'), std::string::npos) << t;
    EXPECT_EQ(UnescapedValue(raw), t) << raw;
  }
}

// Raw values other programs may write: unquoted spaces are trimmed, quotes keep them, a ;-comment
// is dropped, hex escapes become the characters they number, and @@ stands for one @.
TEST(SettingsFileTest, ValuesOtherProgramsWroteReadAsTheyMean) {
  const struct {
    const char* raw;
    std::optional<std::string> value;
  } cases[] = {
      {"plain", "plain"},
      {"  padded  ", "padded"},
      {"\"a, b\"", "a, b"},
      {"\" kept \"", " kept "},
      {"value ;a comment", "value"},
      {"\\x6771\\x4eac", "東京"},
      {"@@x", "@x"},
      {"\"@@x, y\"", "@x, y"},
      {"a, b", std::nullopt},  // a list of texts
      {"@Variant(\\0\\0\\0\\x7f)", std::nullopt},
      {"@Invalid()", std::nullopt},
  };
  // An unquoted comma list and @-typed values such as @Variant or @Invalid hold no single text, so
  // they read as nullopt.
  for (const auto& c : cases) EXPECT_EQ(UnescapedValue(c.raw), c.value) << c.raw;
}

TEST(SettingsFileTest, SavingKeepsOtherSectionsAndTheLastOfTwiceGivenNames) {
  TempDir dir;
  const std::string path = dir.File("Tolvane.ini");
  // A value before any section, another section, a name given twice, a comment and a line without
  // '=' are all written together.
  WriteFile(path, "Before=1\n[Other]\nKey=x\n[General]\nA=1\nA=2\n; note\nnot a value\n");
  SettingsFile file;
  ASSERT_TRUE(file.Load(path));
  // A value above every section is read as part of the settings, and of two A lines the later one
  // wins.
  EXPECT_EQ(file.Find("Before"), "1");
  EXPECT_EQ(file.Find("A"), "2");
  EXPECT_FALSE(file.Contains("Key")) << "another section's value";
  file.Set("B", "b,c");
  ASSERT_TRUE(file.Save(path));

  SettingsFile again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.Find("A"), "2");
  EXPECT_EQ(again.Find("B"), "b,c");
  // Save writes [Other] back word for word while it rewrites the settings.
  EXPECT_NE(ReadFile(path).find("[Other]\nKey=x\n"), std::string::npos) << ReadFile(path);

  // Only a missing file fails to load; even NUL and stray bytes load.
  EXPECT_FALSE(SettingsFile().Load(dir.File("absent.ini")));
  WriteFile(path, std::string("\0\xFF[[=\n\x81", 7));
  EXPECT_TRUE(SettingsFile().Load(path)) << "bytes that are no INI read as what they hold";
}

TEST(SettingsFileTest, TheRegistryCreatesTheFileAndAnswersTheShellFolders) {
  TempDir dir;
  const std::string path = SettingsFilePath(dir.File("config"));
  EXPECT_EQ(path, dir.File("config") + "/Orvelle/Tolvane.ini");
  // The listed folders answer the shell-folders key's Desktop and Start Menu values.
  SettingsFileRegistryFactory factory(path, {"/home/u/Desktop", "/home/u/apps"});
  auto reg = factory.NewRegistry();
  // Opening without create fails until the file exists; opening with create makes it.
  EXPECT_FALSE(reg->OpenKey(kSettingsKey, false)) << "no file yet";
  ASSERT_TRUE(reg->OpenKey(kSettingsKey, true));
  ASSERT_TRUE(reg->WriteString("Todoufuken", "東京都"));
  reg->CloseKey();

  // This spelling, in mixed case, still reaches the value just written.
  ASSERT_TRUE(reg->OpenKeyReadOnly("software\\orvelle\\TOLVANE"));
  std::string value;
  EXPECT_TRUE(reg->ReadString("Todoufuken", value));
  EXPECT_EQ(value, "東京都");
  EXPECT_FALSE(reg->WriteString("Todoufuken", "x")) << "opened read-only";
  ASSERT_TRUE(reg->OpenKeyReadOnly(kShellFoldersKey));
  // Start Menu gives the second folder passed to the factory.
  EXPECT_TRUE(reg->ReadString("Start Menu", value));
  EXPECT_EQ(value, "/home/u/apps");

  EXPECT_TRUE(reg->DeleteKey(kSettingsKey));
  EXPECT_FALSE(reg->KeyExists(kSettingsKey));
}

}  // namespace
}  // namespace pomaret::test
