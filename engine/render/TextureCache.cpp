#include "render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "core/Log.h"
#include "render/AtlasCipher.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

namespace {

// An image file's bytes, opened when it is a sealed atlas; nothing when it cannot be read or opened, which is
// reported when `report` is set.
std::optional<Bytes> readPlain(const std::string& path, bool report) {
  auto bytes = Files::instance().read(path, report);
  if (!bytes || !atlas::isEncrypted(*bytes)) return bytes;
  auto plain = atlas::decrypt(*bytes);
  if (!plain && report) log::missing(path, "cannot be decrypted with the atlas key");
  return plain;
}

// A PNG file's pixels, read and decoded without a word to the log: nullptr for anything else.
Ptr<Image> decodeQuietly(const std::string& path) {
  auto bytes = readPlain(path, false);
  return bytes ? Image::decodePng(*bytes) : nullptr;
}

}  // namespace

Ptr<Texture> TextureCache::add(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  auto bytes = readPlain(path, true);
  if (!bytes) return nullptr;
  auto image = Image::decode(*bytes, path);
  if (!image) return nullptr;
  bytes.reset();  // the file of an atlas is megabytes: gone before its pixels are sent
  return keepDecoded(path, *image);
}

Ptr<Texture> TextureCache::keepDecoded(const std::string& path, Image& image) {
  const int width = image.width(), height = image.height();
  return keep(path, Texture::fromRgba(width, height, image.takeRgba()));
}

void TextureCache::addAll(const std::vector<std::string>& paths) {
  std::vector<std::string> wanted;
  for (const auto& path : paths)
    if (!path.empty() && !textures_.count(path) && std::find(wanted.begin(), wanted.end(), path) == wanted.end())
      wanted.push_back(path);
  std::vector<Ptr<Image>> images(wanted.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < wanted.size();) images[i] = decodeQuietly(wanted[i]);
  };
  const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), wanted.size());
  std::vector<std::thread> threads;
  for (size_t t = 1; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (auto& thread : threads) thread.join();
  for (size_t i = 0; i < wanted.size(); ++i) images[i] ? keepDecoded(wanted[i], *images[i]) : add(wanted[i]);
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
