// Wooden boxes: loose crates on the road that the car pushes, knocks over or
// climbs. Each box is a 32 x 32 picture with a square body: the big box (31
// wide, "wood-box.png") or, in the skin levels, the small box (26 wide,
// "wood-box-4.png"). A sheet lists its boxes in creation order (singles,
// stacks, pyramids, towers); a box is dynamic unless the sheet makes it
// static or bodiless (the base of a tower). Once the poles are built the
// boxes are brought to the front, so they are drawn over the poles and the
// zone bar and under the car.
//
// A sound-bearing box plays BoxHitSound once per visit the first time the
// car's x reaches the box's x at build time plus an offset; the trigger
// stays there even when the box is pushed away. Nothing puts a box back
// within a visit: physics alone moves them, and a new visit lays them out.
#include <algorithm>
#include <string>

#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/skin_4.h"

namespace lvl {

namespace {

class WoodenBoxes : public Item {
 public:
  explicit WoodenBoxes(Params& p) {
    auto at = p.nums("at");
    if (at.empty() || at.size() % 2) p.fail("parameter 'at' must hold x, y pairs");
    int n = static_cast<int>(at.size() / 2);
    for (int i = 0; i < n; ++i) boxes_.push_back({at[2 * i], at[2 * i + 1], Body::Dynamic, nullptr});
    std::string preset = p.str("preset", "");
    if (preset == "big") small_ = false;
    else if (preset == "small") small_ = true;
    else if (!preset.empty()) p.fail("parameter 'preset' must be \"big\" or \"small\"");
    auto boxNumber = [&](double d, const char* key) {
      if (d != static_cast<int>(d) || d < 1 || d > n)
        p.fail(std::string("parameter '") + key + "' names no box of the list");
      return static_cast<int>(d) - 1;
    };
    if (p.has("static"))
      for (double d : p.nums("static")) boxes_[boxNumber(d, "static")].body = Body::Static;
    if (p.has("noBody"))
      for (double d : p.nums("noBody")) boxes_[boxNumber(d, "noBody")].body = Body::None;
    if (p.has("sounds")) {
      auto s = p.nums("sounds");
      if (s.size() % 2) p.fail("parameter 'sounds' must hold box number, offset pairs");
      for (std::size_t i = 0; i < s.size(); i += 2) sounds_.push_back({boxNumber(s[i], "sounds"), s[i + 1]});
    }
  }

  void build(Visit& v) override {
    bool small = small_.value_or(usesSkin4(v));
    int key = small ? 17 : 14;
    eng::BodyPart part{15, 0.1, 0.1, {}, 0, false};
    double half = small ? 13 : 15.5;
    part.shape = {-half, -half, half, -half, half, half, -half, half};
    if (v.presets.count(key)) part = v.presets.at(key).bodyPart();
    for (auto& b : boxes_) {
      b.img = eng::newImageRect(v.world.get(), small ? "wood-box-4.png" : "wood-box.png", 32, 32);
      b.img->x = b.x;
      b.img->y = b.y;
      b.img->name = "woodBox";
      if (b.body != Body::None)
        eng::physics::addBody(b.img, b.body == Body::Static ? eng::BodyType::Static : eng::BodyType::Dynamic,
                              {part});
    }
    // The triggers are taken now, before the first physics step.
    for (const auto& s : sounds_)
      v.proximity.push_back(ProximitySound::at(&RunState::BoxHitSound, boxes_[s.box].img->x, -s.offset));
  }

  void buildPart(Visit&, Place place) override {
    if (place != Place::AfterPoles) return;
    for (auto& b : boxes_)
      if (b.img && !b.img->removed()) b.img->toFront();
  }

 private:
  enum class Body { Dynamic, Static, None };
  struct Box {
    double x, y;
    Body body;
    std::shared_ptr<eng::Image> img;
  };
  struct Sound {
    int box;
    double offset;
  };
  std::vector<Box> boxes_;
  std::vector<Sound> sounds_;
  std::optional<bool> small_;
};

}  // namespace

void registerWoodenBoxes() {
  registerItem("wooden_boxes", [](Params& p) { return std::make_unique<WoodenBoxes>(p); });
}

}  // namespace lvl
