/*
 * Splits item ids into decimal fields, decides the kind of an item from them and fetches its
 * configuration row. An id reads as major type, then three digits of minor type, then three of
 * index. The is-tests build on the field functions, kindOf runs through the tests, and rowOf picks
 * the ConfigManager table for the kind found.
 */
#include "app/model/rules/busfunc.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/model/player/ItemBase.h"
#include "app/utilities/qvLog.h"

namespace busfunc {

namespace {

// Division rounded down, as the scheme is defined on whole numbers.
ItemId floorDiv(ItemId a, ItemId b) {
  ItemId q = a / b;
  // C++ division truncates towards zero, so -1 / 1000 is 0 with remainder -1; the correction makes
  // it -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// With a positive divisor the result is never negative: -1 modulo 1000 is 999.
ItemId floorMod(ItemId a, ItemId b) { return a - floorDiv(a, b) * b; }

bool isItemOfMinor(ItemId id, int minor) { return getMajorType(id) == kvq::MAJOR_ITEM && getMinorType(id) == minor; }

enum class Kind {
  None,
  Daoju,
  Consumable,
  Guanka,
  Shenmo,
  Jieju,
  Ctrl,
  Virtual,
  Chengjiu,
  Wear,
  Hair,
  Illustration,
  Rank,
  CheckinResult
};

// The first matching test wins. A new kind needs a test here and a case in rowOf, or its lookup
// ends in nullptr.
Kind kindOf(ItemId id) {
  if (isItemDaoju(id)) return Kind::Daoju;
  if (isItemConsumable(id)) return Kind::Consumable;
  if (isItemGuanka(id)) return Kind::Guanka;
  if (isItemShenmo(id)) return Kind::Shenmo;
  if (isItemJieju(id)) return Kind::Jieju;
  if (isItemCtrl(id)) return Kind::Ctrl;
  if (isItemVirtual(id)) return Kind::Virtual;
  if (isItemChengjiu(id)) return Kind::Chengjiu;
  if (isItemWear(id)) return Kind::Wear;
  if (isItemHair(id)) return Kind::Hair;
  if (isItemIllustration(id)) return Kind::Illustration;
  if (isItemRank(id)) return Kind::Rank;
  if (isItemCheckinResult(id)) return Kind::CheckinResult;
  return Kind::None;
}

std::shared_ptr<const ConfRow> rowOf(Kind kind, ItemId id) {
  ConfigManager& cm = ConfigManager::getInstance();
  const int key = static_cast<int>(id);
  // An id that does not fit an int would be cut to a different key and could fetch another item's
  // row.
  if (key != id) return nullptr;
  switch (kind) {
    case Kind::Daoju: return cm.getDaojuConfById(key);
    case Kind::Consumable: return cm.getConsumableConfById(key);
    case Kind::Guanka: return cm.getGuankaConfById(key);
    case Kind::Shenmo: return cm.getShenmoConfById(key);
    case Kind::Jieju: return cm.getJiejuConfById(key);
    case Kind::Ctrl: return cm.getCtrlConfById(key);
    case Kind::Virtual: return cm.getVirtualConfById(key);
    case Kind::Chengjiu: return cm.getChengjiuConfById(key);
    case Kind::Wear: return cm.getYifuConfById(key);
    case Kind::Hair: return cm.getFaxingConfById(key);
    case Kind::Illustration: return cm.getIllustratedConfById(key);
    case Kind::Rank: return cm.getRankConfById(key);
    case Kind::CheckinResult: return cm.getCheckinresConfById(key);
    case Kind::None: break;
  }
  return nullptr;
}

}  // namespace

ItemId toItemId(std::string_view text) {
  // The copy supplies the terminating zero that strtod needs and a string_view does not promise.
  const std::string s(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // No number at the start, as in empty text, gives 0, so callers cannot tell bad text from a real
  // "0".
  if (end == begin) return 0;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Text left after the number is refused, as are the "inf" and "nan" that strtod accepts. The
  // bound stays below the signed 64-bit limit, because casting a double that does not fit is
  // undefined.
  if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 9e18) return 0;
  // Fractions round down: "12.7" gives 12 and "-0.5" gives -1.
  return static_cast<ItemId>(std::floor(v));
}

// For 1002003 the major type is 1, the minor type 2, the exact type 1002 and the index 3.
ItemId getMajorType(ItemId id) { return floorDiv(id, 1000000); }
ItemId getMinorType(ItemId id) { return floorDiv(floorMod(id, 1000000), 1000); }
ItemId getExactType(ItemId id) { return floorDiv(id, 1000); }
ItemId getEquipSlotId(ItemId id) { return getExactType(id); }
ItemId getTypeIndex(ItemId id) { return floorMod(id, 1000); }
bool isMajorType(ItemId id, ItemId major) { return getMajorType(id) == major; }
// Compares the minor field alone, whatever the major type; isItemOfMinor checks both.
bool isMinorType(ItemId id, ItemId minor) { return getMinorType(id) == minor; }

bool isItemDaoju(ItemId id) { return isItemOfMinor(id, kvq::MINOR_DAOJU); }
bool isItemConsumable(ItemId id) { return isItemOfMinor(id, kvq::MINOR_CONSUMABLE); }
bool isItemGuanka(ItemId id) { return isItemOfMinor(id, kvq::MINOR_GUANKA); }
bool isItemShenmo(ItemId id) { return isItemOfMinor(id, kvq::MINOR_SHENMO); }
bool isItemJieju(ItemId id) { return isItemOfMinor(id, kvq::MINOR_JIEJU); }
bool isItemCtrl(ItemId id) { return isItemOfMinor(id, kvq::MINOR_CTRL); }
bool isItemVirtual(ItemId id) { return isItemOfMinor(id, kvq::MINOR_VIRTUAL); }
bool isItemChengjiu(ItemId id) { return isItemOfMinor(id, kvq::MINOR_CHENGJIU); }
bool isItemRank(ItemId id) { return isItemOfMinor(id, kvq::MINOR_RANK); }
bool isItemWear(ItemId id) { return isItemOfMinor(id, kvq::MINOR_YIFU); }
bool isItemHair(ItemId id) { return isItemOfMinor(id, kvq::MINOR_FAXING); }
bool isItemCheckinResult(ItemId id) { return isItemOfMinor(id, kvq::MINOR_CHECKIN_RESULT); }
// The whole major type belongs to illustrations, so the minor type is not looked at.
bool isItemIllustration(ItemId id) { return getMajorType(id) == kvq::MAJOR_ILLUSTRATED; }

std::shared_ptr<const ConfRow> getItemConfByItemid(ItemId id) {
  const Kind kind = kindOf(id);
  // Only an id of no known kind is warned about here; a known kind without a row passes on the
  // lookup's answer silently.
  if (kind == Kind::None) {
    qv::log::warn("itemConf not found for itemid", id);
    return nullptr;
  }
  return rowOf(kind, id);
}

std::shared_ptr<const ConfRow> getItemConfByItemid(std::string_view id) {
  if (kindOf(toItemId(id)) == Kind::None) qv::log::warn("itemConf not found for itemid", std::string(id));
  return nullptr;
}

std::shared_ptr<ItemBase> createItemByItemid(ItemId id) { return std::make_shared<ItemBase>(id); }

// Lowers the minor type by one and keeps the index, as from 1005007 to 1004007; the kind of the id
// is not checked.
ItemId guankaIdByShenmoId(ItemId id) { return id - 1000; }

}  // namespace busfunc
