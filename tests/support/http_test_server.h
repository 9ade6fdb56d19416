// The loopback HTTP server tools/test.sh starts for the tests (tools/http_test_server.py).
#pragma once

#include <string>
#include <vector>

namespace tovik::test {

// Its port, read from the file TOVIK_TEST_HTTP_PORT_FILE names; 0 when there is none.
int HttpTestServerPort();
// "http://127.0.0.1:<port>" + path.
std::string HttpTestServerUrl(const std::string& path);

// One HTTP/1.0 exchange over a plain socket: the whole raw answer (status line, headers, body),
// empty when the server cannot be reached. For checking the server itself, not the clients.
std::string RawHttpExchange(const std::string& request);

// A tag no other test uses: requests to HttpTestServerUrl("/t/" + tag + "/...") are recorded.
std::string UniqueTag(const std::string& prefix);
// The path "/reply/<status>/<hex of body>", which the server answers with that status and
// exactly these body bytes; a fixed path may follow it.
std::string CannedReplyPath(int status, const std::string& body);

// The requests recorded under the tag, oldest first: request line and raw header lines as they
// arrived (each ending in CR LF), a blank line, then the body.
std::vector<std::string> RecordedRequests(const std::string& tag);
// The header lines of one recorded request, without the request line.
std::vector<std::string> RecordedHeaderLines(const std::string& request);

// How many of the lines start with the prefix.
int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace tovik::test
