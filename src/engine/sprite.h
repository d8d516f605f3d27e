// Frame-animated sprite built from a list of images (the same name may repeat
// to hold a picture for several frames). One frame per logic frame while it
// plays. Frame numbers are 1-based.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display.h"

namespace eng {

class Sprite : public DisplayObject {
 public:
  Sprite(std::vector<std::string> frames, double w, double h);
  // Play frames first..last, looping when asked.
  void play(int first, int last, bool loop = true);
  // Play frames from first down to last (first > last), looping when asked.
  void playBackwards(int first, int last, bool loop = true);
  void stop();
  void resume();  // continue where stopped
  void stopAtFrame(int frame);
  int currentFrame() const { return frame_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  const std::string& currentImage() const { return frames_.at(frame_ - 1); }
  bool playing() const { return playing_; }
  // Called once per frame by the frame loop.
  void advance();
 private:
  std::vector<std::string> frames_;
  int frame_ = 1, first_ = 1, last_ = 1, dir_ = 1;
  bool loop_ = true, playing_ = false;
};

std::shared_ptr<Sprite> newSprite(Group* parent, std::vector<std::string> frames, double w, double h);
// Called by the frame loop for every live sprite.
void advanceSprites();

}  // namespace eng
