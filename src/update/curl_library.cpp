#include "update/curl_library.h"

#include <mutex>

#include "update/shared_library.h"

namespace pomaret {

const CurlLibrary* LoadCurl(std::string& why) {
  static CurlLibrary curl{};
  static std::string failure;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // The soname of libcurl's stable ABI, the one the development package's headers describe.
    void* library = LoadSharedLibrary("libcurl.so.4", failure);
    if (!library) return;
    loaded = Bind(library, "curl_global_init", curl.global_init) &&
             Bind(library, "curl_easy_init", curl.easy_init) &&
             Bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
             Bind(library, "curl_easy_setopt", curl.easy_setopt) &&
             Bind(library, "curl_easy_perform", curl.easy_perform) &&
             Bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
             Bind(library, "curl_easy_strerror", curl.easy_strerror) &&
             curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!loaded) failure = "libcurl.so.4: curl_global_init";
  });
  why = failure;
  return loaded ? &curl : nullptr;
}

}  // namespace pomaret
