// TRegistry: the settings store, one open key at a time as the program uses it. Values are
// strings of UTF-8 text as stored; callers convert code-page text at their edge.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace pomaret {

enum class RootKey { CurrentUser, LocalMachine };

// The program's settings key under RootKey::CurrentUser.
inline constexpr const char* kSettingsKey = "\\Software\\Orvelle\\Tolvane";
// The desktop's folders under RootKey::CurrentUser, read-only: values "Desktop" and "Start Menu".
inline constexpr const char* kShellFoldersKey =
    "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class TRegistry {
 public:
  virtual ~TRegistry() = default;

  RootKey Root = RootKey::CurrentUser;

  // Opens `key` for reading and writing; with `canCreate` false it fails when the key is absent.
  virtual bool OpenKey(const std::string& key, bool canCreate) = 0;
  virtual bool OpenKeyReadOnly(const std::string& key) = 0;
  virtual void CloseKey() = 0;
  virtual bool KeyExists(const std::string& key) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;

  // Expect an open key. ReadString gives false (and leaves `value` empty) when the value is
  // absent or cannot be read; WriteString false when it cannot be written.
  virtual bool ValueExists(const std::string& name) = 0;
  virtual bool ReadString(const std::string& name, std::string& value) = 0;
  virtual bool WriteString(const std::string& name, const std::string& value) = 0;
};

// A registry held in memory: for the command line and for tests. A store outlives the accessors
// made on it, as the real registry outlives a TRegistry object.
class MemoryRegistryStore {
 public:
  using Values = std::map<std::string, std::string>;
  std::map<std::pair<RootKey, std::string>, Values> keys;
  // When set, every write fails: a settings store that cannot be written.
  bool readOnly = false;
};

class MemoryRegistry final : public TRegistry {
 public:
  explicit MemoryRegistry(MemoryRegistryStore& store) : store_(store) {}

  bool OpenKey(const std::string& key, bool canCreate) override;
  bool OpenKeyReadOnly(const std::string& key) override;
  void CloseKey() override { open_ = nullptr; }
  bool KeyExists(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;
  bool ValueExists(const std::string& name) override;
  bool ReadString(const std::string& name, std::string& value) override;
  bool WriteString(const std::string& name, const std::string& value) override;

 private:
  MemoryRegistryStore& store_;
  MemoryRegistryStore::Values* open_ = nullptr;
  bool openReadOnly_ = false;
};

// Makes a registry accessor for one use; the window hands in the settings-file backend, the
// command line and tests an in-memory one.
class RegistryFactory {
 public:
  virtual ~RegistryFactory() = default;
  virtual std::unique_ptr<TRegistry> NewRegistry() = 0;
};

}  // namespace pomaret
