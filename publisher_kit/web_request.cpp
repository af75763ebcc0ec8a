/*
 * Runs one libcurl transfer on a worker thread and publishes its result through a shared State.
 * Get() starts the thread, Run() fills the State, and storing `done` hands it over to the polling
 * side. In the other direction only `abort` is written, and the two curl callbacks check it to end
 * the transfer early.
 */
#include "publisher_kit/web_request.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace {
// Must finish before the first worker uses curl, so Get() calls it ahead of starting the thread.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
  InitCurlOnce();
  std::unique_ptr<WebRequest> request(new WebRequest());
  // 2.5 seconds becomes 2500 ms; zero, negative, infinite and NaN become 1 ms, because curl takes
  // a time-out of 0 as no limit.
  const long timeoutMs =
      std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? std::lround(timeoutSeconds * 1000) : 1;
  // The thread holds its own copies of the state pointer and the url and never touches the
  // WebRequest, which may be destroyed first.
  request->_thread =
      std::thread([state = request->_state, url, timeoutMs] { Run(state, url, timeoutMs); });
  return request;
}

WebRequest::~WebRequest() {
  _state->abort.store(true, std::memory_order_release);
  if (!_thread.joinable()) return;
  // A finished transfer is joined, which takes hardly any time; a running one is let go so the
  // caller does not stall.
  if (IsDone()) {
    _thread.join();
  } else {
    _thread.detach();  // ends within its time-out; the shared state keeps its data alive
  }
}

// Returning fewer bytes than were offered makes curl fail the transfer. The size is checked before
// appending, so text never exceeds MAX_RESPONSE_BYTES.
size_t WebRequest::OnData(char* data, size_t size, size_t count, void* state) {
  auto* s = static_cast<State*>(state);
  const size_t bytes = size * count;
  if (s->abort.load(std::memory_order_acquire)) return 0;
  if (s->text.size() + bytes > MAX_RESPONSE_BYTES) return 0;  // aborts the transfer
  s->text.append(data, bytes);
  return bytes;
}

// Lets an abort take effect even while no data arrives; a non-zero return ends the transfer.
int WebRequest::OnProgress(void* state, long long, long long, long long, long long) {
  return static_cast<State*>(state)->abort.load(std::memory_order_acquire) ? 1 : 0;
}

void WebRequest::Run(const std::shared_ptr<State>& state, const std::string& url, long timeoutMs) {
  State& s = *state;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    s.error = "curl_easy_init failed";
    s.done.store(true, std::memory_order_release);
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for time-outs, which does not suit a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Works only when the server announces a length; OnData() enforces the cap on the bytes that
  // really arrive.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
  // Without this curl would not call OnProgress() at all.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode code = curl_easy_perform(curl);
  // A 404 or an unfollowed redirect also counts as completed, with its code in status. Failures
  // drop the partial text, so it cannot be taken for a whole answer.
  if (code == CURLE_OK) {
    s.completed = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &s.status);
  } else {
    s.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    s.text.clear();
  }
  curl_easy_cleanup(curl);
  // Has to be the last write: the release store pairs with the acquire in IsDone(), which makes
  // the plain fields readable on the other thread.
  s.done.store(true, std::memory_order_release);
}

std::string WebRequest::Escape(const std::string& value) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Works on bytes, unsigned so that the shift gives a table index from 0 to 15. A space (0x20)
  // becomes "%20", and byte 0xC3 gives "%C3" from indexes 12 and 3.
  for (unsigned char c : value) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}
