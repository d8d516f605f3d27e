/*
 * Checks level sheets and turns their item uses into item objects. Factories are kept in a map by
 * name, and a sheet's items come either from that map or from a factory the sheet carries itself.
 * A catalogue factory reads its settings through a parameter reader that notes each key asked for,
 * so keys nobody read can be refused afterwards. Faults in a sheet or its parameters are thrown as
 * a SheetError whose text begins with the level number.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "level/item.h"
#include "level/sheet.h"
#include "services/themes.h"

namespace lvl {

namespace {
std::string levelPrefix(int level) { return "level " + std::to_string(level) + ": "; }

// Marked as not returning because callers rely on it: makeItems() uses the iterator right after
// this call has ruled out the end.
[[noreturn]] void sheetFail(const Sheet& s, const std::string& what) {
  throw SheetError(levelPrefix(s.number) + what);
}

// A static inside the function is created at first use, so an item may register itself while other
// files' globals are still being set up.
std::map<std::string, ItemFactory>& registry() {
  static std::map<std::string, ItemFactory> r;
  return r;
}
}  // namespace

// Stops at the first fault, so a sheet with several shows them one at a time. Conditions written
// as !(a > b) also refuse NaN, which a plain a <= b would let through.
void checkSheet(const Sheet& s) {
  if (s.number < 1 || s.number > 50) sheetFail(s, "level number outside 1 to 50");
  if (s.worldWidth != 1920 && s.worldWidth != 2400 && s.worldWidth != 2880)
    sheetFail(s, "world width " + std::to_string(s.worldWidth) + " is not 1920, 2400 or 2880");
  // 0 is allowed and means that the sheet names no theme; itemUses() then takes the theme from the
  // level number.
  if (s.theme < 0 || s.theme > 4) sheetFail(s, "theme " + std::to_string(s.theme) + " is not 1 to 4");
  // The panels choose their skin art by the skin levels, the scene by theme 4.
  if (s.theme && (s.theme == 4) != isSkinLevel(s.number))
    sheetFail(s, isSkinLevel(s.number) ? "a skin level must have theme 4" : "only the skin levels have theme 4");
  if (!(s.poles.left < s.poles.right)) sheetFail(s, "the left pole must stand left of the right pole");
  if (s.poles.left < 0 || s.poles.right > s.worldWidth) sheetFail(s, "a pole stands outside the world");
  if (s.floor.empty()) sheetFail(s, "no floor rectangles");
  for (const auto& f : s.floor) {
    if (!(f.width > 0) || !std::isfinite(f.left)) sheetFail(s, "a floor rectangle has no width");
    if (!(f.height > 0) || !std::isfinite(f.height)) sheetFail(s, "a floor rectangle has no height");
  }
  if (!std::isfinite(s.leftWallX) || s.leftWallX < 0 || s.leftWallX > s.worldWidth)
    sheetFail(s, "the left wall stands outside the world");
  if (!(s.resumeWatcherMs > 0) || !std::isfinite(s.resumeWatcherMs))
    sheetFail(s, "the watcher's period after a resume must be above 0");
  if (s.carX < 0 || s.carX > s.worldWidth) sheetFail(s, "the car starts outside the world");
  if (s.rightMargin < 0) sheetFail(s, "negative right margin");
  // The highest milestone follows from the width: 1920 allows 1 to 4, 2400 up to 5 and 2880 up to
  // 6.
  for (int m : s.omitMilestones)
    if (m < 1 || m > s.worldWidth / 480) sheetFail(s, "no milestone " + std::to_string(m) + " to leave out");
  for (const auto& p : s.proximity)
    if (!p.sound) sheetFail(s, "a proximity sound names no sound");
  if (s.introPicture && s.introPicture->file.empty()) sheetFail(s, "the intro picture names no file");
  if (s.introPan.time < 0 || s.introPan.delay < 0) sheetFail(s, "negative intro pan time");
}

// ---- Params ---------------------------------------------------------------------

Params::Params(const nlohmann::json& j, int level, std::string item)
    : j_(j), level_(level), item_(std::move(item)) {
  if (!j_.is_object()) fail("parameters must be an object");
}

void Params::fail(const std::string& what) const {
  throw SheetError(levelPrefix(level_) + "catalogue item '" + item_ + "': " + what);
}

bool Params::has(const std::string& key) const { return j_.contains(key); }

// Notes the key as known even when it is absent, and once only. Reads must go through here, since
// done() refuses a present key that was not noted.
const nlohmann::json* Params::get(const std::string& key) {
  if (std::find(used_.begin(), used_.end(), key) == used_.end()) used_.push_back(key);
  auto it = j_.find(key);
  return it == j_.end() ? nullptr : &*it;
}

double Params::num(const std::string& key) {
  const auto* v = get(key);
  if (!v) fail("parameter '" + key + "' missing");
  if (!v->is_number()) fail("parameter '" + key + "' is not a number");
  double d = v->get<double>();
  if (!std::isfinite(d)) fail("parameter '" + key + "' is not a finite number");
  return d;
}

// The fallback is for an absent key only. A key that is present with null or text goes to num(key)
// and is refused there.
double Params::num(const std::string& key, double fallback) { return has(key) ? num(key) : (get(key), fallback); }

// Both bounds belong to the range.
double Params::numIn(const std::string& key, double lo, double hi) {
  double d = num(key);
  if (d < lo || d > hi)
    fail("parameter '" + key + "' = " + std::to_string(d) + " outside " + std::to_string(lo) + " to " +
         std::to_string(hi));
  return d;
}

// The fallback is returned without a range check, so a factory may use a value outside lo to hi to
// mean "not given".
double Params::numIn(const std::string& key, double lo, double hi, double fallback) {
  if (!has(key)) {
    get(key);
    return fallback;
  }
  return numIn(key, lo, hi);
}

// Whole numbers written as decimals pass: 3.0 gives 3, while 3.5 is refused instead of being cut
// to 3.
int Params::integer(const std::string& key) {
  double d = num(key);
  if (d != std::floor(d)) fail("parameter '" + key + "' is not a whole number");
  return static_cast<int>(d);
}

int Params::integer(const std::string& key, int fallback) {
  if (!has(key)) {
    get(key);
    return fallback;
  }
  return integer(key);
}

bool Params::flag(const std::string& key, bool fallback) {
  const auto* v = get(key);
  if (!v) return fallback;
  if (!v->is_boolean()) fail("parameter '" + key + "' is not true or false");
  return v->get<bool>();
}

std::string Params::str(const std::string& key) {
  const auto* v = get(key);
  if (!v) fail("parameter '" + key + "' missing");
  if (!v->is_string()) fail("parameter '" + key + "' is not text");
  return v->get<std::string>();
}

std::string Params::str(const std::string& key, const std::string& fallback) {
  if (!has(key)) {
    get(key);
    return fallback;
  }
  return str(key);
}

// An empty list is accepted and the length is not checked, so a factory that needs a certain count
// must test it.
std::vector<double> Params::nums(const std::string& key) {
  const auto* v = get(key);
  if (!v) fail("parameter '" + key + "' missing");
  if (!v->is_array()) fail("parameter '" + key + "' is not a list");
  std::vector<double> out;
  for (const auto& e : *v) {
    if (!e.is_number()) fail("parameter '" + key + "' holds something that is not a number");
    out.push_back(e.get<double>());
  }
  return out;
}

// Call this after the last read: a key read later would still look unknown. It is what turns a
// misspelt optional parameter into an error instead of a silent fallback.
void Params::done() {
  for (auto it = j_.begin(); it != j_.end(); ++it)
    if (std::find(used_.begin(), used_.end(), it.key()) == used_.end())
      fail("unknown parameter '" + it.key() + "'");
}

// ---- the catalogue ------------------------------------------------------------------

void registerItem(const std::string& name, ItemFactory factory) { registry()[name] = std::move(factory); }

// Registering a name twice keeps one entry, with the later factory.
bool itemRegistered(const std::string& name) { return registry().count(name) > 0; }

// The names come out in the map's sorted order, not in the order of registration.
std::vector<std::string> itemNames() {
  std::vector<std::string> out;
  for (const auto& [k, v] : registry()) out.push_back(k);
  return out;
}

// The uses a sheet's items are made from: a theme-4 sheet (the skin levels)
// begins with the variant skin 4, so that its sheet need not name it and its
// own items can still change what the variant sets at configure.
static std::vector<ItemUse> itemUses(const Sheet& s) {
  std::vector<ItemUse> uses;
  int theme = s.theme ? s.theme : levelTheme(s.number);
  // A sheet that names skin_4 itself keeps it at its own position and does not get a second one.
  bool named = std::any_of(s.items.begin(), s.items.end(), [](const ItemUse& u) { return u.name == "skin_4"; });
  if (theme == 4 && !named) uses.push_back(ItemUse::of("skin_4"));
  uses.insert(uses.end(), s.items.begin(), s.items.end());
  return uses;
}

std::vector<std::unique_ptr<Item>> makeItems(const Sheet& s) {
  std::vector<std::unique_ptr<Item>> out;
  for (const auto& use : itemUses(s)) {
    std::unique_ptr<Item> item;
    if (use.localFactory) {
      // A local factory takes no arguments, so params given with a local use are not read or
      // checked here.
      item = use.localFactory();
      if (!item) sheetFail(s, "local item '" + use.name + "' could not be made");
    } else {
      auto it = registry().find(use.name);
      if (it == registry().end()) sheetFail(s, "unknown catalogue item '" + use.name + "'");
      Params p(use.params, s.number, use.name);
      item = it->second(p);
      // Must follow the factory call, whose reads fill the list of known keys.
      p.done();
      if (!item) sheetFail(s, "catalogue item '" + use.name + "' could not be made");
    }
    // Name and place are set after construction, so an item's constructor cannot use them; its
    // hooks can.
    item->useName = use.name;
    item->place = use.place == Place::Default ? item->defaultPlace() : use.place;
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace lvl
