/*
 * Turns a request into a transfer on the loop's worker thread and brings the reply back to the
 * main thread. send() files the request under a fresh id; the worker passes the result on with
 * that id, and State::finish() looks it up and runs the callback. An id no longer in the map means
 * the reply is dropped, which is how shutdown() silences replies already queued.
 */
#include "net/HttpClient.h"

#include <atomic>
#include <cstdint>
#include <map>

#include "core/MainQueue.h"
#include "net/Transfer.h"

namespace engine {

// Shared with the worker, which only reads `closed`; the rest belongs to the main thread.
struct HttpClient::State {
  std::atomic<bool> closed = false;
  std::map<uint64_t, Ptr<HttpRequest>> pending;
  uint64_t nextId = 1;
  transfer::Limits limits;

  void finish(uint64_t id, transfer::Result& result) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    HttpResponse response;
    response.request = std::move(it->second);
    // The entry leaves the map before the callback runs, so the callback may send again or shut
    // the client down; the response keeps the request alive meanwhile.
    pending.erase(it);
    response.code = result.status;
    response.body = std::move(result.body);
    response.error = std::move(result.error);
    // A copy, since the callback may replace itself on its request.
    auto callback = response.request->callback();
    if (callback) callback(response);
  }
};

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : state_(std::make_shared<State>()), loop_(std::make_unique<transfer::Loop>()) {
  // Made first, so it outlives this client at exit.
  MainQueue::instance();
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::send(Ptr<HttpRequest> request) {
  if (!request || state_->closed) return;
  auto id = state_->nextId++;
  state_->pending[id] = request;
  std::weak_ptr<State> weak = state_;
  loop_->start(request->url(), state_->limits, [weak, id](transfer::Result&& result) {
    auto state = weak.lock();
    if (!state || result.cancelled || state->closed) return;
    // Shared, so the queued lambda stays copyable without copying the body.
    auto reply = std::make_shared<transfer::Result>(std::move(result));
    runOnMainThread([weak, id, reply] {
      if (auto state = weak.lock()) state->finish(id, *reply);
    });
  });
}

void HttpClient::get(const std::string& url, HttpRequest::Callback callback) {
  auto request = make<HttpRequest>();
  request->setUrl(url);
  request->setCallback(std::move(callback));
  send(request);
}

void HttpClient::setTimeouts(double connectSeconds, double totalSeconds) {
  // start() takes the limits by value, so transfers already started keep their old ones.
  state_->limits.connectSeconds = connectSeconds;
  state_->limits.totalSeconds = totalSeconds;
}

void HttpClient::setMaxResponseSize(size_t bytes) { state_->limits.maxBytes = bytes; }

void HttpClient::shutdown() {
  state_->closed = true;
  loop_->shutdown();
  state_->pending.clear();
}

}  // namespace engine
