/*
 * Each table starts unread, and its first lookup pulls the file through the current reader, parses
 * it and builds the id-keyed map that later lookups share. One macro list drives both the storage
 * and the public methods, so the two cannot drift apart. A failed load leaves a flag on its table,
 * and lookups then answer empty without touching the file until an explicit load succeeds or the
 * tables are rebuilt.
 */
#include "app/configs/ConfigManager.h"

#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"

// Every table: getter name part, row class, file in the app package.
#define PALACE_CONF_TABLES(X)                                                         \
  X(Daojuios, DaojuiosConf, "client_config/daojuIOS.json")                            \
  X(Daojuandroid, DaojuandroidConf, "client_config/daojuAndroid.json")                \
  X(Consumable, ConsumableConf, "client_config/consumable.json")                      \
  X(Guankaios, GuankaiosConf, "client_config/guankaIOS.json")                         \
  X(Guankaandroid, GuankaandroidConf, "client_config/guankaAndroid.json")             \
  X(Shenmo, ShenmoConf, "client_config/shenmo.json")                                  \
  X(Jieju, JiejuConf, "client_config/jieju.json")                                     \
  X(Ctrl, CtrlConf, "client_config/ctrl.json")                                        \
  X(Virtual, VirtualConf, "client_config/virtual.json")                               \
  X(Chengjiu, ChengjiuConf, "client_config/chengjiu.json")                            \
  X(Moshen, MoshenConf, "client_config/moshen.json")                                  \
  X(Godkiller, GodkillerConf, "client_config/godkiller.json")                         \
  X(Rank, RankConf, "client_config/rank.json")                                        \
  X(Rankdata, RankdataConf, "client_config/rankData.json")                            \
  X(Checkinreward, CheckinrewardConf, "client_config/checkinReward.json")             \
  X(Yifu, YifuConf, "client_config/yifu.json")                                        \
  X(Faxing, FaxingConf, "client_config/faxing.json")                                  \
  X(Checkinres, CheckinresConf, "client_config/checkinRes.json")                      \
  X(Illustratedreward, IllustratedrewardConf, "client_config/illustratedReward.json") \
  X(Black, BlackConf, "client_config/black.json")                                     \
  X(Illustrated, IllustratedConf, "client_config/illustrated.json")                   \
  X(User, UserConf, "client_config/user.json")

namespace {

std::optional<std::string> readPackageFile(const std::string& path) {
  return engine::FileUtils::getInstance()->getStringFromFile(path);
}

}  // namespace

template <class Row>
bool ConfTable<Row>::init() {
  // Set before any work, so every early return below, or an exception passing through, leaves the
  // failure recorded without its own line.
  failed_ = true;  // until the whole table has loaded
  std::optional<std::string> text = ConfigManager::getInstance().readFile(file_);
  if (!text) {
    qv::log::error("ConfigManager - cannot read table file", file_);
    return false;
  }
  nlohmann::json doc = engine::json::parse(*text);
  if (doc.is_discarded()) {
    qv::log::error("ConfigManager - table file is not valid JSON", file_);
    return false;
  }
  if (!doc.is_array()) {
    qv::log::error("ConfigManager - table file is not an array of rows", file_);
    return false;
  }
  // Rows gather in a local map, so a bad row halfway through discards the partial result and an
  // earlier good map stays in use.
  ConfMap<Row> map;
  std::size_t index = 0;
  for (const nlohmann::json& object : doc) {
    try {
      auto row = std::make_shared<const Row>(object);
      const int id = row->id();
      // When two rows share an id, the later one wins: ids 5, 7, 5 give two entries, with 5
      // holding the third row.
      map.insert_or_assign(id, std::move(row));
    } catch (const ConfRow::BadRow& bad) {
      // The position is reported counting from one, so a bad third element, at index 2, is logged
      // as row 3.
      qv::log::error("ConfigManager - bad row " + std::to_string(index + 1) + " in table file: " + bad.what(), file_);
      return false;
    }
    ++index;
  }
  map_ = std::move(map);
  failed_ = false;
  return true;
}

template <class Row>
const ConfMap<Row>& ConfTable<Row>::all() {
  static const ConfMap<Row> kEmpty;
  // The stored map is tested first, so a failed reload still serves the old rows; init() runs here
  // only when there is neither a map nor a recorded failure.
  if (!map_ && (failed_ || !init())) return kEmpty;
  return *map_;
}

template <class Row>
std::shared_ptr<const Row> ConfTable<Row>::byId(int id) {
  const ConfMap<Row>& map = all();
  auto it = map.find(id);
  // A null result means either an unknown id or a table that could not load; callers cannot tell
  // which from here.
  return it == map.end() ? nullptr : it->second;
}

struct ConfigManager::Tables {
#define PALACE_CONF_MEMBER(Name, Row, File) ConfTable<Row> Name{File};
  PALACE_CONF_TABLES(PALACE_CONF_MEMBER)
#undef PALACE_CONF_MEMBER
};

// Building the tables only stores their paths. Loading here would call getInstance() while the
// instance is still being constructed.
ConfigManager::ConfigManager() : tables_(std::make_unique<Tables>()), reader_(readPackageFile) {}

ConfigManager& ConfigManager::getInstance() {
  static ConfigManager instance;
  return instance;
}

// Reads all eight files even if they are already loaded. The results are ignored, so one failure
// does not stop the rest.
ConfigManager& ConfigManager::init() {
  initYifuConf();
  initFaxingConf();
  initIllustratedConf();
  initBlackConf();
  initIllustratedrewardConf();
  initRankdataConf();
  initCheckinrewardConf();
  initCheckinresConf();
  return *this;
}

void ConfigManager::setFileReader(FileReader reader) {
  reader_ = reader ? std::move(reader) : FileReader(readPackageFile);
  reset();
}

// New tables also forget recorded failures. Map references handed out earlier dangle after this,
// while rows held by shared pointer live on.
void ConfigManager::reset() { tables_ = std::make_unique<Tables>(); }

std::optional<std::string> ConfigManager::readFile(const std::string& path) const { return reader_(path); }

// For the Rank entry this yields getRankConfById, getAllRankConfs and initRankConf. The header
// declares them by hand, so a new entry needs matching declarations there.
#define PALACE_CONF_GETTERS(Name, Row, File)                                                               \
  std::shared_ptr<const Row> ConfigManager::get##Name##ConfById(int id) { return tables_->Name.byId(id); } \
  const ConfMap<Row>& ConfigManager::getAll##Name##Confs() { return tables_->Name.all(); }                 \
  bool ConfigManager::init##Name##Conf() { return tables_->Name.init(); }
PALACE_CONF_TABLES(PALACE_CONF_GETTERS)
#undef PALACE_CONF_GETTERS
