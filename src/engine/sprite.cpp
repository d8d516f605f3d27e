// Frame-animated sprites: one frame per logic frame while playing.
#include "sprite.h"

#include <algorithm>

namespace eng {
namespace {

// Every sprite that may play, held weakly; dead and removed ones drop out.
std::vector<std::weak_ptr<Sprite>>& registry() {
  static std::vector<std::weak_ptr<Sprite>> r;
  return r;
}

void enlist(const std::shared_ptr<Sprite>& s) {
  if (!s) return;
  auto& r = registry();
  for (const auto& w : r) {
    if (!w.owner_before(s) && !s.owner_before(w)) return;  // already there
  }
  r.push_back(s);
}

}  // namespace

Sprite::Sprite(std::vector<std::string> frames, double w, double h)
    : DisplayObject(Kind::Sprite), frames_(std::move(frames)) {
  if (frames_.empty()) frames_.push_back("");  // draws nothing, never throws
  w_ = w;
  h_ = h;
  refX_ = w / 2;
  refY_ = h / 2;
  last_ = frameCount();
}

void Sprite::play(int first, int last, bool loop) {
  int n = frameCount();
  first_ = std::clamp(first, 1, n);
  last_ = std::clamp(last, 1, n);
  dir_ = last_ >= first_ ? 1 : -1;
  loop_ = loop;
  frame_ = first_;
  playing_ = true;
  if (auto self = std::dynamic_pointer_cast<Sprite>(weak_from_this().lock())) enlist(self);
}

void Sprite::playBackwards(int first, int last, bool loop) {
  play(std::max(first, last), std::min(first, last), loop);
}

void Sprite::stop() { playing_ = false; }

void Sprite::resume() {
  if (frame_ < std::min(first_, last_) || frame_ > std::max(first_, last_)) frame_ = first_;
  playing_ = true;
  if (auto self = std::dynamic_pointer_cast<Sprite>(weak_from_this().lock())) enlist(self);
}

void Sprite::stopAtFrame(int frame) {
  frame_ = std::clamp(frame, 1, frameCount());
  playing_ = false;
}

void Sprite::advance() {
  if (!playing_ || removed()) return;
  if (frame_ == last_) {
    if (loop_) {
      frame_ = first_;
    } else {
      playing_ = false;  // stays on the range's last frame
    }
    return;
  }
  frame_ += dir_;
}

std::shared_ptr<Sprite> newSprite(Group* parent, std::vector<std::string> frames, double w, double h) {
  auto s = std::make_shared<Sprite>(std::move(frames), w, h);
  if (parent) parent->insert(s);
  enlist(s);
  return s;
}

void advanceSprites() {
  // Gone and removed sprites leave the list; a sprite's step touches only
  // itself, so the list is walked in place.
  auto& r = registry();
  r.erase(std::remove_if(r.begin(), r.end(),
                         [](const std::weak_ptr<Sprite>& w) {
                           auto s = w.lock();
                           if (!s || s->removed()) return true;
                           s->advance();
                           return false;
                         }),
          r.end());
}

}  // namespace eng
