#include "backend/server/HttpServer.h"

#include <sys/socket.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace moto::backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct HttpServerState {
  HttpServerSettings settings;
  HttpServer::Handler handler;
  HttpServer::Refusal refusal;
  // Pending handlers hold this state, and the io_context holds them: the
  // server's destructor ends the cycle by destroying the io_context (and
  // the objects bound to it first).
  std::unique_ptr<asio::io_context> io = std::make_unique<asio::io_context>();
  std::optional<tcp::acceptor> acceptor{std::in_place, *io};
  std::optional<asio::steady_timer> retry{std::in_place, *io};
  std::atomic<int> open{0};
  std::atomic<bool> stopped{false};
};

namespace {

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

// A refused connection is read for this long (and this much) after its
// answer, so closing it does not reset the answer away.
constexpr double kLingerSeconds = 2;
constexpr std::size_t kLingerBytes = 1 << 20;

std::string Text(beast::string_view v) { return std::string(v.data(), v.size()); }

bool IsParseError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_method).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

// One connection, on a strand of its own: read a request, hand it over,
// write the answer, read the next (pipelined ones wait in the buffer).
class Session : public std::enable_shared_from_this<Session> {
 public:
  // A refused connection is not counted: it only lingers a moment.
  Session(tcp::socket socket, std::shared_ptr<HttpServerState> state, bool counted)
      : stream_(std::move(socket)), state_(std::move(state)), counted_(counted) {
    if (counted_) ++state_->open;
  }
  ~Session() {
    if (counted_) --state_->open;
  }

  void Start() {
    beast::error_code ec;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    if (ec) return Close();
    remote_ = peer.address().is_v4() || !peer.address().to_v6().is_v4_mapped()
                  ? peer.address().to_string()
                  : peer.address().to_v6().to_v4().to_string();
    WaitForRequest();
  }
  void StartRefused(int status) { Refuse(status); }

 private:
  // The idle time-out runs until a request's first byte; from then on the
  // whole request has requestSeconds, however slowly it trickles in.
  void WaitForRequest() {
    if (buffer_.size() > 0) return ReadHeader();
    stream_.expires_after(Seconds(state_->settings.idleSeconds));
    stream_.async_read_some(buffer_.prepare(2048),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec) return self->Close();
                              self->buffer_.commit(n);
                              self->ReadHeader();
                            });
  }

  void ReadHeader() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(state_->settings.maxHeaderBytes));
    parser_->body_limit(state_->settings.maxBodyBytes);
    stream_.expires_after(Seconds(state_->settings.requestSeconds));
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  // RFC 9112 framing: a body is delimited one way only. Beast already
  // refuses differing Content-Lengths and Content-Length after chunked;
  // here Transfer-Encoding with any Content-Length, or not ending in
  // chunked, is refused too, since a proxy may read either.
  void OnHeader(beast::error_code ec) {
    if (ec) return Failed(ec);
    const auto& head = parser_->get();
    if (std::distance(head.begin(), head.end()) > state_->settings.maxHeaderCount) return Refuse(431);
    const bool length = head.find(http::field::content_length) != head.end();
    const bool encoding = head.find(http::field::transfer_encoding) != head.end();
    if (encoding && (length || !parser_->chunked())) return Refuse(400);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
  }

  void OnBody(beast::error_code ec) {
    if (ec) return Failed(ec);
    Dispatch();
  }

  void Failed(const beast::error_code& ec) {
    if (ec == http::error::header_limit) return Refuse(431);
    if (ec == http::error::body_limit) return Refuse(413);
    if (IsParseError(ec)) return Refuse(400);
    Close();  // time-out, hang-up, reset: nobody to answer
  }

  void Dispatch() {
    auto& message = parser_->get();
    HttpRequest request;
    request.method = Text(message.method_string());
    request.target = Text(message.target());
    for (const auto& field : message)
      request.headers.emplace_back(Text(field.name_string()), Text(field.value()));
    request.body = std::move(message.body());
    request.remoteAddress = remote_;
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    parser_.reset();
    auto self = shared_from_this();
    state_->handler(
        request,
        [self](HttpResponse response) {
          // On the connection's strand already (a read answered at once), the
          // answer is written now; from a pool thread it is queued there.
          asio::dispatch(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
            self->Write(std::move(response));
          });
        },
        [self] { return self->HungUp(); });
  }

  // Whether the client has closed or reset the connection while its request
  // waits; bytes of a next request mean it is still there. The socket stays
  // open until the answer is written, so its descriptor is this client's.
  bool HungUp() {
    char byte;
    const ssize_t n = recv(stream_.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

  void Refuse(int status) {
    keepAlive_ = false;
    HttpResponse response = state_->refusal(status);
    response.close = true;
    Write(std::move(response));
  }

  void Write(HttpResponse r) {
    auto message = std::make_shared<http::response<http::string_body>>();
    message->version(version_);
    message->result(static_cast<unsigned>(r.status));
    message->set(http::field::content_type, r.contentType);
    for (const auto& [name, value] : r.headers) message->set(name, value);
    message->body() = std::move(r.body);
    message->keep_alive(keepAlive_ && !r.close);
    message->prepare_payload();
    keepAlive_ = message->keep_alive();
    stream_.expires_after(Seconds(state_->settings.requestSeconds));
    // One message, one gathered write: head and body leave together.
    http::async_write(stream_, *message,
                      [self = shared_from_this(), message](beast::error_code ec, std::size_t) {
                        if (ec) return self->Close();
                        if (!self->keepAlive_) return self->Linger();
                        self->WaitForRequest();
                      });
  }

  // After the last answer: no more from us, then read what the client still
  // sends (a refused body) until it closes, briefly, before closing.
  void Linger() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(Seconds(kLingerSeconds));
    Drain();
  }
  void Drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->drained_ += n;
                              if (ec || self->drained_ > kLingerBytes) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  std::shared_ptr<HttpServerState> state_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string remote_;
  bool keepAlive_ = true;
  unsigned version_ = 11;
  std::size_t drained_ = 0;
  bool counted_;
};

void Accept(const std::shared_ptr<HttpServerState>& s) {
  s->acceptor->async_accept(asio::make_strand(*s->io), [s](beast::error_code ec, tcp::socket socket) {
    if (s->stopped || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or memory: wait a moment rather than spin.
      s->retry->expires_after(std::chrono::milliseconds(50));
      s->retry->async_wait([s](beast::error_code) { Accept(s); });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (s->open >= s->settings.maxConnections)
      std::make_shared<Session>(std::move(socket), s, false)->StartRefused(503);
    else
      std::make_shared<Session>(std::move(socket), s, true)->Start();
    Accept(s);
  });
}

}  // namespace

HttpServer::HttpServer(HttpServerSettings settings, Handler handler, Refusal refusal)
    : state_(std::make_shared<HttpServerState>()) {
  state_->settings = settings;
  state_->handler = std::move(handler);
  state_->refusal = std::move(refusal);
}

HttpServer::~HttpServer() {
  Stop();
  state_->acceptor.reset();
  state_->retry.reset();
  state_->io.reset();  // destroys the handlers left, and the sessions they hold
}

int HttpServer::Listen(const std::string& host, int port, std::string& error) {
  try {
    tcp::resolver resolver(*state_->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive);
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& a = *state_->acceptor;
    a.open(endpoint.protocol());
    a.set_option(asio::socket_base::reuse_address(true));
    a.bind(endpoint);
    a.listen(asio::socket_base::max_listen_connections);
    return a.local_endpoint().port();
  } catch (const std::exception& e) {
    error = e.what();
    return -1;
  }
}

void HttpServer::Run() {
  Accept(state_);
  const int count = state_->settings.threads > 0
                        ? state_->settings.threads
                        : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (int i = 1; i < count; ++i) threads.emplace_back([s = state_] { s->io->run(); });
  state_->io->run();
  for (std::thread& t : threads) t.join();
}

void HttpServer::Stop() {
  state_->stopped = true;
  state_->io->stop();
}

int HttpServer::connections() const { return state_->open; }

}  // namespace moto::backend
