// The download addresses: Japan Post's by default, a mirror's when the settings file names one.
#include "update/update_settings.h"

#include <gtest/gtest.h>

#include "support/memory_registry_factory.h"
#include "support/temp_dir.h"

namespace pomaret::test {
namespace {

TEST(UpdateSettings, TheSettingsFileNamesMirrorsAndEmptyValuesKeepTheDefaults) {
  // A default-constructed UpdateUrls holds the built-in addresses that every case below falls back
  // to.
  const UpdateUrls defaults;
  EXPECT_EQ(defaults.kenAll, "https://www.post.japanpost.jp/zipcode/dl/kogaki/zip/ken_all.zip");
  EXPECT_EQ(defaults.jigyosyo,
            "https://www.post.japanpost.jp/zipcode/dl/jigyosyo/zip/jigyosyo.zip");
  // Each case writes the INI text and reads it back. An empty file, an empty value, or a key under
  // another section keeps the default. CRLF lines read like LF lines, surrounding quotes are
  // dropped from a value, and unrelated keys such as FormWidth are ignored.
  const struct {
    const char* ini;
    std::string kenAll, jigyosyo;
  } cases[] = {
      {"", defaults.kenAll, defaults.jigyosyo},
      {"[General]\r\nKenAllUrl=http://mirror/k.zip\r\nFormWidth=500\r\n", "http://mirror/k.zip",
       defaults.jigyosyo},
      {"[General]\nJigyosyoUrl=\"http://m/j.zip?a=1\"\nKenAllUrl=\n", defaults.kenAll,
       "http://m/j.zip?a=1"},
      {"[Other]\nKenAllUrl=http://elsewhere/k.zip\n", defaults.kenAll, defaults.jigyosyo},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteFile(dir.File("Tolvane.ini"), c.ini);
    const UpdateUrls urls = ReadUpdateUrlsFromSettingsFile(dir.File("Tolvane.ini"));
    EXPECT_EQ(urls.kenAll, c.kenAll) << c.ini;
    EXPECT_EQ(urls.jigyosyo, c.jigyosyo) << c.ini;
  }
  // A file that does not exist gives the defaults too.
  EXPECT_EQ(ReadUpdateUrlsFromSettingsFile(dir.File("absent.ini")).kenAll, defaults.kenAll);

  MemoryRegistryFactory registry;
  // Before CreateSettingsKey the registry has no settings key, so the defaults come back.
  EXPECT_EQ(ReadUpdateUrls(registry).kenAll, defaults.kenAll) << "no settings key";
  registry.CreateSettingsKey();
  {
    // Only the offices address is written into the shared store, so the town-area address must
    // stay the default.
    MemoryRegistry reg(registry.store);
    reg.OpenKey(kSettingsKey, false);
    reg.WriteString(setting::kJigyosyoUrl, "https://mirror.test/j.zip");
  }
  EXPECT_EQ(ReadUpdateUrls(registry).jigyosyo, "https://mirror.test/j.zip");
  EXPECT_EQ(ReadUpdateUrls(registry).kenAll, defaults.kenAll);
}

}  // namespace
}  // namespace pomaret::test
