// Audio channels. The window back end plays through SDL_mixer; headless (and a
// window without a working sound device) uses a simulated mixer on the
// engine's clock: a channel is busy from its play until the sound's length
// times (loops + 1) has passed, forever for loops -1, paused time not counted.
// Both choose channels the same way, so traces match between the two.
#include "audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "platform.h"
#include "runtime.h"

namespace eng {

struct Sound {
  std::string file;
  double lengthMs = 0;
  bool missing = false;
  Mix_Chunk* chunk = nullptr;  // window back end only
  ~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {

struct Channel {
  SoundHandle sound;  // null: idle
  int loops = 0;
  double startMs = 0;
  double pausedMs = 0;  // paused time so far
  double pausedAt = 0;
  bool paused = false;
};

struct AudioState {
  bool started = false;
  bool headless = true;
  bool real = false;  // SDL_mixer plays (window with a device)
  bool decoderOpen = false;  // SDL_mixer opened on the dummy driver, for lengths only
  int reserved = 0;
  double allVolume = 1;
  std::array<double, kNumChannels + 1> vol{};
  std::array<Channel, kNumChannels + 1> ch{};
  std::unordered_map<std::string, SoundHandle> cache;
  // Sound lengths by path, kept for the whole process (files do not change).
  std::unordered_map<std::string, double> lengths;
  AudioState() { vol.fill(1.0); }
};

AudioState& st() {
  static auto* s = new AudioState();  // kept for the whole run on purpose
  return *s;
}

std::string formatVolume(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(v * 1000) / 1000);
  return buf;
}

bool openMixer(int freq) {
  if (Mix_OpenAudio(freq, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  Mix_AllocateChannels(kNumChannels);
  return true;
}

// Opens SDL audio on the dummy driver: nothing is heard, but SDL_mixer can
// decode files to learn their lengths.
bool openDecoder() {
  auto& s = st();
  if (s.decoderOpen) return true;
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openMixer(22050)) {
    logLine(std::string("audio: cannot open the decoder: ") + SDL_GetError());
    return false;
  }
  s.decoderOpen = true;
  return true;
}

void start() {
  auto& s = st();
  if (s.started && s.headless == config().headless) return;
  s.started = true;
  s.headless = config().headless;
  Mix_Init(MIX_INIT_OGG);
  if (!s.headless && !s.real) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer(44100)) {
      s.real = true;
    } else {
      logLine(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are simulated");
      if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
}

bool real() {
  start();
  return st().real && !st().headless;
}

double nowClock() { return nowMs(); }

// Simulated mixer: is the channel still sounding?
bool simBusy(const Channel& c) {
  if (!c.sound) return false;
  if (c.loops < 0 && !c.sound->missing) return true;
  double t = (c.paused ? c.pausedAt : nowClock()) - c.startMs - c.pausedMs;
  return t < c.sound->lengthMs * (c.loops + 1);
}

bool busy(int channel) {
  auto& s = st();
  if (real()) return Mix_Playing(channel - 1) != 0;
  Channel& c = s.ch[channel];
  if (c.sound && !simBusy(c)) c = Channel{};
  return c.sound != nullptr;
}

bool validChannel(int c) { return c >= 1 && c <= kNumChannels; }

double chunkLengthMs(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0) return 0;
  int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  if (bytes <= 0 || channels <= 0) return 0;
  return 1000.0 * chunk->alen / (static_cast<double>(freq) * channels * bytes);
}

// The length of a file for the simulated mixer.
double fileLengthMs(const std::string& path) {
  auto& s = st();
  auto it = s.lengths.find(path);
  if (it != s.lengths.end()) return it->second;
  double ms = 0;
  if (openDecoder()) {
    if (Mix_Music* m = Mix_LoadMUS(path.c_str())) {
      double sec = Mix_MusicDuration(m);
      Mix_FreeMusic(m);
      if (sec > 0) ms = sec * 1000.0;
    }
    if (ms <= 0) {
      if (Mix_Chunk* c = Mix_LoadWAV(path.c_str())) {
        ms = chunkLengthMs(c);
        Mix_FreeChunk(c);
      }
    }
  }
  if (ms <= 0) logLine("audio: cannot read the length of " + path + ": " + Mix_GetError());
  s.lengths[path] = ms;
  return ms;
}

}  // namespace

SoundHandle loadSound(const std::string& file) {
  auto& s = st();
  start();
  // Cached by path: a later engine may look in another asset folder.
  std::string path = assetPath(file);
  std::string key = (real() ? "mixer:" : "sim:") + path;
  auto it = s.cache.find(key);
  if (it != s.cache.end()) return it->second;
  auto snd = std::make_shared<Sound>();
  snd->file = file;
  if (file.empty() || !assetExists(file)) {
    snd->missing = true;
    logLine("audio: missing sound " + (file.empty() ? std::string("(no name)") : file) +
            " (plays silently)");
  } else {
    if (real()) {
      snd->chunk = Mix_LoadWAV(path.c_str());
      if (snd->chunk) {
        snd->lengthMs = chunkLengthMs(snd->chunk);
      } else {
        snd->missing = true;
        logLine("audio: cannot read " + file + ": " + Mix_GetError());
      }
    } else {
      snd->lengthMs = fileLengthMs(path);
      if (snd->lengthMs <= 0) snd->missing = true;
    }
  }
  s.cache.emplace(key, snd);
  return snd;
}

const std::string& soundFile(const SoundHandle& s) {
  static const std::string none;
  return s ? s->file : none;
}

double soundLengthMs(const SoundHandle& s) { return s ? s->lengthMs : 0; }

int playSound(const SoundHandle& snd, int loops, int channel) {
  auto& s = st();
  start();
  if (loops < -1) loops = -1;
  if (channel != 0 && !validChannel(channel)) {
    logLine("audio: no channel " + std::to_string(channel) + " for " + soundFile(snd));
    return 0;
  }
  if (channel == 0) {
    for (int c = s.reserved + 1; c <= kNumChannels && channel == 0; ++c)
      if (!busy(c)) channel = c;
    if (channel == 0) return 0;  // every free channel is taken
  }
  if (tracing())
    trace("sound " + soundFile(snd) + " channel=" + std::to_string(channel) +
          " loops=" + std::to_string(loops));
  // A channel plays one sound: a new one replaces what was there.
  bool silent = !snd || snd->missing;
  if (real()) {
    Mix_HaltChannel(channel - 1);
    if (!silent && Mix_PlayChannel(channel - 1, snd->chunk, loops) < 0)
      logLine("audio: cannot play " + snd->file + ": " + Mix_GetError());
  } else {
    Channel c;
    if (!silent) {
      c.sound = snd;
      c.loops = loops;
      c.startMs = nowClock();
    }
    s.ch[channel] = c;
  }
  return channel;
}

void stopChannel(int channel) {
  auto& s = st();
  start();
  if (channel != 0 && !validChannel(channel)) return;
  if (tracing())
    trace(channel == 0 ? std::string("stop channel=all") : "stop channel=" + std::to_string(channel));
  if (real()) {
    Mix_HaltChannel(channel - 1);  // -1: all
  } else if (channel == 0) {
    s.ch.fill(Channel{});
  } else {
    s.ch[channel] = Channel{};
  }
}

void pauseAll() {
  auto& s = st();
  start();
  trace("audio pause");
  if (real()) {
    Mix_Pause(-1);
    return;
  }
  for (int c = 1; c <= kNumChannels; ++c) {
    if (!busy(c) || s.ch[c].paused) continue;
    s.ch[c].paused = true;
    s.ch[c].pausedAt = nowClock();
  }
}

void resumeAll() {
  auto& s = st();
  start();
  trace("audio resume");
  if (real()) {
    Mix_Resume(-1);
    return;
  }
  for (int c = 1; c <= kNumChannels; ++c) {
    Channel& ch = s.ch[c];
    if (!ch.sound || !ch.paused) continue;
    ch.pausedMs += nowClock() - ch.pausedAt;
    ch.paused = false;
  }
}

void setVolume(int channel, double v) {
  auto& s = st();
  start();
  if (channel != 0 && !validChannel(channel)) return;
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  if (tracing())
    trace("volume channel=" + (channel == 0 ? std::string("all") : std::to_string(channel)) + " " +
          formatVolume(v));
  if (channel == 0) {
    s.allVolume = v;
    s.vol.fill(v);
  } else {
    s.vol[channel] = v;
  }
  if (real()) Mix_Volume(channel - 1, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

double volume(int channel) {
  if (channel == 0) return st().allVolume;
  return validChannel(channel) ? st().vol[channel] : 0;
}

void reserveChannels(int n) {
  auto& s = st();
  start();
  if (n < 0) n = 0;
  if (n > kNumChannels) n = kNumChannels;
  s.reserved = n;
  if (real()) Mix_ReserveChannels(n);
}

int reservedChannels() { return st().reserved; }

bool channelPlaying(int channel) {
  start();
  if (channel == 0) {
    for (int c = 1; c <= kNumChannels; ++c)
      if (busy(c)) return true;
    return false;
  }
  return validChannel(channel) && busy(channel);
}

std::string channelSound(int channel) {
  if (!validChannel(channel) || !busy(channel)) return "";
  if (real()) {
    Mix_Chunk* c = Mix_GetChunk(channel - 1);
    for (auto& [key, snd] : st().cache)
      if (snd->chunk == c) return snd->file;
    return "";
  }
  return st().ch[channel].sound->file;
}

}  // namespace eng
