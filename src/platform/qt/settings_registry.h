// TRegistry over the desktop's settings: the settings key is an INI file under the user's config
// folder ($XDG_CONFIG_HOME/Orvelle/Tolvane.ini), and the Shell Folders key answers, read-only,
// with the desktop's standard folders.
#pragma once

#include <QString>
#include <memory>

#include "platform/registry.h"

namespace pomaret {

class SettingsRegistry final : public TRegistry {
 public:
  // `configDir` empty: the desktop's config folder.
  explicit SettingsRegistry(QString configDir = {});
  ~SettingsRegistry() override;

  bool OpenKey(const std::string& key, bool canCreate) override;
  bool OpenKeyReadOnly(const std::string& key) override;
  void CloseKey() override;
  bool KeyExists(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;
  bool ValueExists(const std::string& name) override;
  bool ReadString(const std::string& name, std::string& value) override;
  bool WriteString(const std::string& name, const std::string& value) override;

  // The file that holds the settings key.
  static QString SettingsFile(const QString& configDir = {});

 private:
  enum class Open { None, Settings, ShellFolders };
  bool OpenSettings(bool readOnly);

  QString configDir_;
  Open open_ = Open::None;
  bool readOnly_ = false;
  struct Store;
  std::unique_ptr<Store> store_;
};

class SettingsRegistryFactory final : public RegistryFactory {
 public:
  explicit SettingsRegistryFactory(QString configDir = {}) : configDir_(std::move(configDir)) {}
  std::unique_ptr<TRegistry> NewRegistry() override {
    return std::make_unique<SettingsRegistry>(configDir_);
  }

 private:
  QString configDir_;
};

}  // namespace pomaret
