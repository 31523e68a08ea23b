// A shared library loaded on first use rather than at start-up, and its functions looked up.
#pragma once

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

}  // namespace pomaret
