#include "update/download.h"

#include <cstdlib>
#include <memory>

#include "platform/file_stream.h"
#include "update/curl_library.h"
#include "update/update_texts.h"

namespace pomaret {

namespace {

struct Transfer {
  TFileStream* out;
  const DownloadOptions* options;
  std::int64_t written = 0;
  bool writeFailed = false;
  bool tooLarge = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t->written + static_cast<std::int64_t>(bytes) > t->options->maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  if (!t->out->WriteExact(data, bytes)) {
    t->writeFailed = true;
    return 0;
  }
  t->written += static_cast<std::int64_t>(bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (!t->options->progress) return 0;
  return t->options->progress(now, total > 0 ? total : -1) ? 0 : 1;
}

// Loopback addresses never go through a proxy, whatever the environment names as one; the
// user's own exceptions are kept.
std::string NoProxyList() {
  std::string list = "127.0.0.1,localhost,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) return list + "," + v;
  }
  return list;
}

// The cause of a failed transfer as the user can act on it; the library's text follows it.
const std::string& NetworkCause(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return update_text::kNoSuchHost;
    case CURLE_COULDNT_CONNECT:
      return update_text::kNoConnection;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return update_text::kCutShort;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return update_text::kCertificate;
    case CURLE_OPERATION_TIMEDOUT:
      return update_text::kTimedOut;
    default:
      return update_text::kOtherNetwork;
  }
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
  const auto startsWith = [&](const char* prefix) {
    const std::string p(prefix);
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] + 32) : url[i];
      if (c != p[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

DownloadResult Download(const std::string& url, const std::string& destPath,
                        const DownloadOptions& options) {
  DownloadResult result;
  if (!IsHttpUrl(url)) return result.error = DownloadError::NotHttp, result;
  const CurlLibrary* api = LoadCurl(result.detail);
  if (!api) return result.error = DownloadError::Network, result;

  std::unique_ptr<TFileStream> out = TFileStream::Create(destPath);
  if (!out) return result.error = DownloadError::Write, result;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
  if (!curl) return result.error = DownloadError::Network, result;

  Transfer transfer{out.get(), &options};
  char errorText[CURL_ERROR_SIZE] = "";
  const std::string noProxy = NoProxyList();
  CURL* c = curl.get();
  api->easy_setopt(c, CURLOPT_URL, url.c_str());
  // Redirects too may lead only to http(s): no file://, no other scheme a server could name.
  api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  api->easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  api->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());
  api->easy_setopt(c, CURLOPT_USERAGENT, "pomaret/2.9");
  api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.stallSeconds));
  api->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallSeconds));
  api->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  api->easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  api->easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  api->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api->easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = api->easy_perform(c);
  api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.httpStatus);
  result.detail = errorText[0] ? errorText : api->easy_strerror(code);
  if (transfer.writeFailed) {
    result.error = DownloadError::Write;
  } else if (transfer.tooLarge) {
    result.error = DownloadError::TooLarge;
  } else if (code == CURLE_HTTP_RETURNED_ERROR) {
    result.error = DownloadError::Http;
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = DownloadError::Stalled;
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = DownloadError::Cancelled;
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    result.error = DownloadError::NotHttp;
  } else if (code != CURLE_OK) {
    result.error = DownloadError::Network;
    result.detail = NetworkCause(code) + ": " + result.detail;
  } else if (!out->Sync()) {
    result.error = DownloadError::Write;
  }
  return result;
}

}  // namespace pomaret
