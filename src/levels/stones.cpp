// Stones: small rocks lying on the road (or on raised ground). Each is a
// picture carrying a static circle of radius 5 at its centre with the stone
// material, whatever the picture's size, so the wheels must climb over it.
// Stones never move; they go with the world group when the scene is left.
// Their CollisionSound is one of the sheet's proximity sounds.
#include "engine/physics.h"
#include "level/item.h"
#include "level/visit.h"
#include "levels/skin_4.h"

namespace lvl {

namespace {

struct StonePicture {
  const char* file;
  double w, h;
};
// The pictures by number: the common set and the skin set.
constexpr StonePicture kPlain[4] = {
    {"stone01.png", 22, 26}, {"stone02.png", 22, 26}, {"stone03.png", 22, 26}, {"stone04.png", 22, 26}};
constexpr StonePicture kSkin[4] = {
    {"stone01-4.png", 36, 13}, {"stone02-4.png", 36, 12}, {"stone03-4.png", 19, 14}, {"stone04-4.png", 35, 12}};

class Stones : public Item {
 public:
  explicit Stones(Params& p) {
    auto at = p.nums("at");
    if (at.empty() || at.size() % 2) p.fail("parameter 'at' must hold x, y pairs");
    std::vector<double> pics = p.has("pictures") ? p.nums("pictures") : std::vector<double>{};
    std::vector<double> sizes = p.has("sizes") ? p.nums("sizes") : std::vector<double>{};
    std::size_t n = at.size() / 2;
    if (!pics.empty() && pics.size() != n) p.fail("parameter 'pictures' must give one number per stone");
    if (!sizes.empty() && sizes.size() != 2 * n) p.fail("parameter 'sizes' must give w, h per stone");
    for (std::size_t i = 0; i < n; ++i) {
      Stone s;
      s.x = at[2 * i];
      s.y = at[2 * i + 1];
      s.picture = pics.empty() ? static_cast<int>(i % 4) + 1 : static_cast<int>(pics[i]);
      if (s.picture < 1 || s.picture > 4 || (!pics.empty() && pics[i] != s.picture))
        p.fail("parameter 'pictures' holds a number other than 1 to 4");
      if (!sizes.empty()) {
        s.w = sizes[2 * i];
        s.h = sizes[2 * i + 1];
        if (!(s.w > 0 && s.h > 0)) p.fail("parameter 'sizes' holds a size that is not above 0");
      }
      stones_.push_back(s);
    }
  }

  void build(Visit& v) override {
    bool skin = usesSkin4(v);
    eng::BodyPart stone{20, 0.2, 0, {}, 5, false};
    if (v.presets.count(15)) stone = v.presets.at(15).bodyPart();
    for (const auto& s : stones_) {
      const StonePicture& pic = (skin ? kSkin : kPlain)[s.picture - 1];
      double w = s.w > 0 ? s.w : pic.w, h = s.w > 0 ? s.h : pic.h;
      auto img = eng::newImageRect(v.world.get(), pic.file, w, h);
      img->x = s.x;
      img->y = s.y;
      img->name = "stone";
      eng::physics::addBody(img, eng::BodyType::Static, {stone});
    }
  }

 private:
  struct Stone {
    double x = 0, y = 0;
    int picture = 1;
    double w = 0, h = 0;  // 0: the picture's own size
  };
  std::vector<Stone> stones_;
};

}  // namespace

void registerStones() {
  registerItem("stones", [](Params& p) { return std::make_unique<Stones>(p); });
}

}  // namespace lvl
