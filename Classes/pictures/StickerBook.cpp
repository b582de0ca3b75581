/*
 * Keeps each picture's stickers in the key-value store and builds the image paths for them.
 * award() reads the owned ids through count() and idAt(), draws a new one, and leaves the result
 * in Lib for the popup to show.
 */
#include "pictures/StickerBook.h"

#include <fmt/core.h>

#include <algorithm>

#include "common/Lib.h"
#include "storage/KeyValueStore.h"

using engine::KeyValueStore;

std::string StickerBook::countKey(const std::string& item) { return fmt::format("{}_NUMBER_STICKER", item); }

std::string StickerBook::slotKey(const std::string& item, int slot) { return fmt::format("{}_STICKER_{}", item, slot); }

std::string StickerBook::bigImage(int id) { return fmt::format("images/sticker/big/{}.png", id); }

std::string StickerBook::smallImage(int id) { return fmt::format("images/sticker/small/{}.png", id); }

int StickerBook::count(const std::string& item) {
  return std::clamp(KeyValueStore::instance().getInt(countKey(item)), 0, kSlots);
}

int StickerBook::idAt(const std::string& item, int slot) {
  return KeyValueStore::instance().getInt(slotKey(item, slot));
}

bool StickerBook::award(const std::string& item) {
  auto& store = KeyValueStore::instance();
  const int owned = count(item);
  // A full book returns here before anything is written, so the store and the three Lib fields
  // stay as they were.
  if (owned == kSlots) return false;
  Lib::check_has_sticker = true;
  std::vector<int> ids;
  for (int k = 0; k < owned; ++k) ids.push_back(idAt(item, k));
  // At most nine ids are owned out of 159, so the draw ends.
  int id = Lib::randomValueBetween(1, kKinds);
  while (Lib::checkInArray(ids, id)) id = Lib::randomValueBetween(1, kKinds);
  // With two stickers owned, slots 0 and 1 are taken, the new id goes to slot 2, and both the
  // order number and the new count become 3. The slot is written before the count, so the count
  // never covers a slot that has not been filled.
  store.setInt(slotKey(item, owned), id);
  Lib::number_of_sticker = id;
  Lib::order_number_sticker = owned + 1;
  store.setInt(countKey(item), owned + 1);
  return true;
}
