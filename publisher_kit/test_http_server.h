// A tiny HTTP server on 127.0.0.1 for the kit's tests.
//
// Listens on an ephemeral loopback port, answers at most `maxRequests` requests with the set
// status and body (optionally holding the answer until Release()), and stops by itself after
// `lifetimeSeconds`. Header-only so it never lands in the library.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Serves canned answers from one background thread, which accepts and handles clients strictly one
// after another. The constructor opens the socket and learns its port before starting the thread,
// so BaseAddress() is usable at once. Each request line is recorded before a held answer waits,
// which lets a test see a request that is still pending. _mutex guards the recorded lines and the
// wait, while the atomic flags are also read outside it. The destructor stops the loop, wakes a
// held answer and joins before closing the socket.
class TestHttpServer {
 public:
  TestHttpServer(int status, std::string body, int maxRequests = 4, double lifetimeSeconds = 20)
      : _status(status), _body(std::move(body)), _maxRequests(maxRequests) {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() below reads back which.
    address.sin_port = 0;
    ::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(_listen, 4);
    socklen_t length = sizeof address;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // This deadline ends the accept loop and also a hold, so a forgotten Release() cannot block
    // forever.
    _deadline = std::chrono::steady_clock::now() +
                std::chrono::milliseconds(static_cast<int>(lifetimeSeconds * 1000));
    // Started last, since Serve() reads the socket and the deadline set above.
    _thread = std::thread([this] { Serve(); });
  }

  ~TestHttpServer() {
    // _stop must be set before Release() notifies, so that a woken wait finds its condition true.
    // The join can still take up to about a second while Handle() waits for a silent client.
    _stop = true;
    Release();
    _thread.join();
    ::close(_listen);
  }

  // A port on which nothing listens (for refused connections).
  static int ClosedPort() {
    // Binding to port 0 reserves a free port number; without listen(), and with the socket closed
    // again, a connection to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
  }

  std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(_port); }
  // Answers wait until Release() while held.
  void Hold() { _held = true; }
  void Release() {
    std::lock_guard<std::mutex> guard(_mutex);
    _held = false;
    _released.notify_all();
  }
  std::vector<std::string> RequestLines() const {
    std::lock_guard<std::mutex> guard(_mutex);
    return _requestLines;
  }

 private:
  void Serve() {
    int served = 0;
    while (!_stop && served < _maxRequests && std::chrono::steady_clock::now() < _deadline) {
      pollfd p{_listen, POLLIN, 0};
      // Waking every 50 ms lets the loop notice _stop and the deadline when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      int client = ::accept(_listen, nullptr, nullptr);
      if (client < 0) continue;
      // Counts accepted connections, so a client that sends nothing also uses up one of
      // _maxRequests.
      ++served;
      Handle(client);
      ::close(client);
    }
  }

  void Handle(int client) {
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the headers; a request body is not waited for. A second
    // of silence or a closed connection returns without an answer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) return;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _requestLines.push_back(request.substr(0, request.find("\r\n")));
      // Waiting gives up the mutex, so Release() and RequestLines() can run during a hold. When
      // the deadline passes, the answer is sent anyway.
      _released.wait_until(lock, _deadline, [this] { return !_held || _stop; });
    }
    // Content-Length comes from the body's byte count: status 200 with body `{}` gives "HTTP/1.1
    // 200 X" and length 2. MSG_NOSIGNAL keeps a client that has already gone from killing the test
    // process with SIGPIPE.
    const std::string answer =
        "HTTP/1.1 " + std::to_string(_status) +
        " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(_body.size()) +
        "\r\nConnection: close\r\n\r\n" + _body;
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
  }

  int _status;
  std::string _body;
  int _maxRequests;
  int _listen = -1;
  int _port = 0;
  std::chrono::steady_clock::time_point _deadline;
  std::atomic<bool> _stop{false};
  std::atomic<bool> _held{false};
  mutable std::mutex _mutex;
  std::condition_variable _released;
  std::vector<std::string> _requestLines;
  std::thread _thread;
};
