#pragma once
// TRecoveryStore: the recovery files of autosave, one per running program, in
// one folder of the user's data (DefaultRecoveryFolder). An autosave never
// writes the user's own design file: the user has not chosen to keep that
// state.
//
// A program's files share a stem, its session (pid and a random number):
//   SESSION.tpz   the design, written atomically as a design file;
//   SESSION.name  the design's own file name, when it has one;
//   SESSION.lock  held locked (flock) while the program runs.
// The kernel drops the lock when the program ends, however it ends, so a
// recovery file whose lock is free was left by a program that ended without
// saving (a crash, a power cut): those are the leftovers the next start
// offers. Files of a program that still runs are never offered.
//
// Everything read back from the folder is outside input: only names of the
// form this store writes are looked at, only regular files are read, and a
// stored original name is used only when it is a plain absolute path of a
// design file outside this folder (CheckedOriginalName).
#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/design_file.h"
#include "palette/design_palette.h"

namespace lw {

// $XDG_DATA_HOME/lindwell/recovery when XDG_DATA_HOME is an absolute path,
// else $HOME/.local/share/lindwell/recovery; empty when neither is known.
std::string DefaultRecoveryFolder();

struct TRecoveryEntry {
    std::string Session;      // the stem of its files
    std::string DesignPath;   // FOLDER/SESSION.tpz
    std::string OriginalName; // the design's own file; empty when untitled or not usable
    int64_t SavedAt = 0;      // when it was written, seconds since the epoch
};

class TRecoveryStore {
public:
    // `folder` is made (mode 0700) when the first recovery file is written;
    // a folder that exists keeps its mode, and one that its owner made
    // read-only is not written into.
    explicit TRecoveryStore(std::string folder);
    // Lets go of the lock; the files stay (Remove first at a clean exit).
    ~TRecoveryStore();
    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    const std::string& Folder() const { return folder_; }
    const std::string& Session() const { return session_; }
    std::string DesignPath() const { return PathOf(session_, ".tpz"); }
    std::string NamePath() const { return PathOf(session_, ".name"); }

    // Writes the design to this program's recovery file, atomically, and its
    // own file name beside it (none for an untitled design). The design and
    // its flags are not touched. On failure the previous recovery file stays.
    TFileResult Write(const TDesign& design, const TDesignPalette& palette,
                      const std::string& originalName);
    // Removes this program's recovery file and its name file.
    void Remove();
    // Also lets go of the lock and removes the lock file: the program ends.
    void Close();

    // Recovery files of programs that have ended, oldest first.
    std::vector<TRecoveryEntry> FindLeftovers() const;
    // Makes a leftover this program's recovery file (its files are renamed
    // onto this program's), so that the next autosave replaces it and a save
    // removes it. False, with the leftover untouched, when that fails.
    bool Adopt(const TRecoveryEntry& entry);
    // Removes a leftover's files.
    void Delete(const TRecoveryEntry& entry);

private:
    std::string PathOf(const std::string& session, const char* suffix) const;
    // Makes the folder and takes this program's lock. False with a message.
    bool Prepare(std::string& message);
    // Makes a missing folder (mode 0700); an existing one is used as the user
    // set it, and refused when it cannot be written. False with a message.
    bool FolderWritable(std::string& message) const;

    std::string folder_;
    std::string session_;
    int lockFd_ = -1;
};

// The text of a name file as a usable file name, or empty: it must be one
// line of at most 4,095 bytes without control characters, an absolute path
// without "." or ".." parts, end in ".tpz" (any case), lie outside
// `recoveryFolder`, and name a regular file or nothing yet (not a link, a
// folder or a device). Anything else brings the design back untitled.
std::string CheckedOriginalName(const std::string& text, const std::string& recoveryFolder);

} // namespace lw
