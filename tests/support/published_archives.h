// The published archives as the update fetches them, for the update's tests in every front end:
// served from a test's HTTP server, each archive one CSV file zipped under its published name.
#pragma once

#include <string>

#include "support/http_test_server.h"

namespace pomaret::test {

// The bytes of a deflated zip archive whose only member is `member`.
std::string ZippedFile(const std::string& member, const std::string& bytes);

// Serves KEN_ALL.CSV zipped at `kenAllPath` and JIGYOSYO.CSV zipped at `jigyosyoPath`.
void ServePublishedArchives(HttpTestServer& server, const std::string& kenAllCsv,
                            const std::string& jigyosyoCsv,
                            const std::string& kenAllPath = "/ken_all.zip",
                            const std::string& jigyosyoPath = "/jigyosyo.zip");

// A ken_all.csv shaped like the published one (every prefecture, tens of thousands of town areas,
// in code order) and a jigyosyo.csv whose offices lie in its municipalities: data an update takes.
std::string PublishedShapeKenAll();
std::string PublishedShapeJigyosyo();

// A reply that announces a megabyte, sends half of it and then hangs: a download to interrupt.
HttpTestServer::Reply HangingReply();

}  // namespace pomaret::test
