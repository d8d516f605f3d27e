// Drawing the display tree with an SDL renderer (engine-internal). The window
// back end and the software screenshots share it.
#pragma once

#include <memory>

struct SDL_Renderer;

namespace eng {

// Draws the stage, then the overlay, stretched from 480 x 320 points to the
// renderer's whole output. Textures (images, text) are cached per renderer.
class StageRenderer {
 public:
  explicit StageRenderer(SDL_Renderer* r);
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Clears to black and draws everything; does not present.
  void drawFrame();
  // Drops the cached textures (e.g. when the asset folder changed).
  void clearCaches();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
