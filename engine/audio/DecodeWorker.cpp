/*
 * Runs one background thread that takes paths from the front of a queue, decodes them and keeps
 * the results until take() collects them. One mutex guards the queue, the results and the stop
 * flag; the condition variable wakes the thread for a new job or for shutdown.
 */
#include "audio/DecodeWorker.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

namespace engine {

Mix_Chunk* decodeFile(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  // The 1 hands the file to the mixer, which closes it even when decoding fails.
  return file ? Mix_LoadWAV_RW(file, 1) : nullptr;
}

// The thread member is declared last, so the mutex and the queue exist before run() uses them.
DecodeWorker::DecodeWorker() : thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_one();
  thread_.join();
  for (auto& result : done_)
    if (result.chunk) Mix_FreeChunk(result.chunk);
}

void DecodeWorker::add(const std::string& path, uint64_t ticket, bool urgent) {
  {
    std::lock_guard lock(mutex_);
    if (urgent)
      jobs_.push_front({path, ticket});
    else
      jobs_.push_back({path, ticket});
  }
  wake_.notify_one();
}

void DecodeWorker::hurry(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.path == path; });
  if (it == jobs_.end() || it == jobs_.begin()) return;
  Job job = std::move(*it);
  jobs_.erase(it);
  jobs_.push_front(std::move(job));
}

void DecodeWorker::forget(const std::string& path) {
  std::lock_guard lock(mutex_);
  std::erase_if(jobs_, [&](const Job& job) { return path.empty() || job.path == path; });
}

std::vector<DecodeWorker::Result> DecodeWorker::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

void DecodeWorker::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Decoding runs unlocked, so callers never wait for a file. The job has left the queue by now:
    // forget() cannot stop it, and its result still arrives.
    lock.unlock();
    Mix_Chunk* chunk = decodeFile(job.path);
    lock.lock();
    done_.push_back({std::move(job.path), job.ticket, chunk});
  }
}

}  // namespace engine
