// Saves of documents-folder files, written by a thread of their own so that a
// frame never waits for the disk.
//
// The frame thread hands over whole files. The writer writes each one
// atomically (a temporary file, fsync, rename, fsync of the folder), in the
// order they were saved; a save that a later save of the same file replaces
// before the writer has begun it is skipped (only when nothing else was saved
// in between, so the disk only ever goes through states the game went
// through). What the game reads back is always what it saved last: until a
// save is on the disk, unsavedDocument() gives its content.
//
// The saves of one frame are handed over together when the frame ends,
// behind that frame's before-steps (beforeFrameSaves): a database made
// durable first, so that no file reaches the disk ahead of the rows it
// depends on. A step that cannot do its work yet (the database held by
// another program, a full disk) holds back the files saved behind it, and
// every later save, until it can: the writer tries it again, and the frame
// never waits. Saves made outside a frame are handed over at the next
// frame's end or flush, so they keep that order too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Queues the file's new content (the folder is the documents folder of now).
void saveDocument(const std::string& name, std::string content);
// The latest save of the file that is not known to be on disk: queued, being
// written, or failed (kept for the rest of the run). nullopt when the disk
// holds the file's last save, or it was never saved.
std::optional<std::string> unsavedDocument(const std::string& name);
// Runs `step` on the writer before the files saved during this frame, once per
// key however often it is asked for in the frame. The step answers 0 when its
// work is done; otherwise what it holds back waits, and it is run again after
// that many milliseconds (never by itself when the answer is negative).
void beforeFrameSaves(const std::string& key, std::function<int()> step);
// Hands over everything queued and waits until the writer has done what it
// can (exit, suspend, a run ending, a file about to be looked at from
// outside); it does not wait for a step that holds saves back. True when no
// save of the run failed and none is held back.
bool flushSaves();
// Is a step holding saves back?
bool savesHeldBack();
// Runs the step that holds saves back again now, and waits for it (the end
// of the game: the step may wait a bounded time of its own).
void retryHeldBackSaves();
// The end of the game with saves still held back: they are given up, and so
// is every later save of the run (kept in memory for its reads only). The
// names of the files given up, in the order they were saved.
std::vector<std::string> giveUpHeldBackSaves();
// Called on the writer's thread when a file's save fails, with the file's
// name, its folder and the reason (nothing is printed for it).
void onSaveFailed(
    std::function<void(const std::string& name, const std::string& folder, const std::string& why)> listener);
// A new run: failed and given-up saves are forgotten (after a flush).
void forgetFailedSaves();

namespace detail {
// The frame loop: a frame ends, and its saves go to the writer.
void endFrameSaves();
// Every step of a save calls this before it is made: the writer's "write",
// "sync", "rename" and "folder sync" of a file, the before-steps, and steps of
// others (a database commit). Tests hook it to stop the process at a step.
using SaveStepHook = void (*)(const char* step, const std::string& what);
void setSaveStepHook(SaveStepHook hook);
void saveStep(const char* step, const std::string& what);
}  // namespace detail

}  // namespace eng
