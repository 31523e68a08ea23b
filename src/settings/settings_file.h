// The window's settings file: an INI file under the user's config folder, its values in the
// [General] section, each a text in UTF-8 as desktop programs write INI values (quoted when they
// hold a comma, a semicolon or an outer space; backslash escapes for control characters). The
// window writes it; the window and the command line read it, both through this one reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pomaret {

// `configDir`/Orvelle/Tolvane.ini; with `configDir` empty, under $XDG_CONFIG_HOME when that is an
// absolute path, else under $HOME/.config. Empty when neither tells a folder.
std::string SettingsFilePath(const std::string& configDir = {});

class SettingsFile {
 public:
  // Reads the file at `path`; false when it cannot be read, a missing file included. Bytes that
  // are no INI at all read as whatever values they happen to hold.
  bool Load(const std::string& path);
  // Writes every value to `path` in one step: a file beside it, renamed over it.
  bool Save(const std::string& path) const;

  // The value of `name`; none when it is absent or not a plain text (a list, or a value of
  // another kind that another program stored).
  std::optional<std::string> Find(std::string_view name) const;
  bool Contains(std::string_view name) const;
  void Set(std::string_view name, std::string_view value);

 private:
  struct Entry {
    std::string name;
    std::string raw;  // as the file holds it
  };
  std::vector<Entry> values_;
  // The other sections, kept as they stand.
  std::string otherSections_;
};

// A value as the file holds it, and back; none when `raw` is no plain text.
std::string EscapedValue(std::string_view value);
std::optional<std::string> UnescapedValue(std::string_view raw);

}  // namespace pomaret
