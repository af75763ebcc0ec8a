// An asynchronous web GET with a time-out, on libcurl.
//
// Get() returns at once; the transfer runs on its own thread and the main thread polls IsDone().
// Only http and https are allowed, redirects are not followed and the answer is capped in size.
// Destroying a request that is still running aborts it and waits for its thread to stop.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class WebRequest {
 public:
  static constexpr size_t MAX_RESPONSE_BYTES = 4 * 1024 * 1024;

  static std::unique_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const { return _done.load(std::memory_order_acquire); }
  // The rest is valid once IsDone() is true.
  // True when an HTTP answer arrived (whatever its status).
  bool Completed() const { return _completed; }
  long Status() const { return _status; }
  const std::string& Text() const { return _text; }
  const std::string& Error() const { return _error; }

  // Percent-encodes a query value (RFC 3986 unreserved characters stay).
  static std::string Escape(const std::string& value);

 private:
  WebRequest() = default;
  void Run(std::string url, long timeoutMs);
  static size_t OnData(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, long long, long long, long long, long long);

  std::thread _thread;
  std::atomic<bool> _abort{false};
  std::atomic<bool> _done{false};
  bool _completed = false;
  long _status = 0;
  std::string _text;
  std::string _error;
};
