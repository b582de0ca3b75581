#pragma once

#include <map>
#include <string>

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
  Texture* find(const std::string& path) const;
  void remove(const std::string& path);
  void removeUnused();
  void removeAll();
  size_t count() const { return textures_.size(); }
  // Every texture held, by name in order.
  const std::map<std::string, Ptr<Texture>>& textures() const { return textures_; }

 private:
  Ptr<Texture> keep(const std::string& key, Ptr<Texture> texture);

  std::map<std::string, Ptr<Texture>> textures_;
};

}  // namespace engine
