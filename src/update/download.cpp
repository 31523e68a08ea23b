#include "update/download.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/file_stream.h"
#include "update/curl_library.h"
#include "update/update_texts.h"

namespace pomaret {

namespace {

using Clock = std::chrono::steady_clock;

// The time limits, measured here rather than by libcurl: its low-speed check averages over a
// window of its own, so a body that stops mid-way was given up seconds after the stall limit.
class TimeLimits {
 public:
  explicit TimeLimits(const DownloadOptions& options) : options_(options) {
    samples_.push_back({start_, 0});
  }
  // Called at least once a second with the bytes so far; the error that ends the download, if any.
  DownloadError Check(std::int64_t received, Clock::time_point now = Clock::now()) {
    if (received > samples_.back().bytes) {
      lastData_ = now;
      samples_.push_back({now, received});
    }
    if (now - lastData_ >= std::chrono::seconds(options_.stallSeconds)) {
      return DownloadError::Stalled;
    }
    if (options_.pace.totalSeconds > 0 &&
        now - start_ >= std::chrono::seconds(options_.pace.totalSeconds)) {
      return DownloadError::TooLong;
    }
    if (options_.pace.minBytesPerSecond <= 0 || options_.pace.rateWindowSeconds <= 0) {
      return DownloadError::None;
    }
    const auto window = std::chrono::seconds(options_.pace.rateWindowSeconds);
    if (now - start_ < window) return DownloadError::None;
    // The bytes of the last window: from the last sample at or before its start.
    while (samples_.size() > 1 && samples_[1].at <= now - window) samples_.pop_front();
    const std::int64_t inWindow = received - samples_.front().bytes;
    if (inWindow <
        std::int64_t{options_.pace.minBytesPerSecond} * options_.pace.rateWindowSeconds) {
      return DownloadError::TooSlow;
    }
    return DownloadError::None;
  }

 private:
  struct Sample {
    Clock::time_point at;
    std::int64_t bytes;
  };
  const DownloadOptions& options_;
  const Clock::time_point start_ = Clock::now();
  Clock::time_point lastData_ = start_;
  std::deque<Sample> samples_;
};

struct Transfer {
  TFileStream* out;
  const DownloadOptions* options;
  TimeLimits limits{*options};
  std::int64_t written = 0;
  bool writeFailed = false;
  bool tooLarge = false;
  DownloadError timedOut = DownloadError::None;
  // The Location header of the last response, where a redirect leads, and the address that
  // answered with it.
  std::string location = {};
  std::string locationFrom = {};
  const CurlLibrary* api = nullptr;
  CURL* curl = nullptr;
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

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::string lower = line.substr(0, 9);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  if (lower.starts_with("http/")) t->location.clear();
  if (lower == "location:") {
    const std::size_t value = line.find_first_not_of(" \t", 9);
    t->location = value == std::string::npos ? std::string() : line.substr(value);
    // Still the address that answered: libcurl moves on only after the headers.
    const char* from = nullptr;
    t->api->easy_getinfo(t->curl, CURLINFO_EFFECTIVE_URL, &from);
    t->locationFrom = from ? from : "";
  }
  return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  t->timedOut = t->limits.Check(t->written);
  if (t->timedOut != DownloadError::None) return 1;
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
  transfer.api = api;
  transfer.curl = curl.get();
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
  api->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  api->easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  api->easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  api->easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  api->easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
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
  } else if (transfer.timedOut != DownloadError::None) {
    result.error = transfer.timedOut;
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = DownloadError::Cancelled;
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    result.error = DownloadError::NotHttp;
    // The address given was http(s), so a redirect led elsewhere: both are told.
    result.refusedUrl = transfer.location;
    result.redirectedBy = transfer.locationFrom;
  } else if (code != CURLE_OK) {
    result.error = DownloadError::Network;
    result.detail = NetworkCause(code) + ": " + result.detail;
  } else if (!out->Sync()) {
    result.error = DownloadError::Write;
  }
  return result;
}

}  // namespace pomaret
