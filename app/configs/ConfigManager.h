#pragma once

// The game-data loader: reads each table of the app package the first time it
// is asked for, keeps its rows keyed by item id for the rest of the process
// and hands out rows by id or the whole keyed map. Rows never change after
// loading and are shared by every reader.
//
// A table that cannot be loaded (file missing or unreadable, not JSON, not an
// array of objects, a row without a numeric id) logs an error line; the
// getters then answer absent / an empty map, no map is stored, and the next
// call tries the file again.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/configs/ConfRows.h"

template <class Row>
using ConfMap = std::map<int, std::shared_ptr<const Row>>;

// One table: its file and, once loaded, its map.
template <class Row>
class ConfTable {
 public:
  explicit ConfTable(std::string_view file) : file_(file) {}
  const std::string& file() const { return file_; }
  bool loaded() const { return map_.has_value(); }
  // Loads the file and replaces the stored map; false (map unchanged) on
  // failure, which is remembered.
  bool init();
  // The stored map, loading it first when needed; an empty map when it cannot
  // load. A failed load is not tried again at every lookup: only init() reads
  // the file again.
  const ConfMap<Row>& all();
  std::shared_ptr<const Row> byId(int id);

 private:
  std::string file_;
  std::optional<ConfMap<Row>> map_;
  bool failed_ = false;
};

class ConfigManager {
 public:
  // Reads one file of the app package by its path relative to the package's
  // resource root; std::nullopt when it cannot be read.
  using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

  static ConfigManager& getInstance();

  // Loads eight tables at once (clothes, hair, cards, silhouettes, card
  // rewards, leaderboard data, check-in rewards and lots).
  ConfigManager& init();

  // Where table files are read from (the engine's file utilities by default).
  // An empty function restores the default. Replacing the reader drops every
  // loaded table.
  void setFileReader(FileReader reader);
  // Drops every loaded table, so the next use reads the files again.
  void reset();

  // Levels and power-up items: the iOS tables on every platform.
  std::shared_ptr<const GuankaiosConf> getGuankaConfById(int id) { return getGuankaiosConfById(id); }
  const ConfMap<GuankaiosConf>& getAllGuankaConfs() { return getAllGuankaiosConfs(); }
  std::shared_ptr<const DaojuiosConf> getDaojuConfById(int id) { return getDaojuiosConfById(id); }
  const ConfMap<DaojuiosConf>& getAllDaojuConfs() { return getAllDaojuiosConfs(); }

  // Per table: the row of an id (nullptr when none), the whole map (the
  // store's own; valid until the table is loaded again), and a fresh load.
  std::shared_ptr<const DaojuiosConf> getDaojuiosConfById(int id);
  const ConfMap<DaojuiosConf>& getAllDaojuiosConfs();
  bool initDaojuiosConf();

  std::shared_ptr<const DaojuandroidConf> getDaojuandroidConfById(int id);
  const ConfMap<DaojuandroidConf>& getAllDaojuandroidConfs();
  bool initDaojuandroidConf();

  std::shared_ptr<const ConsumableConf> getConsumableConfById(int id);
  const ConfMap<ConsumableConf>& getAllConsumableConfs();
  bool initConsumableConf();

  std::shared_ptr<const GuankaiosConf> getGuankaiosConfById(int id);
  const ConfMap<GuankaiosConf>& getAllGuankaiosConfs();
  bool initGuankaiosConf();

  std::shared_ptr<const GuankaandroidConf> getGuankaandroidConfById(int id);
  const ConfMap<GuankaandroidConf>& getAllGuankaandroidConfs();
  bool initGuankaandroidConf();

  std::shared_ptr<const ShenmoConf> getShenmoConfById(int id);
  const ConfMap<ShenmoConf>& getAllShenmoConfs();
  bool initShenmoConf();

  std::shared_ptr<const JiejuConf> getJiejuConfById(int id);
  const ConfMap<JiejuConf>& getAllJiejuConfs();
  bool initJiejuConf();

  std::shared_ptr<const CtrlConf> getCtrlConfById(int id);
  const ConfMap<CtrlConf>& getAllCtrlConfs();
  bool initCtrlConf();

  std::shared_ptr<const VirtualConf> getVirtualConfById(int id);
  const ConfMap<VirtualConf>& getAllVirtualConfs();
  bool initVirtualConf();

  std::shared_ptr<const ChengjiuConf> getChengjiuConfById(int id);
  const ConfMap<ChengjiuConf>& getAllChengjiuConfs();
  bool initChengjiuConf();

  std::shared_ptr<const MoshenConf> getMoshenConfById(int id);
  const ConfMap<MoshenConf>& getAllMoshenConfs();
  bool initMoshenConf();

  std::shared_ptr<const GodkillerConf> getGodkillerConfById(int id);
  const ConfMap<GodkillerConf>& getAllGodkillerConfs();
  bool initGodkillerConf();

  std::shared_ptr<const RankConf> getRankConfById(int id);
  const ConfMap<RankConf>& getAllRankConfs();
  bool initRankConf();

  std::shared_ptr<const RankdataConf> getRankdataConfById(int id);
  const ConfMap<RankdataConf>& getAllRankdataConfs();
  bool initRankdataConf();

  std::shared_ptr<const CheckinrewardConf> getCheckinrewardConfById(int id);
  const ConfMap<CheckinrewardConf>& getAllCheckinrewardConfs();
  bool initCheckinrewardConf();

  std::shared_ptr<const YifuConf> getYifuConfById(int id);
  const ConfMap<YifuConf>& getAllYifuConfs();
  bool initYifuConf();

  std::shared_ptr<const FaxingConf> getFaxingConfById(int id);
  const ConfMap<FaxingConf>& getAllFaxingConfs();
  bool initFaxingConf();

  std::shared_ptr<const CheckinresConf> getCheckinresConfById(int id);
  const ConfMap<CheckinresConf>& getAllCheckinresConfs();
  bool initCheckinresConf();

  std::shared_ptr<const IllustratedrewardConf> getIllustratedrewardConfById(int id);
  const ConfMap<IllustratedrewardConf>& getAllIllustratedrewardConfs();
  bool initIllustratedrewardConf();

  std::shared_ptr<const BlackConf> getBlackConfById(int id);
  const ConfMap<BlackConf>& getAllBlackConfs();
  bool initBlackConf();

  std::shared_ptr<const IllustratedConf> getIllustratedConfById(int id);
  const ConfMap<IllustratedConf>& getAllIllustratedConfs();
  bool initIllustratedConf();

  std::shared_ptr<const UserConf> getUserConfById(int id);
  const ConfMap<UserConf>& getAllUserConfs();
  bool initUserConf();

  // For the tables' own loads.
  std::optional<std::string> readFile(const std::string& path) const;

 private:
  ConfigManager();
  struct Tables;
  std::unique_ptr<Tables> tables_;
  FileReader reader_;
};
