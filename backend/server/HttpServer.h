// motocross-server's connections: an event-driven HTTP/1.1 server (Boost.Beast
// over Boost.Asio) on a few threads, however many clients are connected.
// It owns framing and the limits that keep a connection from costing more
// than its share (deadlines, header caps, a connection cap); what a request
// means is the handler's business. Requests on one connection are answered
// in the order they came, one at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "backend/server/HttpMessage.h"

namespace moto::backend {

struct HttpServerState;

struct HttpServerSettings {
  int threads = 0;                         // event loops; 0 = half the cores, at least 2
  double requestSeconds = 10;              // from a request's first byte to its last
  double idleSeconds = 30;                 // a kept-alive connection with nothing sent
  std::size_t maxHeaderBytes = 16 * 1024;  // request line and headers; 431 beyond
  int maxHeaderCount = 64;                 // header lines; 431 beyond
  std::size_t maxBodyBytes = 64 * 1024;    // 413 beyond
  int maxConnections = 20000;              // beyond: 503 and closed at once
};

class HttpServer {
 public:
  // Answers a request: calls `reply` exactly once, on any thread, now or
  // later (a sign-in waits for its hash). `ClientGone` tells a handler that
  // kept a request whether its client has hung up meanwhile.
  using Reply = std::function<void(HttpResponse)>;
  using ClientGone = std::function<bool()>;
  using Handler = std::function<void(const HttpRequest&, Reply, ClientGone)>;
  // The answer the server gives by itself (400, 413, 431, 503) with this
  // status: the handler's owner says what its body looks like.
  using Refusal = std::function<HttpResponse(int status)>;

  HttpServer(HttpServerSettings settings, Handler handler, Refusal refusal);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds; port 0 takes a free one. The port bound, or -1 with `error` set.
  int Listen(const std::string& host, int port, std::string& error);
  // Serves until Stop(); returns once every thread is done.
  void Run();
  // From any thread (not a signal handler).
  void Stop();

  // Connections open now.
  int connections() const;

 private:
  std::shared_ptr<HttpServerState> state_;
};

}  // namespace moto::backend
