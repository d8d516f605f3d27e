// A fresh headless engine with its own temporary documents folder per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "tarvello-engine-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    dir = buf.data();
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.dataDir = dir.string();
    cfg.assetDir = TARVELLO_SOURCE_ASSETS;
    cfg.keepTrace = true;
    eng::initEngine(cfg);
  }
  void TearDown() override {
    eng::shutdownEngine();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Runs frames until the clock reads at least ms.
  static void runUntil(double ms) {
    while (eng::nowMs() + 1e-6 < ms) eng::stepFrame();
  }
  std::filesystem::path dir;
};
