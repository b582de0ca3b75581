#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Decodes whole files into mixer chunks, one at a time and in order, on a thread of its own, so that no frame
// waits for a decoder. The mixer must stay open while the worker lives.
class DecodeWorker {
 public:
  struct Result {
    std::string path;
    uint64_t ticket = 0;
    Mix_Chunk* chunk = nullptr;  // null when the file could not be decoded; the taker owns it
  };

  DecodeWorker();
  ~DecodeWorker();  // waits for the file being decoded and frees every chunk not taken

  // Queues a full path; an urgent one goes before those that wait.
  void add(const std::string& path, uint64_t ticket, bool urgent);
  // Moves the path's waiting job to the front of the queue.
  void hurry(const std::string& path);
  // Drops the waiting jobs (all of them when the path is empty).
  void forget(const std::string& path);
  // The chunks decoded since the last call.
  std::vector<Result> take();

 private:
  struct Job {
    std::string path;
    uint64_t ticket;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Result> done_;
  bool stopping_ = false;
  std::thread thread_;
};

// Decodes a whole file into a chunk in the mixer's format, or null. Any thread, while the mixer is open.
Mix_Chunk* decodeFile(const std::string& path);

}  // namespace engine
