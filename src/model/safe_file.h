#pragma once
// Safe reading and writing of the user's files, for every output of the
// program (design files, pictures, recovery files, exports) and every input
// that a user names. Plain POSIX; file names are bytes and are never
// re-encoded, so a name that is not valid UTF-8 is used as it is.
//
// Reading: OpenRegularFile opens without blocking and checks the kind of
// file before anything is read, so a FIFO, a device or a folder is refused
// with a message instead of hanging the program.
//
// Writing: WriteFileSafely decides how a file can be replaced without losing
// the old one:
//  - A symbolic link is followed to the file it names, also when that file
//    does not exist yet (a dangling link): the link stays a link.
//  - A target that exists and is not a regular file (FIFO, device, folder,
//    socket) is refused; so is one the user may not write (a write-protected
//    file, even in a writable folder: the user has to choose another name),
//    and one that is the same file as any of `Protected` (the input of a
//    conversion, also when reached through a link or another hard link).
//  - Atomic replace where possible: the new content goes to a temporary file
//    beside the target (its name stays within the folder's name limit), is
//    flushed, fsynced and closed, takes the old file's mode (and owner and
//    group where they differ from the writer's), and is renamed over the
//    target; the folder is fsynced after the rename.
//  - In place where a rename would lose something: the folder is not
//    writable, the file has other hard links (a rename would cut them off),
//    or its owner or group cannot be given to a new file. The whole new
//    content is made in memory first and the old content is read into memory
//    beside it; the space is reserved where the file system allows it,
//    without changing the file's size; then the new content is written from
//    the start, cut to the new length, and fsynced. Owner, mode and links
//    stay as they are.
// Every write, fsync and close is checked. On failure the message says why,
// an atomic save leaves the old file untouched and no temporary file behind,
// and an in-place save that failed after it began writing puts the old
// content back (and says so); only when that fails too does the message say
// that the file may now be incomplete.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/file_stream.h"

struct stat;

namespace lw {

struct TSafeWriteOptions {
    // fsync the new content (and the folder after a rename). Only tests,
    // benchmarks and throwaway files turn it off.
    bool Sync = true;
    // Files this output must not replace: a target that is the same file as
    // one of these (by device and inode, after following links) is refused.
    std::vector<std::string> Protected = {};
};

// How a successful write replaced the file (for tests and reports).
enum class TWriteMethod { None, Atomic, InPlace };

struct TWriteOutcome {
    bool Ok = false;
    TWriteMethod Method = TWriteMethod::None;
    // Empty on success, else a whole sentence: "Could not save "NAME": why."
    std::string Message;
};

// Fills a sink with the file's content. It may throw std::bad_alloc; the
// writer catches it and reports the lack of memory.
using TContentProducer = std::function<void(TByteSink&)>;

TWriteOutcome WriteFileSafely(const std::string& path, const TContentProducer& produce,
                              const TSafeWriteOptions& options = {});
TWriteOutcome WriteBytesSafely(const std::string& path, std::span<const uint8_t> bytes,
                               const TSafeWriteOptions& options = {});

// The file a write to `path` would reach: symbolic links followed (relative
// ones against the folder of the link), also to a name that does not exist.
// `path` itself when it is no link; empty with `message` set when the links
// loop or go too deep.
std::string ResolveLinks(const std::string& path, std::string* message = nullptr);

// Whether both names reach the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// Opens an existing regular file read-only. The open does not block (a FIFO
// with no writer would hang a plain open), the kind of file is checked with
// fstat before anything is read, and blocking mode is then restored. Returns
// the descriptor (the caller closes it), or -1 with a whole-sentence
// `message` ("Could not open "NAME": ..." or ""NAME" is not a regular
// file..."). `info` receives the file's status when given. Without
// `followLinks` a symbolic link is refused as well (ELOOP).
int OpenRegularFile(const std::string& path, std::string& message, struct stat* info = nullptr,
                    bool followLinks = true);

// Reads a whole regular file (OpenRegularFile, then every byte). Files larger
// than maxBytes are refused. False with a message.
bool ReadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& message);

// ---- Private scratch files -------------------------------------------------

// A folder only this user can reach, for the program's own temporary files:
// $XDG_RUNTIME_DIR/lindwell, else $XDG_CACHE_HOME/lindwell, else
// $HOME/.cache/lindwell, else /tmp/lindwell-UID (the first that is an
// absolute path and works). It is created with mode 0700 when missing; one
// that is a link, not a folder, not owned by the user or open to others is
// not used. Empty with `message` set when none can be had.
std::string PrivateTempFolder(std::string* message = nullptr);

// Creates `path` as a new file for writing (mode 0600), exclusively and never
// through a link: an existing name, link or not, fails (EEXIST). Returns the
// descriptor or -1 with `message` set.
int CreateFileExclusively(const std::string& path, std::string& message);

} // namespace lw
