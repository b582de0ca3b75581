/*
 * Runs transfers side by side on one worker thread through curl's multi interface. start() queues
 * a job and wakes the worker, whose run() takes over the queue, attaches each job to the multi
 * handle, lets curl move the data and hands finished jobs to their callbacks. The mutex guards the
 * queue and the stop flag, while the active jobs belong to the worker. After shutdown() sets the
 * flag, the worker cancels what is left, and the multi handle is freed once the thread has been
 * joined.
 */
#include "net/Transfer.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <algorithm>
#include <cctype>

namespace engine::transfer {

// Curl holds raw pointers to a job and its error buffer during the transfer, so a job must keep
// its address; moving the unique_ptr between lists does not change it.
struct Loop::Job {
  std::string url;
  Limits limits;
  Done done;
  Progress progress;
  Result result;
  CURL* easy = nullptr;
  bool tooBig = false;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto& job = *static_cast<Loop::Job*>(user);
  size_t n = size * count;
  // Counts what really arrives, so it also stops replies that announced no length. With the
  // default limit of 16777216 bytes, a body of 16777000 accepts a block of 216 more, but not one
  // of 217.
  if (job.result.body.size() + n > job.limits.maxBytes) {
    job.tooBig = true;
    return 0;  // ends the transfer with a write error
  }
  job.result.body.insert(job.result.body.end(), data, data + n);
  return n;
}

int onProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
  auto& job = *static_cast<Loop::Job*>(user);
  if (job.progress && received > 0) job.progress(uint64_t(received), uint64_t(std::max<curl_off_t>(expected, 0)));
  return 0;
}

Result cancelled() {
  Result r;
  r.cancelled = true;
  r.error = "cancelled";
  return r;
}

}  // namespace

bool isWebUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return (head.rfind("http://", 0) == 0 && url.size() > 7) || (head.rfind("https://", 0) == 0 && url.size() > 8);
}

Loop::Loop() {
  initialiseOnce();
  multi_ = curl_multi_init();
}

Loop::~Loop() { shutdown(); }

void Loop::start(std::string url, Limits limits, Done done, Progress progress) {
  if (!isWebUrl(url)) {
    Result refused;
    refused.error = fmt::format("refused: only http and https addresses are fetched ({})", url.substr(0, 64));
    done(std::move(refused));
    return;
  }
  auto job = std::make_unique<Job>();
  job->url = std::move(url);
  job->limits = limits;
  job->done = std::move(done);
  job->progress = std::move(progress);
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      incoming_.push_back(std::move(job));
      // The worker starts with the first request, so an unused client costs no thread.
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
      // Cuts short the worker's poll, which could otherwise leave the new job waiting for up to a
      // second.
      curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
  }
  // A job still held here was not queued because the loop is stopping. Its callback runs outside
  // the lock, so it may call start() again.
  if (job) job->done(cancelled());
}

void Loop::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
  // A callback on the worker may call this, but a thread cannot join itself. The thread then stays
  // joinable and the multi handle stays open until a call from another thread.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  // Also closes the connections kept alive for reuse.
  std::lock_guard lock(mutex_);
  if (multi_ && !thread_.joinable()) {
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
  }
}

void Loop::begin(Job& job) {
  CURL* easy = curl_easy_init();
  job.easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.error);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(job.limits.connectSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(job.limits.totalSeconds * 1000));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Whole seconds only: 2.9 becomes 2, and 0.5 becomes 0 and is raised to 1, because 0 would
  // switch the stall check off.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(job.limits.stallSeconds)));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.limits.maxBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
  if (job.progress) {
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &job);
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void Loop::finish(Job& job, int code) {
  auto& result = job.result;
  // An HTTP error such as 404 still counts as a reply here and keeps its status and body; a failed
  // transfer loses its partial body.
  if (code == CURLE_OK) {
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &result.status);
  } else {
    result.status = 0;
    result.body.clear();
    // Tested first, since stopping in onData() would otherwise be reported as a plain write error.
    if (job.tooBig || code == CURLE_FILESIZE_EXCEEDED)
      result.error = fmt::format("the response is larger than the limit of {} bytes", job.limits.maxBytes);
    else
      result.error = job.error[0] ? job.error : curl_easy_strerror(CURLcode(code));
  }
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), job.easy);
  curl_easy_cleanup(job.easy);
  job.easy = nullptr;
}

void Loop::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<std::unique_ptr<Job>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      begin(*job);
      active_.push_back(std::move(job));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Job* job = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
      // The result code is read before finish() removes the handle, which invalidates the message.
      finish(*job, message->data.result);
      auto it = std::find_if(active_.begin(), active_.end(), [job](const auto& p) { return p.get() == job; });
      auto owned = std::move(*it);
      active_.erase(it);
      owned->done(std::move(owned->result));
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Closing the handles drops their connections, so nothing waits on a slow server.
  for (auto& job : active_) {
    curl_multi_remove_handle(multi, job->easy);
    curl_easy_cleanup(job->easy);
    job->done(cancelled());
  }
  active_.clear();
  // Jobs queued since the last swap have no curl handle yet, so they only need their cancelled
  // result. No more can join them, as start() checks the flag under the same lock.
  std::vector<std::unique_ptr<Job>> waiting;
  {
    std::lock_guard lock(mutex_);
    waiting.swap(incoming_);
  }
  for (auto& job : waiting) job->done(cancelled());
}

}  // namespace engine::transfer
