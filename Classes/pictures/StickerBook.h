#pragma once

#include <string>
#include <vector>

// The stickers each picture has won, kept in the key-value store: "<ITEM>_NUMBER_STICKER" holds how many the
// picture owns and "<ITEM>_STICKER_<k>" the id of its k-th one (1 ... 159; 0 or missing for an empty slot).
// Ids are unique within one picture, not across pictures. Each id names "images/sticker/big/<id>.png" and
// "images/sticker/small/<id>.png".
class StickerBook {
 public:
  static constexpr int kSlots = 10;
  static constexpr int kKinds = 159;

  static std::string countKey(const std::string& item);
  static std::string slotKey(const std::string& item, int slot);
  static std::string bigImage(int id);
  static std::string smallImage(int id);

  // The stored count, read as 0 ... kSlots: a damaged count must not index past the slots or make the draw of a
  // new id loop for ever.
  static int count(const std::string& item);
  // The id in one slot as stored (0 for an empty one).
  static int idAt(const std::string& item, int slot);

  // Awards the picture a new sticker unless it owns kSlots already: draws an id it does not own, stores it in the
  // next slot and the count after it, and leaves the award in Lib::check_has_sticker, Lib::number_of_sticker and
  // Lib::order_number_sticker. Returns whether a sticker was awarded.
  static bool award(const std::string& item);
};
