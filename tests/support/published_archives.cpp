/*
 * Builds the zip archives an update downloads and serves them from a test HTTP server. Each CSV is
 * zipped as the only member of an archive in a temporary directory, and the archive is read back
 * as bytes. The generated CSVs follow the published column layout with CRLF line ends, and are
 * converted from UTF-8 to CP932 as the last step, so the bytes a test serves are CP932 like the
 * published files.
 */
#include "support/published_archives.h"

#include <cstdio>

#include "platform/codepage.h"
#include "support/temp_dir.h"
#include "support/zip_fixture.h"

namespace pomaret::test {

// The temporary directory is removed when this function returns, so the archive is read into
// memory before that happens.
std::string ZippedFile(const std::string& member, const std::string& bytes) {
  TempDir dir;
  WriteZip(dir.File("a.zip"), {{member, bytes}});
  return ReadFile(dir.File("a.zip"));
}

void ServePublishedArchives(HttpTestServer& server, const std::string& kenAllCsv,
                            const std::string& jigyosyoCsv, const std::string& kenAllPath,
                            const std::string& jigyosyoPath) {
  server.Serve(kenAllPath, {200, ZippedFile("KEN_ALL.CSV", kenAllCsv)});
  server.Serve(jigyosyoPath, {200, ZippedFile("JIGYOSYO.CSV", jigyosyoCsv)});
}

namespace {
constexpr int kCities = 10;
constexpr int kTownsPerCity = 43;  // 47 x 10 x 43 = 20,210 town areas
}  // namespace

// Each row pairs a five-digit prefecture-and-city code with a seven-digit code that adds the town
// number. For example, prefecture 13, city 1, town 7 gives 13001 and 1300107. The loops nest
// prefecture, then city, then town, so the rows come out in code order.
std::string PublishedShapeKenAll() {
  std::string csv;
  char line[256];
  for (int pref = 1; pref <= 47; ++pref) {
    for (int city = 1; city <= kCities; ++city) {
      for (int town = 0; town < kTownsPerCity; ++town) {
        std::snprintf(line, sizeof line,
                      "%02d%03d,\"%03d  \",\"%02d%03d%02d\",\"ｹﾝ\",\"ｼ\",\"ﾁｮｳ%d\",\"県%d\","
                      "\"市%d\",\"町%d\",0,0,0,0,0,0\r\n",
                      pref, city, pref, pref, city, town, town, pref, city, town);
        csv += line;
      }
    }
  }
  return Utf8ToCp932(csv);
}

std::string PublishedShapeJigyosyo() {
  std::string csv;
  char line[256];
  for (int pref = 1; pref <= 47; ++pref) {
    std::snprintf(line, sizeof line,
                  "%02d001,\"ｼﾞｷﾞｮｳｼｮ\",\"事業所%d\",\"県%d\",\"市1\",\"町0\",\"1-1\","
                  "\"%02d00199\",\"%03d  \",\"X\",0,0,0\r\n",
                  pref, pref, pref, pref, pref);
    csv += line;
  }
  return Utf8ToCp932(csv);
}

HttpTestServer::Reply HangingReply() {
  // The body is 1 << 20 = 1,048,576 bytes. How much of it is sent before the reply hangs is
  // decided by the server's Stall mode.
  return {200, std::string(1 << 20, 'x'), HttpTestServer::Mode::Stall};
}

}  // namespace pomaret::test
