#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/Files.h"
#include "core/Ref.h"

namespace engine {

namespace transfer {
class Loop;
}

class HttpRequest;

struct HttpResponse {
  Ptr<HttpRequest> request;
  long code = 0;  // the HTTP status; 0 when no reply came
  Bytes body;
  std::string error;  // why no reply came; "" when one did
  bool succeeded() const { return error.empty() && code >= 200 && code < 300; }
};

// A GET request. The client holds it until its callback has run.
class HttpRequest : public Ref {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& tag() const { return tag_; }
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  const Callback& callback() const { return callback_; }

 private:
  std::string url_, tag_;
  Callback callback_;
};

// Fetches http and https addresses on a thread of its own, with verified certificates, a connect and a total
// timeout and a limit on the size of a reply. Callbacks run on the main thread, at the next frame.
// Call it from the main thread.
class HttpClient {
 public:
  static HttpClient& instance();
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void send(Ptr<HttpRequest> request);
  void get(const std::string& url, HttpRequest::Callback callback);

  void setTimeouts(double connectSeconds, double totalSeconds);
  void setMaxResponseSize(size_t bytes);

  // Aborts the transfers under way at once; their callbacks never run, nor those of later requests.
  void shutdown();

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<transfer::Loop> loop_;
};

}  // namespace engine
