#include "support/published_archives.h"

#include "support/temp_dir.h"
#include "support/zip_fixture.h"

namespace pomaret::test {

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

HttpTestServer::Reply HangingReply() {
  return {200, std::string(1 << 20, 'x'), HttpTestServer::Mode::Stall};
}

}  // namespace pomaret::test
