#include "render/TextureCache.h"

#include "core/Log.h"
#include "render/AtlasCipher.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

Ptr<Texture> TextureCache::add(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  auto bytes = Files::instance().read(path);
  if (!bytes) return nullptr;
  if (atlas::isEncrypted(*bytes)) {
    auto plain = atlas::decrypt(*bytes);
    if (!plain) {
      log::missing(path, "cannot be decrypted with the atlas key");
      return nullptr;
    }
    bytes = std::move(plain);
  }
  auto image = Image::decode(*bytes, path);
  if (!image) return nullptr;
  bytes.reset();  // the file of an atlas is megabytes: gone before its pixels are sent
  const int width = image->width(), height = image->height();
  return keep(path, Texture::fromRgba(width, height, image->takeRgba()));
}

Ptr<Texture> TextureCache::add(const std::string& key, const Image& image) { return keep(key, Texture::create(image)); }

Ptr<Texture> TextureCache::keep(const std::string& key, Ptr<Texture> texture) {
  if (!texture) return nullptr;
  texture->setPath(key);
  textures_[key] = texture;
  return texture;
}

Texture* TextureCache::find(const std::string& path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::remove(const std::string& path) { textures_.erase(path); }

void TextureCache::removeUnused() {
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
}

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
