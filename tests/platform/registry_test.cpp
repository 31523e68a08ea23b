/*
 * Tests MemoryRegistry over a MemoryRegistryStore: keys opened with or without creation, values
 * that a second accessor on the same store reads back, read-only opens, separate roots, and a
 * store that refuses writes.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

namespace pomaret {
namespace {

TEST(MemoryRegistry, KeysOpenAsTheSettingsCodeExpects) {
  MemoryRegistryStore store;
  MemoryRegistry reg(store);
  // OpenKey with false does not create, so on an empty store it fails just like the read-only
  // open.
  EXPECT_FALSE(reg.OpenKey(kSettingsKey, false)) << "no key yet, and not allowed to create";
  EXPECT_FALSE(reg.OpenKeyReadOnly(kSettingsKey));
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  EXPECT_TRUE(reg.WriteString("CurrentDir", "/data"));
  reg.CloseKey();

  MemoryRegistry other(store);  // a new accessor sees what the first one wrote
  ASSERT_TRUE(other.OpenKeyReadOnly(kSettingsKey));
  std::string v;
  EXPECT_TRUE(other.ReadString("CurrentDir", v));
  EXPECT_EQ(v, "/data");
  EXPECT_FALSE(other.ReadString("Absent", v));
  EXPECT_EQ(v, "");
  EXPECT_FALSE(other.WriteString("CurrentDir", "/x")) << "opened read-only";

  // Root is a public field switched in place; the key made under CurrentUser is not found under
  // LocalMachine.
  other.Root = RootKey::LocalMachine;
  EXPECT_FALSE(other.KeyExists(kSettingsKey)) << "roots are separate";
  other.Root = RootKey::CurrentUser;
  EXPECT_TRUE(other.DeleteKey(kSettingsKey));
  EXPECT_FALSE(other.KeyExists(kSettingsKey));
}

TEST(MemoryRegistry, AReadOnlyStoreRefusesWrites) {
  MemoryRegistryStore store;
  MemoryRegistry(store).OpenKey(kSettingsKey, true);
  // The key is made first through a temporary accessor. Once the store is read-only, opening
  // without creation still works, but writing and deleting fail.
  store.readOnly = true;
  MemoryRegistry reg(store);
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_FALSE(reg.WriteString("CurrentDir", "/data"));
  EXPECT_FALSE(reg.DeleteKey(kSettingsKey));
}

}  // namespace
}  // namespace pomaret
