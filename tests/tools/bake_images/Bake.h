/*
 * Gives each test a private, disposable copy of the fixture art and runs the image bake on it. The
 * constructor copies the tree and sets up the context, write() changes the copy, bake() plans and
 * runs, and the destructor removes everything, so outputs must be read while the Bakery lives.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Job.h"
#include "Runner.h"
#include "images/Images.h"

// A copy of the fixture art tree in a folder of its own, baked through the runner.
struct Bakery {
  std::filesystem::path dir;
  bake::Context context;
  static inline int count = 0;

  Bakery() {
    // The process id separates test programs running at once, and the counter separates several
    // Bakeries within one.
    dir = std::filesystem::temp_directory_path() /
          ("bake_images_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
    std::filesystem::create_directories(dir);
    std::filesystem::copy(FIXTURES, dir / "art", std::filesystem::copy_options::recursive);
    context = {(dir / "art").string(), (dir / "out").string(), (dir / "work").string(),
               "0123456789abcdef0123456789abcdef"};
  }
  ~Bakery() { std::filesystem::remove_all(dir); }

  std::string art(const std::string& path) const { return (dir / "art" / path).string(); }
  std::string out(const std::string& path) const { return (dir / "out" / path).string(); }
  void write(const std::string& artPath, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(art(artPath)).parent_path());
    // An existing file is replaced, so a test can also override a fixture.
    std::ofstream(art(artPath), std::ios::binary) << text;
  }

  // Plans and runs; every error of either step, one a line.
  std::string bake(bake::RunResult* result = nullptr) {
    bake::Plan plan;
    bake::planImages(context, plan);
    std::string errors;
    for (auto& e : plan.errors) errors += e + "\n";
    // Nothing runs after a planning error, and result then keeps its old value. An empty string
    // means that both steps succeeded.
    if (!plan.errors.empty()) return errors;
    auto r = bake::run(context, plan.jobs, 4);
    for (auto& e : r.errors) errors += e + "\n";
    if (result) *result = r;
    return errors;
  }
};

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
