#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace ct::test {

// A small HTTP/1.1 server on 127.0.0.1 and a free port (one request per connection,
// answers with Content-Length and Connection: close), serving until destroyed. Routes may be
// added at any time; an unknown path answers 404. Routes answer GET, redirects any method. A
// POST to "/echo" answers 200 with "<content type>|<body>".
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void route(std::string path, int status, std::string body, std::string contentType = "text/plain");
  void redirect(std::string path, std::string location, int status = 302);
  std::string url(std::string_view path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ct::test
