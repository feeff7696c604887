#include "model/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "model/memory.h"

namespace lw {

namespace {

constexpr int kMaxLinkHops = 40; // as the kernel's own limit

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string NotRegular(const std::string& path, mode_t mode) {
    return Quoted(path) + " is " + KindOf(mode) + ", not a regular file.";
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of [data, data + n) at `offset`, or returns the errno.
int WriteAllAt(int fd, const uint8_t* data, size_t n, off_t offset) {
    while (n > 0) {
        const ssize_t done = ::pwrite(fd, data, n, offset);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return EIO;
        data += done;
        offset += done;
        n -= static_cast<size_t>(done);
    }
    return 0;
}

// Reads exactly n bytes from the start of the file, or returns the errno.
int ReadAllAt(int fd, uint8_t* data, size_t n) {
    off_t offset = 0;
    while (n > 0) {
        const ssize_t done = ::pread(fd, data, n, offset);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return EIO; // shorter than fstat said
        data += done;
        offset += done;
        n -= static_cast<size_t>(done);
    }
    return 0;
}

// Writes the old content back over a failed in-place write and cuts the file
// to its old length; 0 or the errno.
int PutBack(int fd, std::span<const uint8_t> old) {
    int err = WriteAllAt(fd, old.data(), old.size(), 0);
    if (!err && ::ftruncate(fd, static_cast<off_t>(old.size())) != 0) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    return err;
}

// A temporary name beside `target` that fits the folder's name limit: the
// target's name is shortened as far as the suffix needs.
std::string TemporaryName(const std::string& target, unsigned attempt) {
    const std::string folder = FolderOf(target);
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".~lw%ld-%u.tmp", static_cast<long>(::getpid()), attempt);
    const std::string base = BaseOf(target);
    const size_t room = static_cast<size_t>(nameMax) - 1 - std::strlen(suffix);
    const std::string name = "." + base.substr(0, std::min(base.size(), room)) + suffix;
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

// What is known about the target before writing.
struct TTarget {
    std::string Path; // after following links
    bool Exists = false;
    struct stat Info {};
};

class TWriter {
public:
    TWriter(const std::string& path, const TSafeWriteOptions& options)
        : path_(path), options_(options) {}

    TWriteOutcome Run(const TContentProducer& produce, std::span<const uint8_t> bytes,
                      bool haveBytes) {
        if (path_.empty()) return Fail("no file name was given");
        std::string why;
        target_.Path = ResolveLinks(path_, &why);
        if (target_.Path.empty()) return Fail(why);
        if (!Check()) return outcome_;

        const std::string folder = FolderOf(target_.Path);
        const bool folderWritable =
            ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
        const int folderError = folderWritable ? 0 : errno;
        const bool linked = target_.Exists && target_.Info.st_nlink > 1;
        if (folderWritable && !linked) {
            bool ownerKept = true;
            if (WriteAtomically(produce, bytes, haveBytes, ownerKept) || ownerKept) return outcome_;
            // The new file could not take the old one's owner or group.
        } else if (!target_.Exists) {
            return Fail("the folder " + Quoted(folder) + " cannot be written (" +
                        ErrnoText(folderError) + ")");
        }
        return WriteInPlace(produce, bytes, haveBytes);
    }

private:
    TWriteOutcome Fail(const std::string& why) {
        outcome_ = {};
        outcome_.Message = "Could not save " + Quoted(path_) + ": " + why + ".";
        return outcome_;
    }

    // Refuses targets that must not be replaced.
    bool Check() {
        if (::stat(target_.Path.c_str(), &target_.Info) != 0) {
            if (errno != ENOENT) {
                Fail(ErrnoText(errno));
                return false;
            }
            target_.Exists = false;
        } else {
            target_.Exists = true;
        }
        if (target_.Exists && !S_ISREG(target_.Info.st_mode)) {
            Fail(std::string("it is ") + KindOf(target_.Info.st_mode) +
                 ", not a regular file, and is left as it is");
            return false;
        }
        for (const std::string& p : options_.Protected) {
            struct stat other {};
            if (target_.Exists && ::stat(p.c_str(), &other) == 0 &&
                SameInode(other, target_.Info)) {
                Fail("it is the same file as " + Quoted(p) + ", which would be destroyed");
                return false;
            }
        }
        if (target_.Exists && ::faccessat(AT_FDCWD, target_.Path.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EROFS) {
                Fail("it lies on a read-only file system");
            } else {
                Fail("the file is write-protected; save it under another name");
            }
            return false;
        }
        return true;
    }

    // Fills `sink`; false with the reason in `error`.
    static bool Produce(const TContentProducer& produce, std::span<const uint8_t> bytes,
                        bool haveBytes, TByteSink& sink, std::string& error) {
        try {
            if (haveBytes)
                sink.Write(bytes.data(), bytes.size());
            else
                produce(sink);
            if (!sink.Flush()) error = sink.Error();
        } catch (const std::bad_alloc&) {
            error = "not enough memory";
        }
        return error.empty();
    }

    // Clears `ownerKept` (and returns false, with nothing changed) when the
    // temporary file cannot take the old file's owner and group.
    bool WriteAtomically(const TContentProducer& produce, std::span<const uint8_t> bytes,
                         bool haveBytes, bool& ownerKept) {
        std::string temp;
        int fd = -1;
        for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = TemporaryName(target_.Path, attempt);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) {
                Fail(ErrnoText(errno));
                return false;
            }
        }
        if (fd < 0) {
            Fail("no temporary file could be made beside it");
            return false;
        }
        auto abandon = [&] {
            ::close(fd);
            ::unlink(temp.c_str());
        };
        if (target_.Exists) {
            struct stat made {};
            if (::fstat(fd, &made) != 0 ||
                ((made.st_uid != target_.Info.st_uid || made.st_gid != target_.Info.st_gid) &&
                 ::fchown(fd, target_.Info.st_uid, target_.Info.st_gid) != 0)) {
                abandon();
                ownerKept = false;
                return false;
            }
            // After fchown, which may clear the set-id bits.
            if (::fchmod(fd, target_.Info.st_mode & 07777) != 0) {
                const int err = errno;
                abandon();
                Fail(ErrnoText(err));
                return false;
            }
        }
        std::string error;
        {
            TFdSink sink(fd);
            Produce(produce, bytes, haveBytes, sink, error);
        }
        if (error.empty() && options_.Sync && ::fsync(fd) != 0) error = ErrnoText(errno);
        if (::close(fd) != 0 && error.empty()) error = ErrnoText(errno);
        if (error.empty() && std::rename(temp.c_str(), target_.Path.c_str()) != 0)
            error = ErrnoText(errno);
        if (!error.empty()) {
            ::unlink(temp.c_str());
            Fail(error);
            return false;
        }
        if (options_.Sync) {
            // Makes the rename itself durable; the new file is complete either way.
            const int dir =
                ::open(FolderOf(target_.Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                (void)::fsync(dir);
                ::close(dir);
            }
        }
        outcome_ = {true, TWriteMethod::Atomic, {}};
        return true;
    }

    TWriteOutcome WriteInPlace(const TContentProducer& produce, std::span<const uint8_t> bytes,
                               bool haveBytes) {
        // The whole content first: nothing of the old file is touched before
        // the new one is complete.
        std::vector<uint8_t> made;
        if (!haveBytes) {
            std::string error;
            try {
                TMemorySink sink(made);
                if (!Produce(produce, {}, false, sink, error)) return Fail(error);
            } catch (const std::bad_alloc&) {
                return Fail("not enough memory");
            }
            bytes = made;
        }
        const int fd =
            ::open(target_.Path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return Fail(ErrnoText(errno));
        struct stat now {};
        if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || !SameInode(now, target_.Info)) {
            ::close(fd);
            return Fail("the file changed while it was being saved");
        }
        // The old content, to put back if the new one cannot be written whole:
        // the file is overwritten from its first byte.
        std::vector<uint8_t, TSeamAllocator<uint8_t>> old;
        try {
            old.resize(static_cast<size_t>(now.st_size));
        } catch (const std::bad_alloc&) {
            ::close(fd);
            return Fail("not enough memory to keep the old content while saving");
        }
        if (const int err = ReadAllAt(fd, old.data(), old.size())) {
            ::close(fd);
            return Fail(ErrnoText(err));
        }
        const off_t size = static_cast<off_t>(bytes.size());
#if defined(__linux__)
        // Reserve the space first, without changing the file's size, so that
        // a full disk is mostly found before the old content is overwritten.
        if (size > now.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
            const int err = errno;
            (void)::ftruncate(fd, now.st_size); // gives back what was reserved past the end
            ::close(fd);
            return Fail(ErrnoText(err));
        }
#endif
        int err = WriteAllAt(fd, bytes.data(), bytes.size(), 0);
        if (!err && ::ftruncate(fd, size) != 0) err = errno;
        if (!err && options_.Sync && ::fsync(fd) != 0) err = errno;
        if (err) {
            const int restoreErr = PutBack(fd, old);
            ::close(fd);
            if (restoreErr)
                return Fail(ErrnoText(err) + ", and the old content could not be put back (" +
                            ErrnoText(restoreErr) +
                            "). The file may now be incomplete: save again, or under another name");
            return Fail(ErrnoText(err) + ". The file keeps its old content");
        }
        if (::close(fd) != 0)
            return Fail(ErrnoText(errno) +
                        ". The file may now be incomplete: save again, or under another name");
        outcome_ = {true, TWriteMethod::InPlace, {}};
        return outcome_;
    }

    const std::string& path_;
    const TSafeWriteOptions& options_;
    TTarget target_;
    TWriteOutcome outcome_;
};

// mkdir with mode 0700 where missing; then the folder must be a real folder
// of this user that nobody else can enter.
bool PrivateFolderUsable(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool Absolute(const char* path) {
    return path && path[0] == '/';
}

} // namespace

TWriteOutcome WriteFileSafely(const std::string& path, const TContentProducer& produce,
                              const TSafeWriteOptions& options) {
    return TWriter(path, options).Run(produce, {}, false);
}

TWriteOutcome WriteBytesSafely(const std::string& path, std::span<const uint8_t> bytes,
                               const TSafeWriteOptions& options) {
    return TWriter(path, options).Run({}, bytes, true);
}

std::string ResolveLinks(const std::string& path, std::string* message) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> buffer(static_cast<size_t>(std::max<off_t>(st.st_size, 255)) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) >= buffer.size()) break;
        const std::string next(buffer.data(), static_cast<size_t>(n));
        if (next.empty()) break;
        if (next[0] == '/') {
            current = next;
        } else {
            const size_t slash = current.rfind('/');
            current = slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
        }
    }
    if (message) *message = "its symbolic links go round in a circle or too deep";
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && SameInode(sa, sb);
}

int OpenRegularFile(const std::string& path, std::string& message, struct stat* info,
                    bool followLinks) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                                            (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        message = "Could not open " + Quoted(path) + ": " + ErrnoText(errno) + ".";
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        message = "Could not read " + Quoted(path) + ": " + ErrnoText(errno) + ".";
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        message = NotRegular(path, st.st_mode);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (info) *info = st;
    return fd;
}

bool ReadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& message) {
    struct stat st {};
    const int fd = OpenRegularFile(path, message, &st);
    if (fd < 0) return false;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes) {
        message = Quoted(path) + " is too large to read (" + std::to_string(size) + " bytes).";
        ::close(fd);
        return false;
    }
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        message = "Not enough memory to read " + Quoted(path) + ".";
        ::close(fd);
        return false;
    }
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            message = "Could not read " + Quoted(path) + ": " +
                      (n < 0 ? ErrnoText(errno) : std::string("it ended early")) + ".";
            ::close(fd);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

std::string PrivateTempFolder(std::string* message) {
    std::vector<std::string> candidates;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); Absolute(run))
        candidates.push_back(std::string(run) + "/lindwell");
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); Absolute(cache))
        candidates.push_back(std::string(cache) + "/lindwell");
    if (const char* home = std::getenv("HOME"); Absolute(home)) {
        const std::string cache = std::string(home) + "/.cache";
        if (::mkdir(cache.c_str(), 0700) == 0 || errno == EEXIST)
            candidates.push_back(cache + "/lindwell");
    }
    candidates.push_back("/tmp/lindwell-" + std::to_string(::geteuid()));
    for (const std::string& folder : candidates)
        if (PrivateFolderUsable(folder)) return folder;
    if (message) *message = "no private folder for temporary files could be made";
    return {};
}

int CreateFileExclusively(const std::string& path, std::string& message) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        message = "Cannot create " + Quoted(path) + ": " + ErrnoText(err) + ".";
        errno = err;
    }
    return fd;
}

} // namespace lw
