#include "autosave/recovery_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "model/file_stream.h"
#include "model/safe_file.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNameBytes = 4095;
constexpr size_t kMaxSessionLength = 40;

std::string NewSession() {
    std::random_device random;
    const uint64_t bits = (uint64_t{random()} << 32) ^ random();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return std::to_string(::getpid()) + "-" + text;
}

// Whether `stem` has the form NewSession makes (digits, a-f and '-').
bool IsSession(const std::string& stem) {
    if (stem.empty() || stem.size() > kMaxSessionLength) return false;
    return std::all_of(stem.begin(), stem.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
    });
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens a file of the folder as its readers do: without blocking (a FIFO
// with no writer would hang a plain open), regular files only, never through
// a link. -1 for anything else.
int OpenFolderFile(const std::string& path) {
    std::string message;
    return OpenRegularFile(path, message, nullptr, false);
}

// Whether a program still holds the lock file (a missing file, or one that is
// no regular file, is free).
bool LockHeld(const std::string& path) {
    const int fd = OpenFolderFile(path);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::string ReadSmallFile(const std::string& path) {
    const int fd = OpenFolderFile(path);
    if (fd < 0) return {};
    std::string text(kMaxNameBytes + 2, '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

bool EndsWithTpz(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".tpz";
}

} // namespace

std::string DefaultRecoveryFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/lindwell/recovery";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/lindwell/recovery";
    return {};
}

std::string CheckedOriginalName(const std::string& text, const std::string& recoveryFolder) {
    std::string name = text;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (name.empty() || name.size() > kMaxNameBytes || name[0] != '/') return {};
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return {};
    const fs::path path(name);
    // A normal path has no "." or ".." parts and no doubled or trailing '/'.
    if (path.lexically_normal().string() != name || !EndsWithTpz(name)) return {};
    if (!recoveryFolder.empty()) {
        std::string folder = fs::path(recoveryFolder).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (name.rfind(folder + "/", 0) == 0) return {};
    }
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return {};
    } else if (errno != ENOENT) {
        return {};
    }
    return name;
}

TRecoveryStore::TRecoveryStore(std::string folder)
    : folder_(std::move(folder)), session_(NewSession()) {}

TRecoveryStore::~TRecoveryStore() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string TRecoveryStore::PathOf(const std::string& session, const char* suffix) const {
    return folder_ + "/" + session + suffix;
}

bool TRecoveryStore::Prepare(std::string& message) {
    const std::string lock = PathOf(session_, ".lock");
    if (lockFd_ >= 0) {
        // Still the file at its name? (Someone may have cleared the folder.)
        struct stat held {};
        struct stat named {};
        if (::fstat(lockFd_, &held) == 0 && ::lstat(lock.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return true;
        ::close(lockFd_);
        lockFd_ = -1;
    }
    if (folder_.empty()) {
        message = "There is no folder for recovery files (neither XDG_DATA_HOME nor HOME is set).";
        return false;
    }
    if (!FolderWritable(message)) return false;
    const int fd = ::open(lock.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        message = "Could not lock " + lock + ": it is not a regular file.";
        return false;
    }
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        message = "Could not lock " + lock + ": " + std::strerror(errno) + ".";
        if (fd >= 0) ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool TRecoveryStore::FolderWritable(std::string& message) const {
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec) {
            message = "Could not make the folder " + folder_ + ": " + ec.message() + ".";
            return false;
        }
        ::chmod(folder_.c_str(), 0700); // made here: the designs are the user's
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        message = "The recovery folder " + folder_ + " is not a folder.";
        return false;
    }
    // A folder that exists keeps the mode the user gave it. One its owner made
    // read-only is not written into, even where the system would allow it.
    const bool ownerWrite = st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR) != 0;
    int err = ownerWrite ? 0 : EACCES;
    if (!err && ::faccessat(AT_FDCWD, folder_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) err = errno;
    if (err) {
        message =
            "The recovery folder " + folder_ + " cannot be written (" + std::strerror(err) + ").";
        return false;
    }
    return true;
}

TFileResult TRecoveryStore::Write(const TDesign& design, const TDesignPalette& palette,
                                  const std::string& originalName) {
    TFileResult result;
    if (!Prepare(result.Message)) return result;
    if (originalName.empty()) {
        ::unlink(NamePath().c_str());
    } else if (ReadSmallFile(NamePath()) != originalName + "\n") {
        const std::string line = originalName + "\n";
        const TWriteOutcome written = WriteBytesSafely(
            NamePath(), {reinterpret_cast<const uint8_t*>(line.data()), line.size()});
        if (!written.Ok) {
            result.Message = written.Message;
            return result;
        }
    }
    return WriteDesignFile(design, palette, DesignPath());
}

void TRecoveryStore::Remove() {
    ::unlink(DesignPath().c_str());
    ::unlink(NamePath().c_str());
}

void TRecoveryStore::Close() {
    Remove();
    if (lockFd_ < 0) return;
    ::unlink(PathOf(session_, ".lock").c_str());
    ::close(lockFd_);
    lockFd_ = -1;
}

std::vector<TRecoveryEntry> TRecoveryStore::FindLeftovers() const {
    std::vector<TRecoveryEntry> found;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".tpz") continue;
        const std::string session = path.stem().string();
        if (!IsSession(session) || session == session_) continue;
        const std::string design = PathOf(session, ".tpz");
        if (!IsRegularFile(design) || LockHeld(PathOf(session, ".lock"))) continue;
        TRecoveryEntry entry;
        entry.Session = session;
        entry.DesignPath = design;
        entry.OriginalName = CheckedOriginalName(ReadSmallFile(PathOf(session, ".name")), folder_);
        struct stat st {};
        if (::stat(design.c_str(), &st) == 0) entry.SavedAt = st.st_mtime;
        found.push_back(std::move(entry));
    }
    std::sort(found.begin(), found.end(), [](const TRecoveryEntry& a, const TRecoveryEntry& b) {
        return a.SavedAt != b.SavedAt ? a.SavedAt < b.SavedAt : a.Session < b.Session;
    });
    return found;
}

bool TRecoveryStore::Adopt(const TRecoveryEntry& entry) {
    std::string message;
    if (!IsSession(entry.Session) || entry.Session == session_ || !Prepare(message)) return false;
    if (std::rename(PathOf(entry.Session, ".tpz").c_str(), DesignPath().c_str()) != 0) return false;
    if (std::rename(PathOf(entry.Session, ".name").c_str(), NamePath().c_str()) != 0)
        ::unlink(NamePath().c_str());
    ::unlink(PathOf(entry.Session, ".lock").c_str());
    return true;
}

void TRecoveryStore::Delete(const TRecoveryEntry& entry) {
    if (!IsSession(entry.Session) || entry.Session == session_) return;
    for (const char* suffix : {".tpz", ".name", ".lock"})
        ::unlink(PathOf(entry.Session, suffix).c_str());
}

} // namespace lw
