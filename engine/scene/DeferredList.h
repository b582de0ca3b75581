#pragma once

#include <vector>

namespace engine {

// Lists walked while their callbacks add and remove entries: a removal only marks the entry dead, an addition waits
// in `added`; after the walk, this drops the dead and appends what was added.
template <class Entry>
void sweep(std::vector<Entry>& entries, std::vector<Entry>& added) {
  std::erase_if(entries, [](const Entry& e) { return e.dead; });
  for (auto& e : added)
    if (!e.dead) entries.push_back(std::move(e));
  added.clear();
}

}  // namespace engine
