// Every picture and sound the game names exists in assets/ and decodes with
// the engine's loaders, so a typo in a file name can never reach a player as
// a placeholder or a silent sound. Two views of "the names the game uses":
//   - the source tree: every string literal naming a .png or .ogg file, plus
//     the families the code builds from parts (listed below);
//   - a real run: the headless game played through the menu, the level
//     selection, level 2 with its pause panel, a won and a lost run, and the
//     tutorial, with every picture in the display tree and every sound in
//     the trace.
// Only files of the repository are used.
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <map>
#include <regex>
#include <set>

#include "engine/audio.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

fs::path assetsDir() { return fs::path(TARVELLO_SOURCE_ASSETS); }
fs::path repoDir() { return assetsDir().parent_path(); }

// ---- the source scan ----------------------------------------------------------------

struct Literal {
  std::string text;  // as written between the quotes
  std::string file;  // relative to the repository
  int line = 0;
  std::string lineText;
  char before = 0, after = 0;  // the nearest non-blank characters around it
};

// The string literals of a C++ source, comments skipped.
std::vector<Literal> literalsOf(const fs::path& path, const fs::path& root) {
  std::string src = testsupport::readFile(path);
  std::string rel = fs::relative(path, root).string();
  std::vector<std::string> lines;
  {
    std::istringstream in(src);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
  }
  std::vector<Literal> out;
  auto lastSignificant = [&](size_t i) -> char {
    while (i > 0) {
      char c = src[--i];
      if (!std::isspace(static_cast<unsigned char>(c))) return c;
    }
    return 0;
  };
  auto nextSignificant = [&](size_t i) -> char {
    for (; i < src.size(); ++i)
      if (!std::isspace(static_cast<unsigned char>(src[i]))) return src[i];
    return 0;
  };
  int line = 1;
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      --i;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      size_t end = src.find("*/", i + 2);
      if (end == std::string::npos) end = src.size();
      line += static_cast<int>(std::count(src.begin() + static_cast<long>(i), src.begin() + static_cast<long>(end), '\n'));
      i = end + 1;
    } else if (c == '\'') {
      ++i;
      while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
    } else if (c == '"') {
      Literal lit;
      lit.file = rel;
      lit.line = line;
      lit.lineText = line - 1 < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(line - 1)] : "";
      lit.before = lastSignificant(i);
      size_t j = i + 1;
      while (j < src.size() && src[j] != '"' && src[j] != '\n') {
        if (src[j] == '\\' && j + 1 < src.size()) {
          lit.text += src[j + 1];
          j += 2;
        } else {
          lit.text += src[j++];
        }
      }
      lit.after = nextSignificant(j + 1);
      out.push_back(lit);
      i = j;
    }
  }
  return out;
}

bool namesAsset(const std::string& s) {
  auto ends = [&](const char* e) { return s.size() >= 4 && s.compare(s.size() - 4, 4, e) == 0; };
  return ends(".png") || ends(".ogg");
}

// A literal that is only part of a name: it is joined to others with +, or
// has no stem of its own ("-4.png", ".png"), or is a pattern.
bool isFragment(const Literal& l) {
  static const std::regex whole(R"([A-Za-z0-9][A-Za-z0-9_ ./-]*\.(png|ogg))");
  return l.before == '+' || l.after == '+' || !std::regex_match(l.text, whole);
}

// The names the code builds from parts. Each family is found by its source
// file and a piece of the line that builds it; a new way of building a name
// fails the scan until it is listed here.
struct Family {
  std::string file;    // ends the source path
  std::string anchor;  // found on the building line
  std::vector<std::string> names;
};

std::vector<std::string> numbered(const std::string& stem, int from, int to, const std::string& ext) {
  std::vector<std::string> v;
  for (int n = from; n <= to; ++n) v.push_back(stem + std::to_string(n) + ext);
  return v;
}

const std::vector<Family>& families() {
  static const std::vector<Family> f = [] {
    std::vector<Family> v;
    // The car's animation frames, one picture per wheel position.
    v.push_back({"src/services/anim_kit.cpp", "\"car-\"", numbered("car-", 1, 4, ".png")});
    // The loading screen of each theme.
    v.push_back({"src/services/themes.cpp", "\"loading_\"", numbered("loading_", 1, 4, ".png")});
    // The pause panel's music and sound switches, with the skin-4 set.
    std::vector<std::string> switches;
    for (const char* s : {"music-off", "music-on", "sound-off", "sound-on"})
      for (const char* ext : {".png", "-4.png"}) switches.push_back(std::string(s) + ext);
    v.push_back({"src/services/anim_panels.cpp", "\"-4.png\" : \".png\"", switches});
    return v;
  }();
  return f;
}

struct Scan {
  std::map<std::string, std::string> names;  // name -> first place it is named
  std::vector<std::string> unlisted;         // built names no family covers
  std::set<size_t> familiesSeen;
};

// Scans root/src (the repository's by default).
Scan scanSources(const fs::path& root = repoDir()) {
  Scan s;
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(root / "src")) {
    auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (auto& p : files) {
    for (auto& l : literalsOf(p, root)) {
      if (!namesAsset(l.text)) continue;
      std::string where = l.file + ":" + std::to_string(l.line);
      if (!isFragment(l)) {
        s.names.emplace(l.text, where);
        continue;
      }
      bool covered = false;
      for (size_t k = 0; k < families().size(); ++k) {
        const Family& f = families()[k];
        if (l.file.size() >= f.file.size() && l.file.compare(l.file.size() - f.file.size(), f.file.size(), f.file) == 0 &&
            l.lineText.find(f.anchor) != std::string::npos) {
          covered = true;
          if (s.familiesSeen.insert(k).second)
            for (auto& n : f.names) s.names.emplace(n, where + " (built)");
        }
      }
      if (!covered) s.unlisted.push_back(where + ": " + l.lineText);
    }
  }
  return s;
}

// ---- decoding with the engine's loaders ------------------------------------------------

// Empty when the picture reads; otherwise why not.
std::string imageProblem(const std::string& name) {
  fs::path p = assetsDir() / name;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return "no file assets/" + name;
  SDL_Surface* s = IMG_Load(p.c_str());
  if (!s) return "assets/" + name + " does not decode: " + IMG_GetError();
  bool empty = s->w <= 0 || s->h <= 0;
  SDL_FreeSurface(s);
  return empty ? "assets/" + name + " has no pixels" : "";
}

// Needs a headless engine on the repository's assets (for eng::loadSound).
std::string soundProblem(const std::string& name) {
  fs::path p = assetsDir() / name;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return "no file assets/" + name;
  eng::SoundHandle snd = eng::loadSound(name);
  if (eng::soundLengthMs(snd) <= 0) return "assets/" + name + " has no length for the engine";
  // The engine opened the decoder on the dummy driver: decode the whole file
  // as the window back end does.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels)) {
    Mix_Chunk* c = Mix_LoadWAV(p.c_str());
    if (!c) return "assets/" + name + " does not decode: " + Mix_GetError();
    bool empty = c->alen == 0;
    Mix_FreeChunk(c);
    if (empty) return "assets/" + name + " decodes to no samples";
  }
  return "";
}

std::string assetProblem(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".ogg") == 0 ? soundProblem(name) : imageProblem(name);
}

class AssetsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.dataDir = dataDir.string();
    cfg.assetDir = TARVELLO_SOURCE_ASSETS;
    cfg.keepTrace = true;
    eng::initEngine(cfg);
  }
};

// ---- the headless run -------------------------------------------------------------------

void collectFiles(const nlohmann::json& node, std::set<std::string>& files, std::set<std::string>& names) {
  if (node.contains("file") && node["file"].is_string()) files.insert(node["file"].get<std::string>());
  if (node.contains("name") && node["name"].is_string()) names.insert(node["name"].get<std::string>());
  if (node.contains("children"))
    for (auto& c : node["children"]) collectFiles(c, files, names);
}

}  // namespace

// The scan itself on a small source: plain names are found, names in
// comments are not, and a name built from parts no family covers is reported.
TEST(AssetScan, FindsNamesAndReportsUnlistedBuiltNames) {
  auto root = testsupport::makeTempDir("tarvello-scan");
  fs::create_directories(root / "src" / "shell");
  testsupport::writeFile(root / "src" / "shell" / "x.cpp",
                         "// \"commented.png\" is only a remark\n"
                         "/* \"block.ogg\" too */\n"
                         "auto a = newImage(\"nosuch-typo.png\"); char q = '\\\"';\n"
                         "auto b = loadSound(\"a \\\"quoted\\\" word\");\n"
                         "auto c = \"tyre-\" + std::to_string(n) + \".png\";\n"
                         "auto d = newImage(\"images/panel.png\");\n");
  Scan s = scanSources(root);
  EXPECT_EQ(s.names.size(), 2u);
  EXPECT_TRUE(s.names.count("nosuch-typo.png"));
  EXPECT_EQ(s.names["images/panel.png"], "src/shell/x.cpp:6");
  ASSERT_EQ(s.unlisted.size(), 1u);
  EXPECT_NE(s.unlisted[0].find("src/shell/x.cpp:5"), std::string::npos) << s.unlisted[0];
  EXPECT_NE(assetProblem("nosuch-typo.png"), "");
  fs::remove_all(root);
}

TEST_F(AssetsTest, EveryNameInTheCodeIsAFileThatDecodes) {
  Scan s = scanSources();
  // A scan that finds nothing would pass vacuously.
  ASSERT_GT(s.names.size(), 80u);
  EXPECT_TRUE(s.names.count("background.ogg"));
  EXPECT_TRUE(s.names.count("car-3.png"));
  EXPECT_TRUE(s.names.count("images/cancel.png"));

  for (auto& u : s.unlisted)
    ADD_FAILURE() << "a picture or sound name is built from parts here; list its family in assets_test.cpp:\n  " << u;
  for (size_t k = 0; k < families().size(); ++k)
    EXPECT_TRUE(s.familiesSeen.count(k)) << "the family built in " << families()[k].file << " at '"
                                         << families()[k].anchor << "' is gone from the code: update the list";
  for (auto& [name, where] : s.names) {
    std::string why = assetProblem(name);
    EXPECT_EQ(why, "") << name << " named at " << where;
  }
}

TEST_F(AssetsTest, EveryCommittedPictureAndSoundDecodes) {
  int count = 0;
  for (auto& e : fs::recursive_directory_iterator(assetsDir())) {
    if (!e.is_regular_file()) continue;
    std::string name = fs::relative(e.path(), assetsDir()).string();
    if (!namesAsset(name)) continue;
    ++count;
    EXPECT_EQ(assetProblem(name), "");
  }
  EXPECT_GT(count, 200);
}

// A player with level 1 passed goes through the screens that are built (the
// menu, the level selection, level 2, its pause, won and lost panels, the
// tutorial run); nothing drawn or heard may be missing, and every name seen
// on the way must also be found by the source scan.
TEST_F(AssetsTest, APlayerMeetsNoPlaceholderOnTheBuiltScreens) {
  auto dir = testsupport::makeTempDir("tarvello-assets");
  auto data = dir / "data";
  fs::create_directories(data);
  testsupport::writeFile(data / "level.txt", "[{\"level\":1},{\"level\":0},{\"level\":0}]");

  // Each step dumps the display tree and draws a screenshot (drawing loads
  // every picture, so a missing one is reported on the console).
  std::vector<std::string> steps;
  std::string script;
  auto look = [&](const std::string& step) {
    steps.push_back(step);
    script += "tree " + (dir / (step + ".json")).string() + "\n";
    script += "shot " + (dir / (step + ".png")).string() + "\n";
  };
  auto add = [&](const std::string& lines) { script += lines; };
  add("wait 100\n");
  look("loading");
  add("wait 1400\ntap 446 28\ntap 446 76\n");  // music and sound switched off
  look("menu-muted");
  add("tap 446 28\ntap 446 76\ntap 240 140\nwait 1500\n");  // on again, Play
  look("level-selection");
  add("tap 163 85\nwait 500\n");  // level 2
  look("level-intro");
  add("wait 6000\n");
  look("level-ready");
  add("tap 40 284\nwait 1500\n");  // pause
  look("pause");
  // Resume, drag the arrow to meter 95 (speed 55) and press Go: a win.
  add("tap 240 88\nwait 1000\ndown 55 202\nmove 55 134.7\nup 55 134.7\ntap 450 284\nwait 5000\n");
  look("running");
  add("wait 11000\n");
  look("result-1");
  // Replay, meter 120 (speed 30): the car stops short.
  add("tap 240 235\nwait 300\n");
  look("loading-level");
  add("wait 7000\ndown 55 202\nmove 55 165.7\nup 55 165.7\ntap 450 284\nwait 15000\n");
  look("result-2");
  add("shot " + (dir / "result-2@2x.png").string() + " 960 640\n");  // the same screen at twice the size
  // Level select, Menu, Help: the tutorial run builds all its pictures at once.
  add("tap 240 110\nwait 1500\ntap 240 293\nwait 1500\ntap 160 218\nwait 7500\n");
  look("tutorial");
  testsupport::writeFile(dir / "script.txt", script);

  auto r = testsupport::runBinary(
      {"--headless", "--data-dir", data.string(), "--script", (dir / "script.txt").string(), "--trace"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* bad : {"missing asset", "missing sound", "cannot read", "cannot make a texture", "screenshot"})
    EXPECT_EQ(r.err.find(bad), std::string::npos) << "console says '" << bad << "':\n" << r.err;

  std::set<std::string> files, objectNames;
  for (auto& step : steps) {
    auto tree = nlohmann::json::parse(testsupport::readFile(dir / (step + ".json")), nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << "no display tree at " << step;
    collectFiles(tree["stage"], files, objectNames);
    collectFiles(tree["overlay"], files, objectNames);
  }
  std::istringstream trace(r.out);
  std::string line;
  while (std::getline(trace, line)) {
    static const std::regex played(R"(^\d+ sound (\S+) channel=)");
    std::smatch m;
    if (std::regex_search(line, m, played)) files.insert(m[1]);
  }
  // The run reached what it is meant to show.
  EXPECT_NE(r.out.find(" scene level_2\n"), std::string::npos) << r.out;
  EXPECT_TRUE(objectNames.count("pausePanel"));
  EXPECT_TRUE(objectNames.count("levelCompletePanel") || objectNames.count("levelFailedPanel"));
  EXPECT_TRUE(files.count("main-menu-bg.png"));
  EXPECT_TRUE(files.count("GamePlayBg.ogg"));
  EXPECT_TRUE(files.count("1st_1.png")) << r.out;

  if (SDL_Surface* big = IMG_Load((dir / "result-2@2x.png").c_str())) {
    EXPECT_EQ(big->w, 960);
    EXPECT_EQ(big->h, 640);
    SDL_FreeSurface(big);
  } else {
    ADD_FAILURE() << "no 960 x 640 screenshot";
  }

  Scan s = scanSources();
  for (auto& f : files) {
    EXPECT_EQ(assetProblem(f), "") << f;
    EXPECT_TRUE(s.names.count(f)) << f << " is used by the game but the source scan does not find it: "
                                  << "list how the code builds it in assets_test.cpp";
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
