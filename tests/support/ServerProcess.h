// Runs motocross-server as a child process for a test: started with the
// given arguments on a free loopback port, stopped (SIGTERM) when the
// object goes. Also runs it once to completion for operator commands.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace moto::test {

// Every executable of the build lands in one folder: the test's own.
inline std::string ServerBinary() {
  if (const char* dir = std::getenv("MOTO_BINARY_DIR")) return std::string(dir) + "/motocross-server";
  char self[4096] = {0};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string("./x");
  return path.substr(0, path.rfind('/')) + "/motocross-server";
}

struct ProcessOutput {
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

// Runs the server binary with `args` to completion.
inline ProcessOutput RunServerCommand(const std::vector<std::string>& args) {
  std::string command = "'" + ServerBinary() + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  ProcessOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.out += buffer;
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class ServerProcess {
 public:
  // `extra` goes after --listen 127.0.0.1:0 --db DATABASE.
  ServerProcess(const std::string& database, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {ServerBinary(), "--listen", "127.0.0.1:0", "--db", database};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // The first line names the port it took.
    FILE* out = fdopen(fds[0], "r");
    char line[512] = {0};
    if (out && std::fgets(line, sizeof line, out)) {
      const std::string text = line;
      const std::size_t at = text.find("127.0.0.1:");
      if (at != std::string::npos) port_ = std::atoi(text.c_str() + at + 10);
    }
    if (out) std::fclose(out);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Ends the server at once, as a crash or a power cut would (SIGKILL).
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // Sends `signal` (SIGTERM, SIGINT) and waits for the server to end: its
  // exit code, or -1 when the signal itself ended it.
  int Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A title no other test uses, so tests can share one PostgreSQL database.
// A title no earlier run used: the PostgreSQL test cluster outlives runs, and
// process ids come round again.
inline std::string UniqueTitle(const std::string& stem) {
  static const std::string run =
      std::to_string(std::random_device{}()) + std::to_string(std::random_device{}());
  static int counter = 0;
  return stem + "-" + run + "-" + std::to_string(++counter);
}

}  // namespace moto::test
