#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/Texture.h"

namespace engine {

// Textures by file name. A texture stays while the cache or anything else holds it; removeUnused() lets go of
// those that only the cache holds.
class TextureCache {
 public:
  static TextureCache& instance();

  // The texture of an image file (decrypting an atlas texture when it is one); nullptr and one missing line when
  // the file is missing or unreadable.
  Ptr<Texture> add(const std::string& path);
  Ptr<Texture> add(const std::string& key, const Image& image);
  // Adds many image files at once, decoding the PNGs side by side on every core; what cannot be read that way goes
  // through add() one by one, and reports as add() does.
  void addAll(const std::vector<std::string>& paths);
  Texture* find(const std::string& path) const;
  void remove(const std::string& path);
  void removeUnused();
  void removeAll();
  size_t count() const { return textures_.size(); }
  // Every texture held, by name in order.
  const std::map<std::string, Ptr<Texture>>& textures() const { return textures_; }

 private:
  Ptr<Texture> keep(const std::string& key, Ptr<Texture> texture);
  // Moves the decoded pixels into a new texture.
  Ptr<Texture> keepDecoded(const std::string& path, Image& image);

  std::map<std::string, Ptr<Texture>> textures_;
};

}  // namespace engine
