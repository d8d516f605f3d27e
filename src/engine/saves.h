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
// depends on. Outside a frame a save is handed over at once.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

// Queues the file's new content (the folder is the documents folder of now).
void saveDocument(const std::string& name, std::string content);
// The latest save of the file that is not known to be on disk: queued, being
// written, or failed (kept for the rest of the run). nullopt when the disk
// holds the file's last save, or it was never saved.
std::optional<std::string> unsavedDocument(const std::string& name);
// Runs `step` on the writer before the files saved during this frame, once per
// key however often it is asked for in the frame.
void beforeFrameSaves(const std::string& key, std::function<void()> step);
// Runs `step` on the writer once `delayMs` have passed, between two batches,
// whether or not anything is saved by then (one pending step per key; asking
// again for a key that waits keeps the earlier time). flushSaves() does not
// wait for it.
void retryOnWriter(const std::string& key, std::function<void()> step, int delayMs);
// Hands over everything queued and waits until the writer has done it (exit,
// suspend, a run ending, a file about to be looked at from outside). True when
// no save of the run failed.
bool flushSaves();
// Called on the writer's thread when a save fails, with the file's name and
// its folder (after the line the failed write printed).
void onSaveFailed(std::function<void(const std::string& name, const std::string& folder)> listener);
// A new run: failed saves are forgotten (after a flush).
void forgetFailedSaves();

namespace detail {
// The frame loop: a frame begins; it ends, and its saves go to the writer.
void beginFrameSaves();
void endFrameSaves();
// Every step of a save calls this before it is made: the writer's "write",
// "sync", "rename" and "folder sync" of a file, the before-steps, and steps of
// others (a database commit). Tests hook it to stop the process at a step.
using SaveStepHook = void (*)(const char* step, const std::string& what);
void setSaveStepHook(SaveStepHook hook);
void saveStep(const char* step, const std::string& what);
}  // namespace detail

}  // namespace eng
