#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class RequestHandler;

// Every change to the player's data goes through here. An operation takes its
// own arguments and, last, an optional on-success and on-failure callback; the
// callbacks receive the whole response record. On success the response body
// is merged into CurUser before the on-success callback runs. The local
// handler answers before the call returns (cloud-archive operations aside), so
// callers may read CurUser on the next line.
namespace Request {

using Response = nlohmann::json;
using Callback = std::function<void(const Response&)>;

// Error codes of failure records.
inline constexpr int ERR_GOLD_SHORT = 1001;      // "元宝不足"
inline constexpr int ERR_BAD_ARGUMENT = 1002;    // "参数错误"
inline constexpr int ERR_UNKNOWN_GUANKA = 1003;  // "关卡不存在"
inline constexpr int ERR_DATABASE = 1004;        // "数据保存失败"
inline constexpr int ERR_NOT_FOR_SALE = 1005;    // "该关卡不可购买"
inline constexpr int ERR_NOT_AVAILABLE = 1006;   // "暂不可用"

// Building and reading response records.
Response success();                                        // {"ok": true}
Response success(nlohmann::json body);                     // {"ok": true, "body": body}
Response failure(int errcode, const std::string& errmsg);  // {"ok": false, "error": {...}}
Response failureWithoutRecord();                           // {"ok": false}
bool isOk(const Response& response);
// The body of a success, or nullptr.
const nlohmann::json* bodyOf(const Response& response);
// The error record {errcode, errmsg} of a failure, or nullptr.
const nlohmann::json* errorOf(const Response& response);

// Installs the handler (start-up sets LocalRequestHandlerV1 before the first
// operation). Calling an operation with no handler installed is a programming
// error.
void setHandler(std::shared_ptr<RequestHandler> handler);
RequestHandler* getHandler();

// Where the body of every success goes before the caller's callback: the
// current player's record (mergeRequestAnswer, app/model/player/User.h),
// installed by the start-up (gameMain::installLinks). Until one is installed
// a body is merged nowhere.
using AnswerMerger = std::function<void(const nlohmann::json& body)>;
void setAnswerMerger(AnswerMerger merger);
const AnswerMerger& getAnswerMerger();

void fastRegister(Callback onOk = {}, Callback onFail = {});
void resumePlay(Callback onOk = {}, Callback onFail = {});
// resumePlay when a current player row exists, else fastRegister.
void register_or_login(Callback onOk = {}, Callback onFail = {});
void addGuankas(Callback onOk = {}, Callback onFail = {});

// `items`: list of {itemid, num, state}.
void accquireItems(const nlohmann::json& items, Callback onOk = {}, Callback onFail = {});
void syncItems(const nlohmann::json& items, Callback onOk = {}, Callback onFail = {});
void buy(long long itemid, long long num, Callback onOk = {}, Callback onFail = {});
// `items`: list of {itemid, num}; `price`: gold of the whole pack.
void buyDaojus(const nlohmann::json& items, long long price, Callback onOk = {}, Callback onFail = {});
void costItem(long long itemid, long long num, Callback onOk = {}, Callback onFail = {});
// Buys one piece of clothing or one hairstyle: its price in gold and the piece
// in one step (failure 1001 when the gold is short).
void buyHuanzhuangItem(long long itemid, Callback onOk = {}, Callback onFail = {});

void unlockGamemodeByGold(int gamemode, Callback onOk = {}, Callback onFail = {});
void unlockGamemode(int gamemode, bool flag = true, Callback onOk = {}, Callback onFail = {});
void unlockGodness(int gamemode, bool flag = true, Callback onOk = {}, Callback onFail = {});
void unlockGamemodeByGuankaId(long long guankaItemId, bool flag = true, Callback onOk = {}, Callback onFail = {});
void unlockGodnessByGuankaId(long long guankaItemId, bool flag = true, Callback onOk = {}, Callback onFail = {});
void unlockCharIllustrated(long long cardItemId, Callback onOk = {}, Callback onFail = {});
void claimIllustratedReward(long long cardItemId, Callback onOk = {}, Callback onFail = {});
void clearLevelDataNM(int gamemode, Callback onOk = {}, Callback onFail = {});
void migrateData(Callback onOk = {}, Callback onFail = {});
void migrateKtplayData(Callback onOk = {}, Callback onFail = {});

// `saved` is the saved-game record, or null for "no game".
void saveGameDataNM(long long guankaItemId, const nlohmann::json& saved, Callback onOk = {}, Callback onFail = {});
void saveGameDataWkNormal(long long guankaItemId, const nlohmann::json& saved, Callback onOk = {},
                          Callback onFail = {});
void saveGameDataWkSkill(long long guankaItemId, const nlohmann::json& saved, Callback onOk = {}, Callback onFail = {});
// `daojus`: map item id (decimal text) -> count, or null.
void saveDaojusWk(long long guankaItemId, const nlohmann::json& daojus, Callback onOk = {}, Callback onFail = {});
void reportScoreNM(int gamemode, long long score, Callback onOk = {}, Callback onFail = {});
void reportScoreWkNormal(int gamemode, long long score, Callback onOk = {}, Callback onFail = {});
void reportScoreWkSkill(int gamemode, long long score, Callback onOk = {}, Callback onFail = {});
void reportScoreLG(int gamemode, long long moves, Callback onOk = {}, Callback onFail = {});
void syncScore(long long guankaItemId, const std::string& rankId, long long score, Callback onOk = {},
               Callback onFail = {});
void checkValidityOfGuankaDataWkNormal(long long guankaItemId, Callback onOk = {}, Callback onFail = {});
void checkValidityOfGuankaDataWkSkill(long long guankaItemId, Callback onOk = {}, Callback onFail = {});

void checkin(Callback onOk = {}, Callback onFail = {});
// A null value removes the key.
void setKV(const std::string& key, const nlohmann::json& value, Callback onOk = {}, Callback onFail = {});
void setKVs(const nlohmann::json& pairs, Callback onOk = {}, Callback onFail = {});

void uploadCloudArchive(Callback onOk = {}, Callback onFail = {});
void uploadCloudArchiveForce(Callback onOk = {}, Callback onFail = {});
void downloadCloudArchive(Callback onOk = {}, Callback onFail = {});
void onKtplayLogin(const nlohmann::json& ktuser, Callback onOk = {}, Callback onFail = {});
void syncKTPlayDataToQuenlo(bool force, Callback onOk = {}, Callback onFail = {});
void syncKTNickname(const std::string& nickname, Callback onOk = {}, Callback onFail = {});

}  // namespace Request
