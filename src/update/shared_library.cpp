/*
 * Wraps dlopen, resolving every symbol at load time and keeping them local, and dlsym. A failed
 * load gives the loader's error as the reason, or the library's name when the loader has none.
 */
#include "update/shared_library.h"

#include <dlfcn.h>

namespace pomaret {

void* LoadSharedLibrary(const char* soname, std::string& why) {
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    why = error ? error : soname;
  }
  return library;
}

void* FindSymbol(void* library, const char* name) { return ::dlsym(library, name); }

}  // namespace pomaret
