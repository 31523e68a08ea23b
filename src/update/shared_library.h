// A shared library loaded on first use rather than at start-up, and its functions looked up.
#pragma once

#include <mutex>
#include <string>

namespace pomaret {

// The handle of `soname`, or null with `why` set to the loader's reason.
void* LoadSharedLibrary(const char* soname, std::string& why);

void* FindSymbol(void* library, const char* name);

// Fills `function` with the library's `name`; false when it is missing.
template <typename F>
bool Bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(FindSymbol(library, name));
  return function != nullptr;
}

// Loads `soname` once for the whole program and fills the table of its functions by `bindAll`,
// which returns false when one is missing or the library's set-up fails; every later call gives
// the same answer. The table, or null with `why` set.
template <typename Api, typename BindAll>
const Api* LoadOnce(const char* soname, std::string& why, BindAll bindAll) {
  static Api api{};
  static std::string failure;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [&] {
    void* library = LoadSharedLibrary(soname, failure);
    if (!library) return;
    loaded = bindAll(library, api);
    if (!loaded) failure = std::string(soname) + ": a function is missing or would not set up";
  });
  why = failure;
  return loaded ? &api : nullptr;
}

}  // namespace pomaret
