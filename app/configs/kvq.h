/*
 * Gives writers and readers of item ids, events and storage keys one shared spelling, so a
 * mistyped name fails to compile instead of silently matching nothing. Numbers that name items are
 * parts of one decimal id, while modes and game types are separate scales that must not be mixed
 * with it. Two short-lived macros turn a name into a constant holding that same name. Everything
 * is inline constexpr, so many sources can include it without duplicate definitions, and the
 * numbers can serve as case labels.
 */
#pragma once
// The game's constants: the item-id scheme, game modes and types, event
// names, storage keys, fonts, colours, anchor points and a few fixed texts.
// Every value is fixed for the run.

#include <array>
#include <string_view>

#include "engine/Types.h"

namespace kvq {

// --- item-id scheme: major * 1000000 + minor * 1000 + index -----------------
inline constexpr int MAJOR_ITEM = 101;
// Minor and index each have three decimal digits, so both must stay within 0 to 999. Index 1000
// under minor 3 would give 101004000, which reads as minor 4, index 0. To take an id apart, id /
// 1000000 is the major, id / 1000 % 1000 the minor and id % 1000 the index.
inline constexpr int MINOR_DAOJU = 1;
inline constexpr int MINOR_CONSUMABLE = 3;
inline constexpr int MINOR_GUANKA = 4;
inline constexpr int MINOR_SHENMO = 5;
inline constexpr int MINOR_JIEJU = 6;
inline constexpr int MINOR_CTRL = 7;
inline constexpr int MINOR_VIRTUAL = 8;
inline constexpr int MINOR_CHENGJIU = 9;
inline constexpr int MINOR_MOSHEN = 10;
inline constexpr int MINOR_GODKILLER = 11;
inline constexpr int MINOR_RANK = 12;
inline constexpr int MINOR_RANKDATA = 13;
inline constexpr int MINOR_CHECKIN_REWARD = 14;
inline constexpr int MINOR_YIFU = 15;
inline constexpr int MINOR_FAXING = 16;
inline constexpr int MINOR_CHECKIN_RESULT = 17;
inline constexpr int MINOR_ILLUSTRATED_REWARD = 18;
inline constexpr int MINOR_BLACK = 19;
// The minors below reuse numbers of the list above, so a minor means nothing without its major:
// 101010001 falls under MINOR_MOSHEN, 102010001 under MINOR_YELANYI.
inline constexpr int MAJOR_ILLUSTRATED = 102;

// Collection-card minors under MAJOR_ILLUSTRATED, one per character.
inline constexpr int MINOR_DAVUDUZI = 0;
inline constexpr int MINOR_ANLINGRONG = 1;
inline constexpr int MINOR_HUAFEI = 2;
inline constexpr int MINOR_MEIZHUANG = 3;
inline constexpr int MINOR_WENYUAN = 4;
// The one card minor that differs from the game mode of the same name: here it is 5, but
// GAMEMODE_CHUNER is 6 and mode 5 is GAMEMODE_CAOQINMO. A mode therefore cannot be used as a card
// minor unchanged.
inline constexpr int MINOR_CHUNER = 5;
inline constexpr int MINOR_HUANGHOU = 7;
inline constexpr int MINOR_HUANGZI = 9;
inline constexpr int MINOR_YELANYI = 10;
inline constexpr int MINOR_YUYINGER = 11;
inline constexpr int MINOR_MOSHEN_DAVUDUZI = 12;
inline constexpr int MINOR_MOSHEN_ANLINGRONG = 13;

// Fixed ids.
inline constexpr int ITEMID_GOLD = 101003001;
// These three share MINOR_DAOJU and differ in the index alone: 101 * 1000000 + 1 * 1000 + 1 =
// 101001001.
inline constexpr int ITEMID_HDH = 101001001;  // removes a figure
inline constexpr int ITEMID_HM = 101001002;   // undoes a step
inline constexpr int ITEMID_JH = 101001003;   // swaps two places
// Slot ids stop at the minor: 101 * 1000 + MINOR_FAXING (16) = 101016, and the next one ends in
// MINOR_YIFU (15). Dividing a full item id by 1000 gives its slot, as 101016005 / 1000 = 101016.
inline constexpr int SLOT_HAIR_ID = 101016;
inline constexpr int SLOT_WEAR_ID = 101015;

// --- game modes (there is no mode 8) -----------------------------------------
inline constexpr int GAMEMODE_DAVUDUZI = 0;
// Modes run from 0 to 14 with a gap, so a loop over them must skip 8 and a table indexed by mode
// needs 15 places, not 14.
inline constexpr int GAMEMODE_ANLINGRONG = 1;
inline constexpr int GAMEMODE_HUAFEI = 2;
inline constexpr int GAMEMODE_MEIZHUANG = 3;
inline constexpr int GAMEMODE_WENYUAN = 4;
inline constexpr int GAMEMODE_CAOQINMO = 5;
inline constexpr int GAMEMODE_CHUNER = 6;
inline constexpr int GAMEMODE_HUANGHOU = 7;
inline constexpr int GAMEMODE_HUANGZI = 9;
inline constexpr int GAMEMODE_YELANYI = 10;
inline constexpr int GAMEMODE_YUYINGER = 11;
inline constexpr int GAMEMODE_MOSHEN_DAVUDUZI = 12;
inline constexpr int GAMEMODE_MOSHEN_ANLINGRONG = 13;
inline constexpr int GAMEMODE_XINXIU = 14;  // the tutorial

// --- game types: the values are spelt "GAMEATYPE_" ---------------------------
inline constexpr const char* GAMETYPE_NORMAL = "GAMEATYPE_NORMAL";
// These are plain char pointers: == between two of them compares addresses, so compare the text
// through std::string or std::string_view.
inline constexpr const char* GAMETYPE_WEEKY_SKILL = "GAMEATYPE_WEEKY_SKILL";
inline constexpr const char* GAMETYPE_WEEKY_NORMAL = "GAMEATYPE_WEEKY_NORMAL";
inline constexpr const char* GAMETYPE_LENGGONG = "GAMEATYPE_LENGGONG";
inline constexpr const char* GAMETYPE_PRINCESS = "GAMEATYPE_PRINCESS";

// --- event names: each value is its own name ---------------------------------
#define KVQ_EVENT(NAME) inline constexpr const char* NAME = #NAME;
// Expands to a constant EVT_ITEM_UPDATED holding "EVT_ITEM_UPDATED". The macro brings its own
// semicolon, and listing a name twice is a redefinition error, so no two events can share a text.
KVQ_EVENT(EVT_ITEM_UPDATED)
KVQ_EVENT(EVT_USER_LOGIN)
KVQ_EVENT(EVT_CHECK_IF_ANY_REWARD)
KVQ_EVENT(EVT_REPORT_SCORE_SUCC)
KVQ_EVENT(EVT_REPORTSCORE_GLOBAL)
KVQ_EVENT(EVT_REPORTSCORE_WK_NORMAL)
KVQ_EVENT(EVT_REPORTSCORE_WK_SKILL)
KVQ_EVENT(EVT_REPORTSCORE_LENGGONG)
KVQ_EVENT(EVT_REFRESH_SMAIN)
KVQ_EVENT(EVT_DOWNLOAD_SYNC_DONE)
KVQ_EVENT(EVT_ON_BUY_DAOJU)
KVQ_EVENT(EVT_CHONGHUA_USE_GOLD)
KVQ_EVENT(EVT_GAME_NM_GAMEOVER)
KVQ_EVENT(EVT_GAME_LG_GAMEOVER)
KVQ_EVENT(EVT_HUANGZI_CUR_GOLD)
KVQ_EVENT(EVT_HUANGZI_TOTAL_GOLD)
KVQ_EVENT(EVT_USE_HM)
KVQ_EVENT(EVT_USE_HDH)
KVQ_EVENT(EVT_USE_JH)
KVQ_EVENT(EVT_RANK_NM_UPDATE)
KVQ_EVENT(EVT_TESTER)
KVQ_EVENT(EVT_TIMED_DAOJU_UPDATED)
KVQ_EVENT(EVT_CLAIM_ILLUSTRATION_REWARD)
KVQ_EVENT(EVT_QUIT_SILLUSTRATED_UI)
KVQ_EVENT(EVT_NEW_UNLOCKED_CHAR_ILLUSTRATED)
KVQ_EVENT(EVT_MAINMENU_UNREAD_MARK)
KVQ_EVENT(EVT_LOTTERYBOX_ONSHOW)
KVQ_EVENT(EVT_LOTTERYBOX_ONSELECT)
KVQ_EVENT(EVT_ON_DAOJU_USED)
KVQ_EVENT(EVT_TRIGGER_DAOJU_OUTSIDE)
KVQ_EVENT(EVT_DAOJU_HIDE)
KVQ_EVENT(EVT_DAOJU_SHOW)
KVQ_EVENT(EVT_MGAME_BEGIN)
KVQ_EVENT(EVT_MGAME_STEP)
KVQ_EVENT(EVT_MGAME_REPLAY)
KVQ_EVENT(EVT_MGAME_HM_USED)
KVQ_EVENT(EVT_MGAME_HDH_USED)
KVQ_EVENT(EVT_GRID_REMOVE_TILE)
KVQ_EVENT(EVT_GRID_ADD_TILE)
KVQ_EVENT(EVT_GRID_CLEAR)
#undef KVQ_EVENT

// --- storage keys --------------------------------------------------------------
inline constexpr const char* KEFFECT_EXT = "effect_ext";
// The text on the right is what identifies a stored value. Changing it leaves values saved under
// the old text unreachable, while renaming the constant alone does no harm.
inline constexpr const char* kFirstTimeGameHelp = "kFirstTimeGameHelp";
inline constexpr const char* kMainOpenMenu = "kMainOpenMenu";  // memory only
inline constexpr const char* kMainOpenRank = "kMainOpenRank";  // memory only
// Formatted with a level's item id.
inline constexpr const char* kGuankaUnlockedByGold = "kGuankaUnlockedByGold_%d";
inline constexpr const char* kHuanzhuangSlots = "kHuanzhuangSlots";  // cloud map
inline constexpr const char* HAS_SET_NICKNAME = "HAS_SET_NICKNAME";
inline constexpr const char* kFirstTimeWeekyGameHelp = "kFirstTimeWeekyGameHelp";
// Both patterns take a text first and an int second. With "u" and 3 they give "gamemode_u_3" and
// "gamemode_lenggong_data_u_3", so the two kinds of data never share a key for the same pair.
inline constexpr const char* KDATA_GMODE = "gamemode_%s_%d";
inline constexpr const char* KDATA_LG_GMODE = "gamemode_lenggong_data_%s_%d";

// --- other values ----------------------------------------------------------------
inline constexpr const char* IS_DEFAULT = "default";
inline constexpr const char* CHAR_ILLUSTRATED_CLAIMED = "CHAR_ILLUSTRATED_CLAIMED";
inline constexpr const char* USERTYPE_V1 = "USERTYPE_V1";
inline constexpr const char* USERTYPE_V2 = "USERTYPE_V2";
inline constexpr const char* ARCHIVE_V1 = "archive_v1";
inline constexpr int kMinCharIlluPopupIndex = 4;
inline constexpr int AD_REWARD_GOLD = 200;
inline constexpr int AD_DAILY_MAX_TIMES = 3;
inline constexpr const char* AD_TIMER = "AD_TIMER";
inline constexpr int AD_MAX_TIMES = 5;
// Small codes of their own, not item ids: 1 and 2 have no major or minor part.
inline constexpr int DJ_HUIMENG = 1;
inline constexpr int DJ_HEDINGH = 2;

// The shared do-nothing callback: logs "nil func called" at debug level.
void NILFUNC();
// The same for callbacks that take arguments.
template <class... Args>
void NILFUNC_ANY(const Args&...) {
  // The arguments arrive by const reference and are ignored, so nothing is copied and move-only
  // types are accepted too.
  NILFUNC();
}

// First-time funnel steps: each value equals its key.
namespace umEnterGameSteps {
#define KVQ_STEP(NAME) inline constexpr const char* NAME = #NAME;
// Steps need no prefix because the namespace keeps them apart. Macros ignore namespaces, so the
// #undef at the end is what keeps KVQ_STEP from reaching every includer.
KVQ_STEP(OnGameStart)
KVQ_STEP(OnClickEnterGame)
KVQ_STEP(OnClickXinxiu)
KVQ_STEP(OnEnterXinxiu)
KVQ_STEP(OnXinxiuGuideStep1)
KVQ_STEP(OnXinxiuGuideStep2)
KVQ_STEP(OnXinxiuGuideStep3)
KVQ_STEP(OnXinxiuGuideDone)
KVQ_STEP(OnShowUnlockDavuduziUI)
KVQ_STEP(OnShowPlayDavuduziTip)
KVQ_STEP(OnMainSceneGuideDavuduzi)
KVQ_STEP(OnMainSceneGuideLenggong)
KVQ_STEP(OnContinueToPlay)
KVQ_STEP(OnBackToMainScene)
KVQ_STEP(OnBackToMainSceneHalfWay)
#undef KVQ_STEP
}  // namespace umEnterGameSteps

// --- anchor points (fractions of the node's size) -------------------------------
inline constexpr engine::Vec2 AP_BL{0.f, 0.f};
// x comes first and grows to the right; y grows upwards, so B is 0 and T is 1. On a node 200 wide
// and 100 high, AP_BC is the point (100, 0) and AP_TC is (100, 100).
inline constexpr engine::Vec2 AP_BC{0.5f, 0.f};
inline constexpr engine::Vec2 AP_BR{1.f, 0.f};
inline constexpr engine::Vec2 AP_CL{0.f, 0.5f};
inline constexpr engine::Vec2 AP_CC{0.5f, 0.5f};
inline constexpr engine::Vec2 AP_CR{1.f, 0.5f};
inline constexpr engine::Vec2 AP_TL{0.f, 1.f};
inline constexpr engine::Vec2 AP_TC{0.5f, 1.f};
inline constexpr engine::Vec2 AP_TR{1.f, 1.f};

// --- colours (alpha 255) ---------------------------------------------------------
inline constexpr engine::Color4B COLOR_WHITE{0xFF, 0xFF, 0xFF, 255};
inline constexpr engine::Color4B COLOR_BLACK{0x00, 0x00, 0x00, 255};
inline constexpr engine::Color4B COLOR_RED{0xFF, 0x00, 0x00, 255};
inline constexpr engine::Color4B COLOR_GREEN{0x00, 0xFF, 0x00, 255};
inline constexpr engine::Color4B COLOR_BLUE{0x00, 0x00, 0xFF, 255};
inline constexpr engine::Color4B COLOR_YELLOW{0xFF, 0xFF, 0x00, 255};
inline constexpr engine::Color4B COLOR_GRAY{0xBE, 0xBE, 0xBE, 255};

// --- fonts (files of the app package) ----------------------------------------------
inline constexpr const char* FONT_XLI = "fonts/sySong.ttf";
// Several names point to one file, yet each holds its own path: changing FONT_YUES leaves FONT_XLI
// and FONT_SYSONG on the old font. The same goes for FONT_DEFAULT and FONT_WQHEIT.
inline constexpr const char* FONT_YUES = "fonts/sySong.ttf";
inline constexpr const char* FONT_SYSONG = "fonts/sySong.ttf";
inline constexpr const char* FONT_TKAI = "fonts/txKaifan.ttf";
inline constexpr const char* FONT_HANJ = "fonts/xdTang.ttf";
inline constexpr const char* FONT_LANTY = "fonts/syHei.ttf";
inline constexpr const char* FONT_LANTY1 = "fonts/syHei.ttf";
inline constexpr const char* FONT_SHOUJ = "fonts/syHei.ttf";
inline constexpr const char* FONT_SYHEIT = "fonts/syHei.ttf";
inline constexpr const char* FONT_WQHEIT = "fonts/wqyHei.ttf";
inline constexpr const char* FONT_DEFAULT = "fonts/wqyHei.ttf";

// --- item hint texts ("\n" is a line break) -----------------------------------------
inline constexpr const char* DAOJU_HINT_HDH = "鹤顶红是消除任意人物的法宝哦\n可在重华宫购买获得";
// The three hints are complete texts without a placeholder. DAOJU_RUNOUT_TIP below differs:
// printf-style formatting must give it exactly one C string.
inline constexpr const char* DAOJU_HINT_HM = "回梦仙丹是撤销上一步的神器喔\n可在重华宫购买获得";
inline constexpr const char* DAOJU_HINT_JH = "乾坤挪移是交换两个位置的法宝哦\n可在重华宫购买获得";
// The item's name in place of %s.
inline constexpr const char* DAOJU_RUNOUT_TIP = "%s是加速合体的神器哦\n可在重华宫购买获得";

}  // namespace kvq
