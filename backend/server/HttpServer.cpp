#include "backend/server/HttpServer.h"

#include <sys/socket.h>

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <charconv>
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
using Clock = std::chrono::steady_clock;
// Sockets and timers bound to their loop's own executor type, not the
// type-erased default: a connection's every operation copied that one.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Timer = asio::basic_waitable_timer<Clock, asio::wait_traits<Clock>, Executor>;

// Each thread runs an event loop of its own and serves the connections
// handed to it from accept to close: no strands, no locks between threads
// on a connection's path (one shared loop measured its queue's lock and the
// strands' bookkeeping among the costliest parts of a cached read).
struct HttpServerState {
  HttpServerSettings settings;
  HttpServer::Handler handler;
  HttpServer::Refusal refusal;
  // Pending handlers hold this state, and the loops hold them: the server's
  // destructor ends the cycle by destroying the loops (and the objects bound
  // to them first).
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> retry;
  std::atomic<int> open{0};
  std::atomic<bool> stopped{false};
  std::size_t nextLoop = 0;  // the acceptor's loop only

  asio::io_context& AcceptLoop() { return *loops.front(); }
};

namespace {

constexpr Clock::time_point kNever = Clock::time_point::max();

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Half the cores, not every one: a loop that finds many sockets ready in
// one wait spends its time on them rather than on going to sleep and being
// woken, and the other half serves the sign-in and write pools. Top-10
// reads per server CPU-second on 15 cores (load 44-55), 3 loops against 7:
// flat out 83-85k against 88-91k, and 125-170k/s against 179-489k/s
// answered, p99 17-27 ms against 9-20 ms; the mix 80/5/13/2 9.7-10.7k
// against 11.8-12.2k; only with 50 ms pauses were fewer loops cheaper,
// 47-50k against 37-43k. With clients that asked slower than the server
// could answer, one loop a core was the dearest (15 loops 60-64k).
int LoopCount(const HttpServerSettings& s) {
  return s.threads > 0 ? s.threads : static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2));
}

// A refused connection is read for this long (and this much) after its
// answer, so closing it does not reset the answer away.
constexpr double kLingerSeconds = 2;
constexpr std::size_t kLingerBytes = 1 << 20;
// What one read asks the kernel for: a whole request of the game's.
constexpr std::size_t kReadBytes = 4096;

std::string Text(beast::string_view v) { return std::string(v.data(), v.size()); }

bool IsParseError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_method).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

void Append(std::string& out, beast::string_view text) { out.append(text.data(), text.size()); }
void AppendNumber(std::string& out, std::size_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}
// A header value never ends the line early, whatever a handler put in it.
void AppendValue(std::string& out, const std::string& value) {
  for (char c : value)
    if (c != '\r' && c != '\n') out.push_back(c);
}

// The status line and headers of an answer, in one piece with room for
// the body's buffer beside it: one gathered write sends both.
std::string Head(const HttpResponse& r, unsigned version, bool keepAlive, std::size_t bodyBytes) {
  std::string head;
  head.reserve(160);
  head += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  AppendNumber(head, static_cast<std::size_t>(r.status));
  head += ' ';
  Append(head, http::obsolete_reason(http::int_to_status(static_cast<unsigned>(r.status))));
  head += "\r\nContent-Type: ";
  AppendValue(head, r.contentType);
  for (const auto& [name, value] : r.headers) {
    head += "\r\n";
    AppendValue(head, name);
    head += ": ";
    AppendValue(head, value);
  }
  head += "\r\nContent-Length: ";
  AppendNumber(head, bodyBytes);
  // HTTP/1.1 keeps a connection unless told; HTTP/1.0 closes unless told.
  if (!keepAlive && version != 10) head += "\r\nConnection: close";
  if (keepAlive && version == 10) head += "\r\nConnection: keep-alive";
  head += "\r\n\r\n";
  return head;
}

// One connection, on its thread's loop: read a request, hand it over, write
// the answer, read the next (pipelined ones wait in the buffer). The socket
// is non-blocking and read and written straight from here: a request is
// read when the loop says bytes have come, and an answer goes out in one
// gathered send; the loop is asked to wait only when the kernel cannot
// take or give more (a composed read or write costs a round through the
// loop even when the bytes are there).
class Session : public std::enable_shared_from_this<Session> {
 public:
  // A refused connection is not counted: it only lingers a moment.
  Session(Socket socket, std::shared_ptr<HttpServerState> state, bool counted)
      : socket_(std::move(socket)),
        timer_(socket_.get_executor()),
        state_(std::move(state)),
        counted_(counted) {
    if (counted_) ++state_->open;
  }
  ~Session() {
    if (counted_) --state_->open;
  }

  void Start() {
    beast::error_code ec;
    const tcp::endpoint peer = socket_.remote_endpoint(ec);
    if (!ec) socket_.non_blocking(true, ec);
    if (ec) return Close();
    remote_ = peer.address().is_v4() || !peer.address().to_v6().is_v4_mapped()
                  ? peer.address().to_string()
                  : peer.address().to_v6().to_v4().to_string();
    Next();
  }
  void StartRefused(int status) {
    beast::error_code ec;
    socket_.non_blocking(true, ec);
    Refuse(status);
  }

 private:
  // ---- Deadlines ------------------------------------------------------
  // One timer a connection, moved only when a deadline comes sooner than
  // the timer is set for: when it fires early it is set again for the
  // deadline then in force. Most requests move the deadline later (idle,
  // then the next idle), so they cost no timer operation at all.
  void Until(Clock::time_point deadline) {
    deadline_ = deadline;
    if (deadline < armed_) Arm(deadline);
  }
  void UntilIn(double seconds) { Until(Clock::now() + Seconds(seconds)); }
  void Arm(Clock::time_point at) {
    armed_ = at;
    timer_.expires_at(at);
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec == asio::error::operation_aborted || self->closed_) return;
      self->armed_ = kNever;
      if (Clock::now() >= self->deadline_) return self->Close();
      if (self->deadline_ != kNever) self->Arm(self->deadline_);
    });
  }

  // ---- Reading --------------------------------------------------------
  // The idle time-out runs until a request's first byte; from then on the
  // whole request has requestSeconds, however slowly it trickles in.
  void Next() {
    if (buffer_.size() > 0) return Parse();
    UntilIn(state_->settings.idleSeconds);
    WaitRead();
  }

  // The loop re-arms the socket when asked to wait, so bytes or a hang-up
  // that came before are seen at once: after an answer, nothing is read
  // until the loop says so (a read then would almost always find nothing).
  void WaitRead() {
    socket_.async_wait(Socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->Close();
      self->ReadNow();
    });
  }

  // What the kernel holds now.
  void ReadNow() {
    beast::error_code ec;
    const std::size_t n = socket_.read_some(buffer_.prepare(kReadBytes), ec);
    buffer_.commit(n);
    if (ec == asio::error::would_block || ec == asio::error::try_again) return WaitRead();
    if (ec) return Ended(ec);
    Parse();
  }

  // The connection ended or failed while a request was coming in.
  void Ended(const beast::error_code& ec) {
    if (ec == asio::error::eof && parser_) {
      beast::error_code framing;
      parser_->put_eof(framing);
      if (framing && framing != http::error::partial_message) return Failed(framing);
    }
    Close();  // time-out, hang-up, reset: nobody to answer
  }

  void Parse() {
    if (!parser_) {
      parser_.emplace();
      parser_->eager(true);
      parser_->header_limit(static_cast<std::uint32_t>(state_->settings.maxHeaderBytes));
      parser_->body_limit(state_->settings.maxBodyBytes);
      headChecked_ = false;
      requestStart_ = Clock::now();
    }
    while (buffer_.size() > 0 && !parser_->is_done()) {
      beast::error_code ec;
      const std::size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == http::error::need_more) break;
      if (ec) return Failed(ec);
      if (parser_->is_header_done() && !headChecked_) {
        if (const int refusal = CheckHead()) return Refuse(refusal);
        headChecked_ = true;
      }
      if (used == 0) break;  // nothing more taken from what is here: wait for more
    }
    if (parser_->is_done()) return Dispatch();
    // Part of a request: the rest must come by its deadline.
    Until(requestStart_ + Seconds(state_->settings.requestSeconds));
    ReadNow();
  }

  // RFC 9112 framing: a body is delimited one way only. The parser already
  // refuses differing Content-Lengths and Content-Length after chunked;
  // here Transfer-Encoding with any Content-Length, or not ending in
  // chunked, is refused too, since a proxy may read either. 0 = served.
  int CheckHead() const {
    const auto& head = parser_->get();
    if (std::distance(head.begin(), head.end()) > state_->settings.maxHeaderCount) return 431;
    const bool length = head.find(http::field::content_length) != head.end();
    const bool encoding = head.find(http::field::transfer_encoding) != head.end();
    if (encoding && (length || !parser_->chunked())) return 400;
    return 0;
  }

  void Failed(const beast::error_code& ec) {
    if (ec == http::error::header_limit) return Refuse(431);
    if (ec == http::error::body_limit) return Refuse(413);
    if (IsParseError(ec)) return Refuse(400);
    Close();
  }

  // ---- Answering ------------------------------------------------------
  void Dispatch() {
    auto& message = parser_->get();
    HttpRequest request;
    request.method = Text(message.method_string());
    request.target = Text(message.target());
    request.headers.reserve(8);
    for (const auto& field : message)
      request.headers.emplace_back(Text(field.name_string()), Text(field.value()));
    request.body = std::move(message.body());
    request.remoteAddress = remote_;
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    parser_.reset();
    // No deadline while the handler has the request (a sign-in waits its
    // turn on the hashing pool for as long as its client's patience).
    Until(kNever);
    auto self = shared_from_this();
    state_->handler(
        request,
        [self](HttpResponse response) {
          // On the connection's loop already (a read answered at once), the
          // answer is written now; from a pool thread it is queued there.
          asio::dispatch(self->socket_.get_executor(), [self, response = std::move(response)]() mutable {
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
    const ssize_t n = recv(socket_.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

  void Refuse(int status) {
    keepAlive_ = false;
    HttpResponse response = state_->refusal(status);
    response.close = true;
    Write(std::move(response));
  }

  // The head and body in one send; what the kernel does not take at once
  // (a client that does not read) goes out as it can, by the deadline.
  void Write(HttpResponse r) {
    if (closed_) return;
    out_ = std::move(r);
    keepAlive_ = keepAlive_ && !out_.close;
    const std::string& body = out_.Body();
    head_ = Head(out_, version_, keepAlive_, body.size());
    const std::array<asio::const_buffer, 2> pieces = {asio::buffer(head_), asio::buffer(body)};
    beast::error_code ec;
    const std::size_t sent = socket_.write_some(pieces, ec);
    if (ec && ec != asio::error::would_block && ec != asio::error::try_again) return Close();
    if (sent == head_.size() + body.size()) return Written();
    beast::buffers_suffix<std::array<asio::const_buffer, 2>> rest(pieces);
    rest.consume(sent);
    UntilIn(state_->settings.requestSeconds);
    asio::async_write(socket_, rest, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->Close();
      self->Written();
    });
  }

  void Written() {
    out_ = {};
    if (!keepAlive_) return Linger();
    if (buffer_.size() == 0) return Next();
    // Pipelined requests are already here: the next is served from the
    // loop, so a long pipeline does not deepen this stack.
    asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Next(); });
  }

  // After the last answer: no more from us, then read what the client still
  // sends (a refused body) until it closes, briefly, before closing.
  void Linger() {
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    UntilIn(kLingerSeconds);
    Drain();
  }
  void Drain() {
    buffer_.clear();
    socket_.async_read_some(buffer_.prepare(kReadBytes),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->drained_ += n;
                              if (ec || self->drained_ > kLingerBytes) return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    socket_.close(ec);
    timer_.cancel();
  }

  Socket socket_;
  Timer timer_;
  Clock::time_point deadline_ = kNever;  // the connection is cut off then
  Clock::time_point armed_ = kNever;     // the timer fires then
  Clock::time_point requestStart_;       // the current request's first byte
  std::shared_ptr<HttpServerState> state_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool headChecked_ = false;
  HttpResponse out_;  // the answer being written, and its head
  std::string head_;
  std::string remote_;
  bool keepAlive_ = true;
  bool closed_ = false;
  unsigned version_ = 11;
  std::size_t drained_ = 0;
  bool counted_;
};

// Accepts on the first loop and hands each connection to the next loop in
// turn, where it lives until it closes.
void Accept(const std::shared_ptr<HttpServerState>& s) {
  asio::io_context& home = *s->loops[s->nextLoop];
  s->nextLoop = (s->nextLoop + 1) % s->loops.size();
  auto socket = std::make_shared<Socket>(home.get_executor());
  s->acceptor->async_accept(*socket, [s, socket](beast::error_code ec) {
    if (s->stopped || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or memory: wait a moment rather than spin.
      s->retry->expires_after(std::chrono::milliseconds(50));
      s->retry->async_wait([s](beast::error_code) { Accept(s); });
      return;
    }
    beast::error_code ignored;
    socket->set_option(tcp::no_delay(true), ignored);
    const bool refused = s->open >= s->settings.maxConnections;
    // The session starts on its own loop.
    asio::post(socket->get_executor(), [s, refused, socket] {
      if (refused)
        std::make_shared<Session>(std::move(*socket), s, false)->StartRefused(503);
      else
        std::make_shared<Session>(std::move(*socket), s, true)->Start();
    });
    Accept(s);
  });
}

}  // namespace

HttpServer::HttpServer(HttpServerSettings settings, Handler handler, Refusal refusal)
    : state_(std::make_shared<HttpServerState>()) {
  state_->settings = settings;
  state_->handler = std::move(handler);
  state_->refusal = std::move(refusal);
  for (int i = LoopCount(settings); i > 0; --i)
    state_->loops.push_back(std::make_unique<asio::io_context>(1));  // one thread each
  state_->acceptor.emplace(state_->AcceptLoop());
  state_->retry.emplace(state_->AcceptLoop());
}

HttpServer::~HttpServer() {
  Stop();
  state_->acceptor.reset();
  state_->retry.reset();
  state_->loops.clear();  // destroys the handlers left, and the sessions they hold
}

int HttpServer::Listen(const std::string& host, int port, std::string& error) {
  try {
    tcp::resolver resolver(state_->AcceptLoop());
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
  std::vector<std::thread> threads;
  // Every loop keeps running while it has no connection yet.
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
  for (auto& loop : state_->loops) busy.push_back(asio::make_work_guard(*loop));
  for (std::size_t i = 1; i < state_->loops.size(); ++i)
    threads.emplace_back([s = state_, i] { s->loops[i]->run(); });
  state_->AcceptLoop().run();
  for (std::thread& t : threads) t.join();
}

void HttpServer::Stop() {
  state_->stopped = true;
  for (auto& loop : state_->loops) loop->stop();
}

int HttpServer::connections() const { return state_->open; }

}  // namespace moto::backend
