// An asynchronous web GET with a time-out, on libcurl.
//
// Get() returns at once; the transfer runs on its own thread and the main thread polls IsDone().
// Only http and https are allowed, redirects are not followed and the answer is capped in size.
// Destroying a running request abandons it without waiting: its thread stops on its own within
// the time-out and its answer is dropped.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class WebRequest {
 public:
  static constexpr size_t MAX_RESPONSE_BYTES = 4 * 1024 * 1024;

  static std::unique_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const { return _state->done.load(std::memory_order_acquire); }
  // The rest is valid once IsDone() is true.
  // True when an HTTP answer arrived (whatever its status).
  bool Completed() const { return _state->completed; }
  long Status() const { return _state->status; }
  const std::string& Text() const { return _state->text; }
  const std::string& Error() const { return _state->error; }

  // Percent-encodes a query value (RFC 3986 unreserved characters stay).
  static std::string Escape(const std::string& value);

 private:
  // Shared by the request and its thread, so an abandoned thread never outlives its data.
  struct State {
    std::atomic<bool> abort{false};
    std::atomic<bool> done{false};
    bool completed = false;
    long status = 0;
    std::string text;
    std::string error;
  };

  WebRequest() = default;
  static void Run(const std::shared_ptr<State>& state, const std::string& url, long timeoutMs);
  static size_t OnData(char* data, size_t size, size_t count, void* state);
  static int OnProgress(void* state, long long, long long, long long, long long);

  std::shared_ptr<State> _state = std::make_shared<State>();
  std::thread _thread;
};
