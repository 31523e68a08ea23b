// libcurl, loaded when the first download starts instead of when the program starts: linked in,
// it and the two dozen libraries it needs would be loaded by every `pomaret-cli find`, whose whole
// run is shorter than their loading.
#pragma once

#include <curl/curl.h>

#include <string>

namespace pomaret {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
};

// The loaded and initialised library, or null with `why` set when it cannot be loaded (the
// package depends on it, so this is a broken installation). Thread-safe; loads once.
const CurlLibrary* LoadCurl(std::string& why);

}  // namespace pomaret
