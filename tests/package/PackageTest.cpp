// The package holds every picture, sheet frame, particle file, font and sound
// that art/manifest.txt lists and that the game's code names.
//
// Four sources of names: the manifest (what art/make_art.py makes), the
// string literals of app/ that look like package names ("levelui/gezi",
// "daoju/{}_1", "music/unlock.{}", ...), the rule tables of every mode
// (the tile frames, name cards and cell pictures they name) and the game-data
// tables that name pictures (achievement medals, wardrobe pieces). A name of the
// code that the manifest does not cover, or an entry the package lacks, fails
// with the list of names and how to add them.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/configs/ConfigManager.h"
#include "app/model/boards/mTile.h"
#include "app/model/game/GameConf.h"
#include "app/views/kit/uifunc.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/text/BitmapFont.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kHowToAdd =
    "\nAdd a line for each to art/manifest.txt -- 'NAME KIND WIDTHxHEIGHT LABEL' under [images] for a picture "
    "file, under its [sheet spsheet/NAME] for a frame, 'NAME MOTIF' under [particles], 'NAME KIND' under "
    "[sounds] -- and rebuild (the build runs art/make_art.py).";

struct Entry {
  std::string section;  // images, sheet, particles, sounds, fonts, bitmapfonts
  std::string sheet;    // for frames
  std::string name;
  std::string kind;
};

fs::path sourceDir() { return fs::path(PALACE_RES_DIR).parent_path(); }

std::vector<Entry> readManifest() {
  std::ifstream in(sourceDir() / "art" / "manifest.txt");
  std::vector<Entry> out;
  std::string line, section, sheet;
  while (std::getline(in, line)) {
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (auto c = line.find(" #"); c != std::string::npos) line.erase(c);
    std::istringstream words(line);
    std::string name, kind;
    words >> name;
    if (name.front() == '[') {
      section = name.substr(1);
      if (!section.empty() && section.back() == ']') section.pop_back();
      sheet.clear();
      if (section == "sheet") {
        words >> sheet;
        if (!sheet.empty() && sheet.back() == ']') sheet.pop_back();
      }
      continue;
    }
    words >> kind;
    out.push_back({section, sheet, name, kind});
  }
  return out;
}

// "levelui/gezi", "img/levelui/gezi.png" and "levelui/gezi.png" all name the
// file img/levelui/gezi.png of the package.
std::string pictureBase(std::string name) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
  for (const char* prefix : {"res/img/", "img/"}) {
    if (name.rfind(prefix, 0) == 0) name.erase(0, std::string(prefix).size());
  }
  return name;
}

std::string withoutExtension(const std::string& name) {
  auto dot = name.rfind('.');
  auto slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

// Every name the manifest makes, in the forms the code may use for it.
std::set<std::string> coveredNames(const std::vector<Entry>& manifest) {
  std::set<std::string> names;
  for (const Entry& e : manifest) {
    if (e.section == "images") {
      names.insert(pictureBase(e.name));
    } else if (e.section == "sheet") {
      names.insert(e.name);
      names.insert(e.sheet);
    } else if (e.section == "particles") {
      names.insert(e.name);
    } else {
      names.insert(e.name);
      names.insert(withoutExtension(e.name));
    }
  }
  return names;
}

struct CodeName {
  std::string text;
  std::string file;
};

// String literals of app/ and the layout documents that name package files: a folder the package
// holds, then a name; and the names the kit's picture calls take from the top folder. Literals ending in "/" are folders, and texts with
// placeholders in capitals or "..." are log or comment texts.
std::vector<CodeName> namesInCode() {
  static const std::regex literal(
      R"re("((?:img/|res/img/)?(?:levelui|daoju|spsheet|particles|music|common|unlock|lenggong|godness|moshen|hz|rank|selectWk|wkSelect|shouye|shouye2|xianshi|xiaogongzhu|entrance|char_components|loading|fonts|chengjiu)/[^"\s]*)")re");
  // Pictures of the package's top folder, asked for by the kit's picture calls.
  static const std::regex topLevel(
      R"re((?:newSprite|newScale9Sprite|newScale9SpriteCustom|newSpriteFill|newImageView)\("([^"/\s{}%]+)")re");
  static const std::regex placeholder("[A-Z]{3,}");
  std::vector<CodeName> out;
  std::vector<fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(sourceDir() / "app")) {
    const auto ext = item.path().extension();
    if (item.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(item.path());
  }
  // the layout documents name their pictures too
  if (fs::is_directory(fs::path(PALACE_RES_DIR) / "layouts")) {
    for (const auto& item : fs::directory_iterator(fs::path(PALACE_RES_DIR) / "layouts")) {
      if (item.path().extension() == ".json") files.push_back(item.path());
    }
  }
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      const auto trimmed = line.find_first_not_of(" \t");
      if (trimmed != std::string::npos && line.compare(trimmed, 2, "//") == 0) continue;
      for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
        const std::string text = (*m)[1];
        if (text.back() == '/' || text.find("...") != std::string::npos || std::regex_search(text, placeholder) ||
            text.find('<') != std::string::npos)
          continue;
        out.push_back({text, fs::relative(file, sourceDir()).string()});
      }
      for (std::sregex_iterator m(line.begin(), line.end(), topLevel), end; m != end; ++m)
        out.push_back({(*m)[1], fs::relative(file, sourceDir()).string()});
    }
  }
  return out;
}

// A name with format fields ("daoju/{}_1", "spsheet/%d") as a pattern.
std::regex patternOf(const std::string& name) {
  static const std::regex field(R"(\{\}|%[sd])");
  std::string escaped;
  for (char c : name) {
    if (std::string(".^$|()[]*+?\\").find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return std::regex(std::regex_replace(escaped, field, ".+"));
}

// Names the game plays or shows only when the package holds them (it checks
// first): the weekly variants of the merge sounds.
const std::vector<std::string> kOptionalPrefixes = {"music/weeky_"};

bool covered(std::string codeName, const std::set<std::string>& names) {
  for (const std::string& prefix : kOptionalPrefixes) {
    if (codeName.rfind(prefix, 0) == 0) return true;
  }
  // "rank/zongbang_" is a prefix the code completes with a word
  if (codeName.back() == '_') codeName += "{}";
  const bool isPattern = codeName.find("{}") != std::string::npos || codeName.find('%') != std::string::npos;
  std::vector<std::string> forms = {codeName, pictureBase(codeName), withoutExtension(codeName)};
  if (!isPattern) {
    return std::any_of(forms.begin(), forms.end(), [&](const std::string& f) { return names.count(f) > 0; });
  }
  for (const std::string& f : forms) {
    const std::regex re = patternOf(f);
    if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return std::regex_match(n, re); }))
      return true;
  }
  return false;
}

std::string listOf(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += "\n  " + n;
  return out;
}

class PackageTest : public testsupport::EngineTest {
 protected:
  std::vector<Entry> manifest_ = readManifest();
  engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }
};

TEST_F(PackageTest, EveryListedEntryIsInThePackage) {
  ASSERT_GT(manifest_.size(), 100u) << "art/manifest.txt not read";
  std::vector<std::string> missing;
  std::map<std::string, std::vector<std::string>> framesBySheet;
  for (const Entry& e : manifest_) {
    if (e.section == "images") {
      const std::string file = "img/" + pictureBase(e.name) + ".png";
      if (!engine::TextureCache::getInstance()->addImage(file)) missing.push_back(file);
    } else if (e.section == "sheet") {
      framesBySheet[e.sheet].push_back(e.name);
    } else if (e.section == "particles") {
      auto text = files().getStringFromFile(e.name + ".plist");
      auto config = text ? engine::ParticleConfig::parse(*text, e.name) : std::nullopt;
      if (!config || !files().isFileExist(fs::path(e.name).parent_path() / config->textureFileName))
        missing.push_back(e.name + ".plist (with its texture)");
    } else if (e.section == "sounds") {
      auto bytes = files().getDataFromFile(e.name);
      const std::string head = bytes && bytes->size() > 4 ? std::string(bytes->begin(), bytes->begin() + 4) : "";
      if (head != "RIFF" && head != "OggS") missing.push_back(e.name + " (WAV or Ogg)");
    } else if (e.section == "fonts") {
      if (!files().isFileExist(e.name)) missing.push_back(e.name + " (scripts/setup installs the Debian fonts)");
    } else if (e.section == "bitmapfonts") {
      auto text = files().getStringFromFile(e.name);
      auto font = text ? engine::BitmapFont::parse(*text) : std::nullopt;
      if (!font || !files().isFileExist(fs::path(e.name).parent_path() / font->pageFile)) missing.push_back(e.name);
    }
  }
  auto* frames = engine::SpriteFrameCache::getInstance();
  for (const auto& [sheet, names] : framesBySheet) {
    if (!frames->addSpriteFramesWithFile(sheet + ".plist")) {
      missing.push_back(sheet + ".plist");
      continue;
    }
    for (const std::string& n : names) {
      if (!frames->getSpriteFrameByName(n)) missing.push_back(n + " (frame of " + sheet + ")");
    }
  }
  EXPECT_TRUE(missing.empty()) << "The package lacks entries of art/manifest.txt (is the build's art target run?):"
                               << listOf(missing);
}

TEST_F(PackageTest, EveryNameTheCodeUsesIsListed) {
  const auto names = coveredNames(manifest_);
  std::set<std::string> missing;
  for (const CodeName& n : namesInCode()) {
    if (!covered(n.text, names)) missing.insert(n.text + "   (" + n.file + ")");
  }
  EXPECT_TRUE(missing.empty()) << "The code names pictures, sheets or sounds that art/manifest.txt lacks:"
                               << listOf({missing.begin(), missing.end()}) << kHowToAdd;
}

TEST_F(PackageTest, EveryTileOfEveryModeHasItsFrames) {
  auto* frames = engine::SpriteFrameCache::getInstance();
  std::vector<std::string> missing;
  for (int mode = 0; mode <= 14; ++mode) {
    GameConf* conf = GameConf::lookup(mode);
    if (!conf) continue;
    std::set<std::string> sheets;
    for (const std::string& s : conf->spsheetpath()) {
      sheets.insert(s);
      sheets.insert("spsheet/namecard" + s.substr(std::string("spsheet/").size()));
    }
    for (const std::string& s : sheets) {
      if (!frames->isSpriteFramesWithFileLoaded(s + ".plist") && !frames->addSpriteFramesWithFile(s + ".plist"))
        missing.push_back(s + ".plist (sheet of mode " + std::to_string(mode) + ")");
    }
    for (int key = 1; conf->hasKey(key); ++key) {
      TilePtr tile = conf->makeTile(1, 1, key);
      const std::string image = conf->tileimage(*tile);
      const std::string sheet = frames->getSheetForFrame(image);
      if (sheet.empty() || !sheets.count(withoutExtension(sheet)))
        missing.push_back(image + " (tile " + std::to_string(key) + " of mode " + std::to_string(mode) + ")");
      if (auto card = conf->nameimage(*tile); card && !frames->getSpriteFrameByName(*card))
        missing.push_back(*card + " (name card of tile " + std::to_string(key) + " of mode " + std::to_string(mode) +
                          ")");
    }
    const std::string cell = conf->cellimage({1, 1});
    if (!files().isFileExist("img/" + pictureBase(cell) + ".png") && !frames->getSpriteFrameByName(cell))
      missing.push_back(cell + " (cell picture of mode " + std::to_string(mode) + ")");
  }
  EXPECT_TRUE(missing.empty()) << "Tiles without their pictures in the sheets their mode loads:" << listOf(missing)
                               << kHowToAdd;
}

TEST_F(PackageTest, EveryPictureTheGameDataNamesIsListed) {
  const auto names = coveredNames(manifest_);
  auto& config = ConfigManager::getInstance();
  std::vector<std::string> asked;
  for (const auto& [id, row] : config.getAllChengjiuConfs()) {
    if (!row->icon().empty()) asked.push_back("chengjiu/" + row->icon());
  }
  for (const auto& [id, row] : config.getAllYifuConfs()) {
    for (const std::string& img : {row->img(), row->imgbig()}) asked.push_back(img);
  }
  for (const auto& [id, row] : config.getAllFaxingConfs()) {
    for (const std::string& img : {row->img(), row->imgfront(), row->imgback()}) asked.push_back(img);
  }
  ASSERT_FALSE(asked.empty()) << "the game-data tables were not read";
  std::vector<std::string> missing;
  for (const std::string& name : asked) {
    if (!name.empty() && !covered(name, names)) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "The game-data tables name pictures that art/manifest.txt lacks:" << listOf(missing)
                               << kHowToAdd;
}

// A nine-slice is never drawn below its picture's own size, so every frame the
// screens stretch must be no bigger than the smallest box they ask of it.
TEST_F(PackageTest, StretchedFramesFitTheSmallestBoxTheScreensAskFor) {
  struct Case {
    const char* image;
    engine::Size smallest;
  };
  const Case cases[] = {
      {"levelui/tankuang", {390, 300}},
      {"levelui/tankuanggezi", {592, 265}},
      {"levelui/yuanjiaokuang_1", {250, 40}},
      {"levelui/beijinglan", {482, 130}},
      {"levelui/biankuang", {268, 220}},
      {"levelui/duichengezi", {200, 200}},
      {"levelui/lantiao", {41, 19}},
      {"levelui/huangtiao", {270, 19}},
      {"levelui/jindutiao", {680, 28}},
      {"progress/jindutiao_man", {61, 61}},
      {"xian", {576, 8}},
  };
  for (const Case& c : cases) {
    auto sprite = engine::ui::Scale9Sprite::create(std::string("img/") + c.image + ".png");
    ASSERT_NE(sprite, nullptr) << c.image;
    const engine::Size own = sprite->getOriginalSize();
    EXPECT_LE(own.width, c.smallest.width) << c.image;
    EXPECT_LE(own.height, c.smallest.height) << c.image;
  }
  // The framed panel of the level dialogs, at the smallest size they use.
  auto panel = uifunc::cliplayer9("levelui/tankuang", {570, 300}, "shallow");
  EXPECT_EQ(panel->getContentSize(), engine::Size(570, 300));
  EXPECT_EQ(panel->getChildByName("frame")->getContentSize(), engine::Size(572, 302));
}

TEST_F(PackageTest, EverySoundDecodes) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 1024), 0) << Mix_GetError();
  std::vector<std::string> broken;
  for (const Entry& e : manifest_) {
    if (e.section != "sounds") continue;
    const std::string path = files().fullPathForFilename(e.name);
    // Tunes are played as music, the rest as effects.
    if (e.kind == "map" || e.kind == "play") {
      Mix_Music* m = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
      if (!m) broken.push_back(e.name + ": " + Mix_GetError());
      if (m) Mix_FreeMusic(m);
    } else {
      Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
      if (!c) broken.push_back(e.name + ": " + Mix_GetError());
      if (c) Mix_FreeChunk(c);
    }
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_TRUE(broken.empty()) << "Sounds the audio library cannot decode:" << listOf(broken);
}

}  // namespace
