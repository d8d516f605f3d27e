// The headless script driver and the display-tree dump.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app.h"
#include "button.h"
#include "platform.h"
#include "sprite.h"

namespace eng {

namespace {

// Runs a text script against the engine and dumps the display tree as JSON. runScript feeds lines
// to runScriptLine, which splits a line into words, checks them, then injects input and steps
// frames before the next line is read. A malformed line goes through badLine and ends the run with
// 2. The tree command writes the text of displayTreeJson, which nodeJson builds by walking the
// stage and the overlay recursively.
double round3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  // For example, -0.0004 scales to -0.4 and rounds to -0.0, which equals 0 and so becomes 0.0.
  return r == 0 ? 0.0 : r;  // no "-0"
}

nlohmann::json nodeJson(const DisplayObject& o) {
  nlohmann::json n = nlohmann::json::object();
  n["kind"] = kindName(o.kind());
  if (!o.name.empty()) n["name"] = o.name;
  switch (o.kind()) {
    case Kind::Image: n["file"] = static_cast<const Image&>(o).file(); break;
    case Kind::Sprite: {
      const auto& s = static_cast<const Sprite&>(o);
      if (s.frameCount() > 0) {
        n["file"] = s.currentImage();
        n["frame"] = s.currentFrame();
      }
      break;
    }
    case Kind::Text: n["text"] = static_cast<const Text&>(o).text(); break;
    default: break;
  }
  if (!o.buttonId.empty()) n["buttonId"] = o.buttonId;
  Bounds b = o.stageBounds();
  n["bounds"] = {round3(b.xMin), round3(b.yMin), round3(b.xMax), round3(b.yMax)};
  n["visible"] = o.isVisible;
  n["alpha"] = round3(o.alpha);
  if (o.kind() == Kind::Group) {
    nlohmann::json kids = nlohmann::json::array();
    for (const auto& c : static_cast<const Group&>(o).children()) kids.push_back(nodeJson(*c));
    n["children"] = std::move(kids);
  }
  return n;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream ss(line);
  std::string w;
  while (ss >> w) out.push_back(w);
  return out;
}

// The whole word must be one finite number: "1e3" gives 1000, but "12px" leaves text unread, "+5"
// is refused by from_chars, and "inf" parses yet fails isfinite.
bool number(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

int badLine(int lineNo, const std::string& line, const std::string& why) {
  std::fprintf(stderr, "script line %d: %s: %s\n", lineNo, why.c_str(), line.c_str());
  return 2;
}

}  // namespace

std::string displayTreeJson() {
  nlohmann::json root = nlohmann::json::object();
  auto s = nodeJson(stage());
  s["name"] = "stage";
  auto o = nodeJson(overlay());
  o["name"] = "overlay";
  root["stage"] = std::move(s);
  root["overlay"] = std::move(o);
  // nlohmann::json keeps object keys sorted, so "overlay" is printed before "stage" whatever the
  // order of insertion.
  return root.dump(1) + "\n";
}

int runScriptLine(const std::string& raw, int lineNo) {
  std::string line = raw;
  // Splitting into words would skip the CR anyway; dropping it here keeps it out of the line that
  // badLine echoes.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A '#' starts a comment even inside a word, so "shot a#1.png" is read as "shot a".
  auto hash = line.find('#');
  std::string body = hash == std::string::npos ? line : line.substr(0, hash);
  auto w = words(body);
  if (w.empty()) return 0;
  const std::string& cmd = w[0];
  // The size test comes first, so w[1] and w[2] are read only when they exist.
  auto point = [&](double& x, double& y) { return w.size() == 3 && number(w[1], x) && number(w[2], y); };

  if (cmd == "wait") {
    double ms;
    if (w.size() != 2 || !number(w[1], ms) || ms < 0) return badLine(lineNo, line, "wait needs a time in ms");
    runFor(ms);
  } else if (cmd == "tap") {
    double x, y;
    if (!point(x, y)) return badLine(lineNo, line, "tap needs X Y");
    injectTouch(Phase::Began, x, y);
    // This frame separates press from release; without it both would be queued for the same step.
    stepFrame();
    injectTouch(Phase::Ended, x, y);
    stepFrame();
  } else if (cmd == "down" || cmd == "move" || cmd == "up") {
    double x, y;
    if (!point(x, y)) return badLine(lineNo, line, cmd + " needs X Y");
    Phase ph = cmd == "down" ? Phase::Began : cmd == "move" ? Phase::Moved : Phase::Ended;
    injectTouch(ph, x, y);
    stepFrame();
  } else if (cmd == "back") {
    if (w.size() != 1) return badLine(lineNo, line, "back takes nothing after it");
    injectKey("back", Phase::Began);
    stepFrame();
    injectKey("back", Phase::Ended);
    stepFrame();
  } else if (cmd == "suspend" || cmd == "resume") {
    if (w.size() != 1) return badLine(lineNo, line, cmd + " takes nothing after it");
    injectSystemEvent(cmd == "suspend" ? SystemEventType::Suspend : SystemEventType::Resume);
    stepFrame();
  } else if (cmd == "answer") {
    double n;
    if (w.size() != 2 || !number(w[1], n) || n != std::floor(n)) return badLine(lineNo, line, "answer needs N");
    if (!alertOpen()) return badLine(lineNo, line, "no alert is open");
    if (!answerAlert(static_cast<int>(n))) return badLine(lineNo, line, "the alert has no such button");
    stepFrame();
  } else if (cmd == "shot" || cmd == "tree") {
    // "shot FILE [WIDTH HEIGHT]": the stage drawn at another size (960 640 for a 2x picture).
    double sw = kStageWidth, sh = kStageHeight;
    // Only a four-word shot counts as sized. "shot f 960" has three words, so it passes over the
    // range check and is rejected by the word count below.
    bool sized = cmd == "shot" && w.size() == 4;
    if (sized && (!number(w[2], sw) || !number(w[3], sh) || sw != std::floor(sw) || sh != std::floor(sh) || sw < 1 ||
                  sh < 1 || sw > 8192 || sh > 8192))
      return badLine(lineNo, line, "shot needs a file name and an optional WIDTH HEIGHT");
    if (w.size() != 2 && !sized) return badLine(lineNo, line, cmd + " needs a file name");
    if (cmd == "shot") {
      // A failed write is reported but still returns 0, so the script goes on, unlike after a
      // malformed line.
      if (!screenshot(w[1], static_cast<int>(sw), static_cast<int>(sh)))
        std::fprintf(stderr, "script line %d: screenshot %s failed\n", lineNo, w[1].c_str());
    } else if (!writeFileAtomic(w[1], displayTreeJson())) {
      std::fprintf(stderr, "script line %d: cannot write %s\n", lineNo, w[1].c_str());
    }
  } else if (cmd == "quit") {
    if (w.size() != 1) return badLine(lineNo, line, "quit takes nothing after it");
    if (!exitRequested()) {
      injectSystemEvent(SystemEventType::Exit);
      stepFrame();
    }
  } else {
    return badLine(lineNo, line, "unknown command");
  }
  return 0;
}

int runScript(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string line;
  int lineNo = 0;
  // Both stop conditions are tested before a line is read. Blank and comment lines count too, so
  // lineNo matches the position in the script, starting at 1.
  while (!exitRequested() && stopSignal() == 0 && std::getline(in, line)) {
    ++lineNo;
    if (runScriptLine(line, lineNo) != 0) return 2;
  }
  // Reached at the end of the script or on a stop signal. If a quit line or the game has already
  // requested the exit, no second Exit event is sent.
  if (!exitRequested()) {
    injectSystemEvent(SystemEventType::Exit);
    stepFrame();
  }
  return 0;
}

}  // namespace eng
