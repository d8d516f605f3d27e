// Audio: sounds loaded once, played on numbered channels (1-based) with a
// loop count (0 once, -1 forever, n = n extra times), stopped per channel or
// all, paused and resumed as a whole, volume per channel, and reserved
// channels that plays without a channel number never take.
//
// The window back end plays through SDL_mixer. Headless has no device: a
// simulated mixer keeps each channel busy for the sound's real length (read
// from the file), so channel choice and "is playing" behave the same.
// Every play, stop, volume, pause and resume writes a trace line.
#pragma once

#include <memory>
#include <string>

namespace eng {

struct Sound;
using SoundHandle = std::shared_ptr<Sound>;

constexpr int kNumChannels = 16;

SoundHandle loadSound(const std::string& file);  // never null; missing file -> silent sound with a console line
const std::string& soundFile(const SoundHandle& s);
double soundLengthMs(const SoundHandle& s);
// channel 0: the first idle channel that is not reserved. Returns the channel
// used, or 0 when nothing could play.
int playSound(const SoundHandle& s, int loops = 0, int channel = 0);
void stopChannel(int channel);  // 0 = all channels
void pauseAll();
void resumeAll();
void setVolume(int channel, double v);  // 0-1
double volume(int channel);
void reserveChannels(int n);  // channels 1..n
int reservedChannels();
bool channelPlaying(int channel);
std::string channelSound(int channel);  // file playing there, or ""

}  // namespace eng
