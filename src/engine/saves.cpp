#include "saves.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform.h"

namespace eng {

namespace {

// The id of this process. getpid() is a system call, and the frame loop asks
// for it every frame; a child made by fork() learns its own id at once.
pid_t processId() {
  static pid_t pid = [] {
    pthread_atfork(nullptr, nullptr, [] { pid = getpid(); });
    return getpid();
  }();
  return pid;
}

struct FileSave {
  std::string name, path, folder, content;
  std::uint64_t seq = 0;
};
struct Step {
  std::string key;
  std::function<int()> run;
};
// What one frame saved: its before-steps, then its files in order.
struct Batch {
  std::vector<Step> steps;
  std::vector<FileSave> files;
  bool empty() const { return steps.empty() && files.empty(); }

  void addStep(Step s) {
    for (const auto& t : steps)
      if (t.key == s.key) return;
    steps.push_back(std::move(s));
  }
  // A save right behind one of the same file replaces it.
  void addFile(FileSave f) {
    if (!files.empty() && files.back().name == f.name) files.back() = std::move(f);
    else files.push_back(std::move(f));
  }
  void append(Batch&& later) {
    for (auto& s : later.steps) addStep(std::move(s));
    for (auto& f : later.files) addFile(std::move(f));
  }
};

struct Writer {
  using Clock = std::chrono::steady_clock;
  std::mutex m;
  std::condition_variable work, idle;
  std::deque<Batch> queue;  // handed over, not begun
  // The batch whose step could not do its work yet: what is left of it (its
  // steps from that one on, all its files), tried again at `retryAt` (never
  // by itself without `retryTimed`) or when `retryNow` is set. Everything
  // in the queue waits behind it.
  std::optional<Batch> heldBack;
  Clock::time_point retryAt{};
  bool retryTimed = false;
  bool retryNow = false;
  bool givenUp = false;  // the end came with saves held back: none is written any more
  bool busy = false;
  bool stop = false;
  std::map<std::string, std::pair<std::uint64_t, std::string>> pending;  // the latest save not yet on disk
  std::map<std::string, std::string> failed;
  std::function<void(const std::string&, const std::string&, const std::string&)> failListener;
  std::thread thread;
  pid_t owner = 0;  // the process the thread runs in

  // Frame-thread side.
  Batch staged;  // saved since the last hand-over
  std::uint64_t seq = 0;

  // Does the batch's work, from where it stopped; false, with the batch left
  // as it stands, when a step answers that it cannot yet (`retryMs`).
  bool runBatch(Batch& b, int& retryMs, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    while (!b.steps.empty()) {
      detail::saveStep("before", b.steps.front().key);
      if (int r = b.steps.front().run(); r != 0) {
        retryMs = r;
        lock.lock();
        return false;
      }
      b.steps.erase(b.steps.begin());
    }
    for (auto& f : b.files) {
      std::string why;
      bool ok = writeFileAtomic(f.path, f.content, &why);
      lock.lock();
      auto it = pending.find(f.name);
      if (it != pending.end() && it->second.first == f.seq) pending.erase(it);
      if (ok) failed.erase(f.name);
      else failed[f.name] = f.content;
      auto listener = failListener;
      lock.unlock();
      if (!ok && listener) listener(f.name, f.folder, why);
    }
    lock.lock();
    return true;
  }

  void loop() {
    std::unique_lock lock(m);
    for (;;) {
      if (heldBack) {
        if (stop) return;  // given up with the process
        if (!retryNow && !(retryTimed && Clock::now() >= retryAt)) {
          // Woken to look again: it may have been given up meanwhile.
          if (retryTimed) work.wait_until(lock, retryAt, [&] { return stop || retryNow || !heldBack; });
          else work.wait(lock, [&] { return stop || retryNow || !heldBack; });
          continue;
        }
        retryNow = false;
        busy = true;
        int retryMs = 0;
        if (runBatch(*heldBack, retryMs, lock)) heldBack.reset();
        else holdBack(retryMs);
        busy = false;
        idle.notify_all();
        continue;
      }
      work.wait(lock, [&] { return stop || !queue.empty(); });
      if (queue.empty()) return;  // stopping, nothing left
      Batch b = std::move(queue.front());
      queue.pop_front();
      busy = true;
      int retryMs = 0;
      if (!runBatch(b, retryMs, lock)) {
        heldBack = std::move(b);
        holdBack(retryMs);
      }
      busy = false;
      if (queue.empty() || heldBack) idle.notify_all();
    }
  }

  // With the lock held.
  void holdBack(int retryMs) {
    retryTimed = retryMs > 0;
    if (retryTimed) retryAt = Clock::now() + std::chrono::milliseconds(retryMs);
  }

  // Frame thread, with the lock held.
  void startThread() {
    if (owner == processId()) return;
    owner = processId();
    thread = std::thread([this] { loop(); });
  }

  void handOver() {
    if (staged.empty()) return;
    std::lock_guard lock(m);
    if (givenUp) {
      // Nothing more is written this run; reads still see the last saves.
      for (auto& f : staged.files) {
        pending.erase(f.name);
        failed[f.name] = std::move(f.content);
      }
      staged = Batch{};
      return;
    }
    startThread();
    // A batch the writer has not begun takes this one in.
    if (!queue.empty()) queue.back().append(std::move(staged));
    else queue.push_back(std::move(staged));
    staged = Batch{};
    work.notify_one();
  }

  // Done what it can: nothing left, or held back (and not being retried).
  bool settled() const { return !busy && !retryNow && (heldBack || queue.empty()); }

  ~Writer() {
    {
      std::lock_guard lock(m);
      stop = true;
      work.notify_one();
    }
    if (thread.joinable() && owner == processId()) thread.join();
    else if (thread.joinable()) thread.detach();
  }
};

std::atomic<detail::SaveStepHook> stepHook{nullptr};

Writer* current = nullptr;

bool flush(Writer& w) {
  w.handOver();
  std::unique_lock lock(w.m);
  w.idle.wait(lock, [&] { return w.settled(); });
  return w.failed.empty() && !w.heldBack;
}

// The writer of this process. A child made by fork() has no writer thread:
// it gets a writer of its own (the parent's is left as it was).
Writer& W() {
  static struct Owner {
    ~Owner() {
      if (current) flush(*current);
      delete current;
      current = nullptr;
    }
  } owner;
  if (!current || (current->owner != 0 && current->owner != processId())) current = new Writer;
  return *current;
}

}  // namespace

void saveDocument(const std::string& name, std::string content) {
  Writer& w = W();
  FileSave f;
  f.name = name;
  f.path = documentsPath(name);
  f.folder = documentsDir();
  f.seq = ++w.seq;
  {
    std::lock_guard lock(w.m);
    w.pending[name] = {f.seq, content};
  }
  f.content = std::move(content);
  w.staged.addFile(std::move(f));
}

std::optional<std::string> unsavedDocument(const std::string& name) {
  Writer& w = W();
  std::lock_guard lock(w.m);
  if (auto it = w.pending.find(name); it != w.pending.end()) return it->second.second;
  if (auto it = w.failed.find(name); it != w.failed.end()) return it->second;
  return std::nullopt;
}

void beforeFrameSaves(const std::string& key, std::function<int()> step) {
  W().staged.addStep({key, std::move(step)});
}

bool flushSaves() { return flush(W()); }

bool savesHeldBack() {
  Writer& w = W();
  flush(w);
  std::lock_guard lock(w.m);
  return w.heldBack.has_value();
}

void retryHeldBackSaves() {
  Writer& w = W();
  flush(w);
  {
    std::lock_guard lock(w.m);
    if (!w.heldBack) return;
    w.retryNow = true;
    w.work.notify_one();
  }
  flush(w);
}

std::vector<std::string> giveUpHeldBackSaves() {
  Writer& w = W();
  w.handOver();
  std::unique_lock lock(w.m);
  // Not while the writer tries it again (by its timer, too).
  w.idle.wait(lock, [&] { return w.settled() && !w.busy; });
  std::vector<std::string> names;
  if (!w.heldBack) return names;
  auto giveUp = [&](Batch& b) {
    for (auto& f : b.files) {
      if (std::find(names.begin(), names.end(), f.name) == names.end()) names.push_back(f.name);
      if (auto it = w.pending.find(f.name); it != w.pending.end() && it->second.first == f.seq) w.pending.erase(it);
      w.failed[f.name] = std::move(f.content);
    }
  };
  giveUp(*w.heldBack);
  for (auto& b : w.queue) giveUp(b);
  w.heldBack.reset();
  w.queue.clear();
  w.givenUp = true;
  w.work.notify_one();
  return names;
}

void onSaveFailed(
    std::function<void(const std::string&, const std::string&, const std::string&)> listener) {
  Writer& w = W();
  std::lock_guard lock(w.m);
  w.failListener = std::move(listener);
}

void forgetFailedSaves() {
  flushSaves();
  Writer& w = W();
  std::lock_guard lock(w.m);
  w.failed.clear();
  w.givenUp = false;
}

namespace detail {

void endFrameSaves() { W().handOver(); }

void setSaveStepHook(SaveStepHook hook) { stepHook = hook; }

void saveStep(const char* step, const std::string& what) {
  if (auto hook = stepHook.load()) hook(step, what);
}

}  // namespace detail

}  // namespace eng
