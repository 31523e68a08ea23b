/*
 * Serves TRegistry from a MemoryRegistryStore that several accessors may share: keys are looked up
 * by root and exact name, and the open key is a pointer into the store's map.
 */
#include "platform/registry.h"

namespace pomaret {

bool MemoryRegistry::OpenKey(const std::string& key, bool canCreate) {
  const auto id = std::make_pair(Root, key);
  auto it = store_.keys.find(id);
  if (it == store_.keys.end()) {
    // A read-only store refuses to create a key, though an existing key still opens.
    if (!canCreate || store_.readOnly) return false;
    it = store_.keys.emplace(id, MemoryRegistryStore::Values{}).first;
  }
  open_ = &it->second;
  // Opened this way, writes are allowed unless the store itself is read-only.
  openReadOnly_ = false;
  return true;
}

bool MemoryRegistry::OpenKeyReadOnly(const std::string& key) {
  const auto it = store_.keys.find(std::make_pair(Root, key));
  if (it == store_.keys.end()) return false;
  open_ = &it->second;
  openReadOnly_ = true;
  return true;
}

bool MemoryRegistry::KeyExists(const std::string& key) {
  return store_.keys.count(std::make_pair(Root, key)) != 0;
}

bool MemoryRegistry::DeleteKey(const std::string& key) {
  if (store_.readOnly) return false;
  const auto it = store_.keys.find(std::make_pair(Root, key));
  if (it == store_.keys.end()) return false;
  // Clears the open pointer when its key is erased, so later value calls fail instead of reaching
  // freed values.
  if (open_ == &it->second) open_ = nullptr;
  store_.keys.erase(it);
  return true;
}

bool MemoryRegistry::ValueExists(const std::string& name) {
  return open_ && open_->count(name) != 0;
}

bool MemoryRegistry::ReadString(const std::string& name, std::string& value) {
  value.clear();
  if (!open_) return false;
  const auto it = open_->find(name);
  if (it == open_->end()) return false;
  value = it->second;
  return true;
}

bool MemoryRegistry::WriteString(const std::string& name, const std::string& value) {
  if (!open_ || openReadOnly_ || store_.readOnly) return false;
  (*open_)[name] = value;
  return true;
}

}  // namespace pomaret
