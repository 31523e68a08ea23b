// One HTTP(S) download to a file with libcurl: progress, cancel, a stall limit, and the failure
// kinds the update tells apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pomaret {

enum class DownloadError {
  None,
  NotHttp,    // the address is not http:// or https://
  Http,       // the server answered with an error status
  Stalled,    // no data for the stall limit
  TooSlow,    // less than the floor rate over the rate window
  TooLong,    // still running at the total limit
  Network,    // no connection, a cut transfer, a TLS failure, ...
  Write,      // the file could not be written (a full disk)
  TooLarge,   // more than any published archive could be
  Cancelled,  // the progress callback asked to stop
};

struct DownloadResult {
  DownloadError error = DownloadError::None;
  long httpStatus = 0;
  std::string detail;  // libcurl's text for a network failure
  // NotHttp after a redirect: the address refused, and the one that redirected there.
  std::string refusedUrl;
  std::string redirectedBy;
};

// How long a download may take besides the stall limit: one that brings fewer than
// minBytesPerSecond on average over any rateWindowSeconds stops, and so does one still running
// after totalSeconds, since a server that trickles a few bytes now and then never stalls yet would
// keep the folder locked for ever. 0: no such limit.
struct DownloadPace {
  int minBytesPerSecond = 1024;
  int rateWindowSeconds = 60;
  int totalSeconds = 3600;
};

struct DownloadOptions {
  int stallSeconds = 30;
  DownloadPace pace = {};
  std::int64_t maxBytes = std::int64_t{200} << 20;
  // Called as bytes arrive with the bytes so far and the announced size (-1 when unknown);
  // returning false cancels the download.
  std::function<bool(std::int64_t received, std::int64_t total)> progress;
};

// True for an address libcurl will be allowed to fetch: http:// or https://, any case.
bool IsHttpUrl(const std::string& url);

// Fetches `url` into `destPath` (created or truncated, flushed to disk when complete). On
// failure `destPath` may hold part of the body: the caller removes it.
DownloadResult Download(const std::string& url, const std::string& destPath,
                        const DownloadOptions& options);

}  // namespace pomaret
