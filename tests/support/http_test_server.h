// The loopback HTTP server tools/test.sh starts for the tests (tools/http_test_server.py).
#pragma once

#include <string>

namespace tovik::test {

// Its port, read from the file TOVIK_TEST_HTTP_PORT_FILE names; 0 when there is none.
int HttpTestServerPort();
// "http://127.0.0.1:<port>" + path.
std::string HttpTestServerUrl(const std::string& path);

// One HTTP/1.0 exchange over a plain socket: the whole raw answer (status line, headers, body),
// empty when the server cannot be reached. For checking the server itself, not the clients.
std::string RawHttpExchange(const std::string& request);

}  // namespace tovik::test
