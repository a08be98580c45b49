// motocross-server's connections on the wire, as raw bytes: keep-alive and
// pipelining, half-closed clients, RFC 9112 framing, header caps, slow and
// idle clients, the connection cap.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

// One client connection spoken to byte by byte.
class Wire {
 public:
  explicit Wire(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Wire() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void Send(const std::string& bytes) { (void)!send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void HalfClose() { shutdown(fd_, SHUT_WR); }

  // The statuses of the next `n` answers, in order (fewer when the
  // connection ends or `seconds` pass first).
  std::vector<int> Statuses(int n, double seconds = 5) {
    std::vector<int> out;
    while (static_cast<int>(out.size()) < n) {
      const std::size_t end = in_.find("\r\n\r\n");
      if (end == std::string::npos) {
        if (!Fill(seconds)) break;
        continue;
      }
      const std::string head = in_.substr(0, end);
      std::size_t length = 0;
      for (const char* name : {"Content-Length: ", "content-length: "})
        if (const std::size_t at = head.find(name); at != std::string::npos)
          length = std::stoul(head.substr(at + 16));
      if (in_.size() < end + 4 + length) {
        if (!Fill(seconds)) break;
        continue;
      }
      out.push_back(std::stoi(head.substr(9, 3)));
      in_.erase(0, end + 4 + length);
    }
    return out;
  }
  // Whether the server ends the connection within `seconds`.
  bool ClosedWithin(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (!Fill(0.05)) {
        if (eof_) return true;
      }
    }
    return eof_;
  }

 private:
  // False on time-out or end of the connection.
  bool Fill(double seconds) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
    char chunk[8192];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    in_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
  int fd_ = -1;
  std::string in_;
  bool eof_ = false;
};

std::string Post(const std::string& path, const std::string& body, const std::string& extra = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

class WireTest : public ::testing::Test {
 protected:
  std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
    auto server = std::make_unique<ServerProcess>("sqlite:" + dir_.File("wire.db"), extra);
    EXPECT_TRUE(server->running());
    return server;
  }
  TempDir dir_;
};

TEST_F(WireTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
  auto server = Start();
  Wire w(server->port());
  ASSERT_TRUE(w.ok());
  // No ticket (401), no such route (404), unreadable sign-in (400): three
  // answers that tell the order apart, sent in one piece.
  w.Send(Post("/v1/leaderboard", "{}") + Post("/v1/nowhere", "{}") + Post("/v1/login", "{"));
  EXPECT_EQ(w.Statuses(3), (std::vector<int>{401, 404, 400}));
  // The connection is still open for more.
  w.Send(Post("/v1/leaderboard", "{}"));
  EXPECT_EQ(w.Statuses(1), std::vector<int>{401});
}

TEST_F(WireTest, AHalfClosedClientStillGetsItsAnswers) {
  auto server = Start();
  Wire w(server->port());
  w.Send(Post("/v1/leaderboard", "{}") + Post("/v1/leaderboard", "{}"));
  w.HalfClose();
  EXPECT_EQ(w.Statuses(2), (std::vector<int>{401, 401}));
  EXPECT_TRUE(w.ClosedWithin(3));
}

TEST_F(WireTest, AmbiguousFramingAndOversizedHeadsAreRefusedAndClosed) {
  auto server = Start();
  const std::string body = "{}";
  std::string manyLines;
  for (int i = 0; i < 100; ++i) manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const std::vector<Case> cases = {
      {"two differing Content-Lengths",
       "POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\n{}abc",
       400},
      {"Content-Length with chunked",
       "POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n"
       "2\r\n{}\r\n0\r\n\r\n",
       400},
      {"chunked then Content-Length",
       "POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n"
       "2\r\n{}\r\n0\r\n\r\n",
       400},
      {"a coding other than chunked last",
       "POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n{}", 400},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"a 20 KB header", Post("/v1/leaderboard", body, "X-Big: " + std::string(20000, 'a') + "\r\n"), 431},
      {"100 header lines", Post("/v1/leaderboard", body, manyLines), 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wire w(server->port());
    w.Send(c.request);
    EXPECT_EQ(w.Statuses(1), std::vector<int>{c.status});
    EXPECT_TRUE(w.ClosedWithin(3)) << "the connection must end: its framing cannot be trusted";
  }
  // Framing that is merely repeated, not ambiguous, is served.
  Wire same(server->port());
  same.Send("POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\n{}");
  EXPECT_EQ(same.Statuses(1), std::vector<int>{401});
  Wire chunked(server->port());
  chunked.Send(
      "POST /v1/leaderboard HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(chunked.Statuses(1), std::vector<int>{401});
}

// A client that sends its head a byte at a time is cut off at the request
// deadline, and meanwhile nobody else waits for it.
TEST_F(WireTest, SlowAndIdleClientsAreCutOffWithoutHoldingOthers) {
  auto server = Start({"--request-timeout", "1", "--idle-timeout", "2"});
  std::vector<std::unique_ptr<Wire>> slow;
  for (int i = 0; i < 20; ++i) slow.push_back(std::make_unique<Wire>(server->port()));
  const std::string head = Post("/v1/leaderboard", "{}");
  for (int k = 0; k < 5; ++k) {
    for (auto& w : slow) w->Send(head.substr(k, 1));
    Wire other(server->port());
    other.Send(head);
    EXPECT_EQ(other.Statuses(1, 1), std::vector<int>{401}) << "a quick client answered at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (auto& w : slow) EXPECT_TRUE(w->ClosedWithin(2)) << "past the request deadline";
  Wire idle(server->port());
  EXPECT_FALSE(idle.ClosedWithin(1)) << "an idle connection is kept a while";
  EXPECT_TRUE(idle.ClosedWithin(3)) << "then closed";
}

TEST_F(WireTest, ConnectionsBeyondTheCapAreRefusedCleanly) {
  auto server = Start({"--max-connections", "3"});
  std::vector<std::unique_ptr<Wire>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<Wire>(server->port()));
    held.back()->Send(Post("/v1/leaderboard", "{}"));
    ASSERT_EQ(held.back()->Statuses(1), std::vector<int>{401});
  }
  Wire beyond(server->port());
  EXPECT_EQ(beyond.Statuses(1), std::vector<int>{503});
  EXPECT_TRUE(beyond.ClosedWithin(3));
  held.pop_back();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Wire again(server->port());
  again.Send(Post("/v1/leaderboard", "{}"));
  EXPECT_EQ(again.Statuses(1), std::vector<int>{401}) << "a freed place is taken again";
}

}  // namespace
}  // namespace moto::test
