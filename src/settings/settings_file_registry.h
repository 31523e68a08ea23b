// TRegistry over the window's settings file: the settings key is the file, and the shell-folders
// key answers, read-only, with the desktop and applications folders the caller gives.
#pragma once

#include <memory>
#include <string>

#include "platform/registry.h"
#include "settings/settings_file.h"

namespace pomaret {

struct ShellFolders {
  std::string desktop;    // the value "Desktop"
  std::string startMenu;  // the value "Start Menu": the applications folder of the menu
};

class SettingsFileRegistry final : public TRegistry {
 public:
  SettingsFileRegistry(std::string path, ShellFolders folders)
      : path_(std::move(path)), folders_(std::move(folders)) {}

  bool OpenKey(const std::string& key, bool canCreate) override;
  bool OpenKeyReadOnly(const std::string& key) override;
  void CloseKey() override { open_ = Open::None; }
  bool KeyExists(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;
  bool ValueExists(const std::string& name) override;
  bool ReadString(const std::string& name, std::string& value) override;
  // Writes the whole file at once, so that a crash leaves the file as it was or as it is now.
  bool WriteString(const std::string& name, const std::string& value) override;

 private:
  enum class Open { None, Settings, ShellFolders };
  bool OpenSettings(bool readOnly);

  std::string path_;
  ShellFolders folders_;
  Open open_ = Open::None;
  bool readOnly_ = false;
  SettingsFile file_;
};

class SettingsFileRegistryFactory : public RegistryFactory {
 public:
  SettingsFileRegistryFactory(std::string path, ShellFolders folders)
      : path_(std::move(path)), folders_(std::move(folders)) {}
  std::unique_ptr<TRegistry> NewRegistry() override {
    return std::make_unique<SettingsFileRegistry>(path_, folders_);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  ShellFolders folders_;
};

// One value of the settings key in the file at `path`; empty when the file or the value is absent.
std::string ReadSettingsFileValue(const std::string& path, const std::string& name);

}  // namespace pomaret
