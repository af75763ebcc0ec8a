#include "publisher_kit/web_request.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace {
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
  InitCurlOnce();
  std::unique_ptr<WebRequest> request(new WebRequest());
  const long timeoutMs =
      std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? std::lround(timeoutSeconds * 1000) : 1;
  WebRequest* self = request.get();
  request->_thread = std::thread([self, url, timeoutMs] { self->Run(url, timeoutMs); });
  return request;
}

WebRequest::~WebRequest() {
  _abort.store(true, std::memory_order_release);
  if (_thread.joinable()) _thread.join();
}

size_t WebRequest::OnData(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const size_t bytes = size * count;
  if (request->_text.size() + bytes > MAX_RESPONSE_BYTES) return 0;  // aborts the transfer
  request->_text.append(data, bytes);
  return bytes;
}

int WebRequest::OnProgress(void* self, long long, long long, long long, long long) {
  return static_cast<WebRequest*>(self)->_abort.load(std::memory_order_acquire) ? 1 : 0;
}

void WebRequest::Run(std::string url, long timeoutMs) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    _error = "curl_easy_init failed";
    _done.store(true, std::memory_order_release);
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    _completed = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &_status);
  } else {
    _error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    _text.clear();
  }
  curl_easy_cleanup(curl);
  _done.store(true, std::memory_order_release);
}

std::string WebRequest::Escape(const std::string& value) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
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
