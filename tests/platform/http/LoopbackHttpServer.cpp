/*
 * Serves canned HTTP answers to the client tests on top of RawSocketServer. A test fills a table
 * of paths through route and redirect; each connection runs serve on its own thread, which reads
 * one request, looks up the answer and writes it in a single send. The table is shared between the
 * test thread and the connection threads, so access to it takes the mutex.
 */
#include "platform/http/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/http/RawSocketServer.h"

namespace ct::test {
namespace {

// The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
// which a plain char can hold.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The value of header `name` in a request head, or empty.
std::string headerValue(const std::string& head, const std::string& name) {
  // The leading line break ties the match to the start of a header line, so "Type" does not match
  // inside "Content-Type". Lowering keeps the length, so positions found in the folded copy are
  // valid in the original head, from which the value is cut with its case intact.
  const std::string wanted = "\r\n" + lower(name) + ":";
  const std::string folded = lower(head);
  const auto at = folded.find(wanted);
  if (at == std::string::npos) return {};
  auto begin = at + wanted.size();
  const auto end = head.find("\r\n", begin);
  while (begin < end && head[begin] == ' ') ++begin;
  return head.substr(begin, end - begin);
}

std::string reasonFor(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

struct LoopbackHttpServer::Impl {
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType;
    // Non-empty only for redirects; answerFor and serve tell the two kinds of answer apart by it.
    std::string location;
  };

  std::mutex mutex;
  std::map<std::string, Answer, std::less<>> answers;
  // Declared last on purpose: connection threads use the mutex and the table, so both must exist
  // before the server starts and must outlive it. Members are destroyed in reverse order, and the
  // server's destructor joins its threads first.
  RawSocketServer server{[this](RawConnection& connection) { serve(connection); }};

  Answer answerFor(const std::string& method, const std::string& path, const std::string& head,
                   const std::string& body) {
    if (method == "POST" && path == "/echo") return {200, headerValue(head, "Content-Type") + "|" + body, "text/plain", {}};
    std::lock_guard lock(mutex);
    auto found = answers.find(path);
    // Redirects answer every method; other routes only GET.
    if (found == answers.end() || (method != "GET" && found->second.location.empty()))
      return {404, "no such route", "text/plain", {}};
    // Returns a copy made under the lock, so the reply can be built and sent while a test changes
    // the table.
    return found->second;
  }

  void serve(RawConnection& connection) {
    const auto head = connection.readRequestHead();
    if (!head) return;
    const auto methodEnd = head->find(' ');
    const auto pathEnd = head->find(' ', methodEnd + 1);
    // A request line without two spaces has no path to look up; the connection is closed without
    // an answer.
    if (methodEnd == std::string::npos || pathEnd == std::string::npos) return;
    const std::string method = head->substr(0, methodEnd);
    const std::string path = head->substr(methodEnd + 1, pathEnd - methodEnd - 1);
    const std::string length = headerValue(*head, "Content-Length");
    // Without a Content-Length the count is 0 and readBytes returns an empty body at once instead
    // of waiting for bytes.
    const auto body = connection.readBytes(length.empty() ? 0 : std::stoul(length));
    if (!body) return;
    const Answer answer = answerFor(method, path, *head, *body);
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonFor(answer.status) + "\r\n";
    if (!answer.location.empty()) reply += "Location: " + answer.location + "\r\n";
    reply += "Content-Type: " + answer.contentType + "\r\nContent-Length: " + std::to_string(answer.body.size()) +
             "\r\nConnection: close\r\n\r\n" + answer.body;
    connection.send(reply);
  }
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::route(std::string path, int status, std::string body, std::string contentType) {
  std::lock_guard lock(impl_->mutex);
  // Assignment replaces an earlier answer for the same path, including a redirect.
  impl_->answers[std::move(path)] = Impl::Answer{status, std::move(body), std::move(contentType), {}};
}

void LoopbackHttpServer::redirect(std::string path, std::string location, int status) {
  std::lock_guard lock(impl_->mutex);
  impl_->answers[std::move(path)] = Impl::Answer{status, {}, "text/plain", std::move(location)};
}

std::string LoopbackHttpServer::url(std::string_view path) const { return impl_->server.url(path); }

}  // namespace ct::test
