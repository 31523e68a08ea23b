/*
 * Binds the libcurl functions the downloader calls and initialises the library, through LoadOnce,
 * on the first call.
 */
#include "update/curl_library.h"

#include "update/shared_library.h"

namespace pomaret {

const CurlLibrary* LoadCurl(std::string& why) {
  // The soname of libcurl's stable ABI, the one the development package's headers describe.
  return LoadOnce<CurlLibrary>("libcurl.so.4", why, [](void* library, CurlLibrary& curl) {
    // curl_global_init is called last in the chain, only once all seven functions are bound, so a
    // failed initialisation makes the binder return false just as a missing symbol does.
    return Bind(library, "curl_global_init", curl.global_init) &&
           Bind(library, "curl_easy_init", curl.easy_init) &&
           Bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
           Bind(library, "curl_easy_setopt", curl.easy_setopt) &&
           Bind(library, "curl_easy_perform", curl.easy_perform) &&
           Bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
           Bind(library, "curl_easy_strerror", curl.easy_strerror) &&
           curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
}

}  // namespace pomaret
