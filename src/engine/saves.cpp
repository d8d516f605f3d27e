#include "saves.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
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
  std::function<void()> run;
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
  std::mutex m;
  std::condition_variable work, idle;
  std::deque<Batch> queue;  // handed over, not begun
  using Clock = std::chrono::steady_clock;
  std::map<std::string, std::pair<Clock::time_point, std::function<void()>>> retries;
  bool busy = false;
  bool stop = false;
  std::map<std::string, std::pair<std::uint64_t, std::string>> pending;  // the latest save not yet on disk
  std::map<std::string, std::string> failed;
  std::function<void(const std::string&, const std::string&)> failListener;
  std::thread thread;
  pid_t owner = 0;  // the process the thread runs in

  // Frame-thread side.
  Batch staged;
  bool inFrame = false;
  std::uint64_t seq = 0;

  void loop() {
    std::unique_lock lock(m);
    for (;;) {
      auto ready = [&] { return stop || !queue.empty(); };
      if (retries.empty()) {
        work.wait(lock, ready);
      } else if (!ready()) {
        auto first = retries.begin();
        for (auto it = retries.begin(); it != retries.end(); ++it)
          if (it->second.first < first->second.first) first = it;
        if (!work.wait_until(lock, first->second.first, ready)) {
          // Due (nothing was handed over meanwhile, and only this thread erases).
          auto due = std::move(first->second.second);
          retries.erase(first);
          busy = true;
          lock.unlock();
          due();
          lock.lock();
          busy = false;
          idle.notify_all();
        }
        continue;
      }
      if (queue.empty()) return;  // stopping, nothing left
      Batch b = std::move(queue.front());
      queue.pop_front();
      busy = true;
      lock.unlock();
      for (auto& s : b.steps) {
        detail::saveStep("before", s.key);
        s.run();
      }
      for (auto& f : b.files) {
        bool ok = writeFileAtomic(f.path, f.content);
        lock.lock();
        auto it = pending.find(f.name);
        if (it != pending.end() && it->second.first == f.seq) pending.erase(it);
        if (ok) failed.erase(f.name);
        else failed[f.name] = f.content;
        auto listener = failListener;
        lock.unlock();
        if (!ok && listener) listener(f.name, f.folder);
      }
      lock.lock();
      busy = false;
      if (queue.empty()) idle.notify_all();
    }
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
    startThread();
    // A batch the writer has not begun takes this one in.
    if (!queue.empty()) queue.back().append(std::move(staged));
    else queue.push_back(std::move(staged));
    staged = Batch{};
    work.notify_one();
  }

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
  w.idle.wait(lock, [&] { return w.queue.empty() && !w.busy; });
  return w.failed.empty();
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
  if (!w.inFrame) w.handOver();
}

std::optional<std::string> unsavedDocument(const std::string& name) {
  Writer& w = W();
  std::lock_guard lock(w.m);
  if (auto it = w.pending.find(name); it != w.pending.end()) return it->second.second;
  if (auto it = w.failed.find(name); it != w.failed.end()) return it->second;
  return std::nullopt;
}

void beforeFrameSaves(const std::string& key, std::function<void()> step) {
  Writer& w = W();
  w.staged.addStep({key, std::move(step)});
  if (!w.inFrame) w.handOver();
}

void retryOnWriter(const std::string& key, std::function<void()> step, int delayMs) {
  Writer& w = W();
  std::lock_guard lock(w.m);
  w.startThread();
  if (w.retries.count(key)) return;
  w.retries[key] = {Writer::Clock::now() + std::chrono::milliseconds(delayMs), std::move(step)};
  w.work.notify_one();
}

bool flushSaves() { return flush(W()); }

void onSaveFailed(std::function<void(const std::string&, const std::string&)> listener) {
  Writer& w = W();
  std::lock_guard lock(w.m);
  w.failListener = std::move(listener);
}

void forgetFailedSaves() {
  flushSaves();
  Writer& w = W();
  std::lock_guard lock(w.m);
  w.failed.clear();
}

namespace detail {

void beginFrameSaves() { W().inFrame = true; }

void endFrameSaves() {
  Writer& w = W();
  w.inFrame = false;
  w.handOver();
}

void setSaveStepHook(SaveStepHook hook) { stepHook = hook; }

void saveStep(const char* step, const std::string& what) {
  if (auto hook = stepHook.load()) hook(step, what);
}

}  // namespace detail

}  // namespace eng
