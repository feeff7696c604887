/*
 * Moves bytes between the cur_/end_ window kept by the base classes and a file, a descriptor or a
 * vector. The inline Take and Reserve only advance cur_; when the window is too small they call
 * Refill or Drain here, which move or replace it. A sink must be flushed at the end: until then
 * the descriptor sink may still hold bytes in its buffer, and the output vector is longer than its
 * contents.
 */
#include "model/file_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/safe_file.h"

namespace lw {

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// Writes all of [data, data + n) or returns the errno of the failure.
int WriteAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A zero return would otherwise repeat forever, so it counts as an I/O error.
        if (done == 0) return EIO;
        data += done;
        n -= static_cast<size_t>(done);
    }
    return 0;
}

} // namespace

// ---- Sources --------------------------------------------------------------

TMemorySource::TMemorySource(std::span<const uint8_t> bytes) {
    cur_ = bytes.data();
    end_ = bytes.data() + bytes.size();
    total_ = bytes.size();
}

TFileSource::~TFileSource() {
    if (fd_ >= 0) ::close(fd_);
}

bool TFileSource::Open(const std::string& path, uint64_t maxBytes, std::string& message) {
    struct stat st {};
    fd_ = OpenRegularFile(path, message, &st);
    if (fd_ < 0) return false;
    total_ = static_cast<uint64_t>(st.st_size);
    if (total_ > maxBytes) {
        message = Quoted(path) + " is not a design file: it is far larger than any design (" +
                  std::to_string(total_) + " bytes).";
        return false;
    }
    // At least one byte, so an empty file still has a buffer to point into; a 300-byte file gets
    // 300 bytes.
    buffer_.resize(static_cast<size_t>(std::clamp<uint64_t>(total_, 1, kStreamBuffer)));
    cur_ = end_ = buffer_.data();
    return true;
}

// Slides the unread tail to the front, then reads until n bytes are there. That move is why a
// pointer from Take dies at the next Take.
bool TFileSource::Refill(size_t n) {
    if (n > Left() || n > buffer_.size()) return false;
    uint8_t* begin = buffer_.data();
    const size_t have = static_cast<size_t>(end_ - cur_);
    std::memmove(begin, cur_, have);
    cur_ = begin;
    end_ = begin + have;
    // Never read past the size taken at opening, even if the file grew since.
    const uint64_t unread = Left() - have;
    // Since n fits both Left() and the buffer, room cannot reach 0 before n bytes have arrived.
    size_t room = static_cast<size_t>(std::min<uint64_t>(buffer_.size() - have, unread));
    while (static_cast<size_t>(end_ - cur_) < n) {
        const ssize_t got = ::read(fd_, const_cast<uint8_t*>(end_), room);
        if (got < 0) {
            if (errno == EINTR) continue;
            error_ = ErrnoText(errno);
            return false;
        }
        if (got == 0) return false; // shorter than when it was opened
        end_ += got;
        room -= static_cast<size_t>(got);
    }
    return true;
}

// ---- Sinks ----------------------------------------------------------------

void TByteSink::Write(const void* data, size_t n) {
    auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        const size_t part = std::min(n, kStreamBuffer);
        std::memcpy(Reserve(part), p, part);
        p += part;
        n -= part;
    }
}

TMemorySink::TMemorySink(std::vector<uint8_t>& out, size_t expected) : out_(out) {
    out_.clear();
    out_.resize(std::max(expected, size_t{4096}));
    cur_ = out_.data();
    end_ = out_.data() + out_.size();
}

void TMemorySink::Drain(size_t n) {
    const size_t used = static_cast<size_t>(cur_ - out_.data());
    // At least doubles, so many small writes stay cheap: with 4000 of 4096 bytes used, asking for
    // 200 gives 8192. The vector may move, hence the pointers are rebuilt from the offset.
    out_.resize(std::max(used + n, out_.size() * 2));
    cur_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

bool TMemorySink::Flush() {
    out_.resize(static_cast<size_t>(cur_ - out_.data()));
    cur_ = end_ = out_.data() + out_.size();
    return true;
}

TFdSink::TFdSink(int fd) : fd_(fd), buffer_(kStreamBuffer) {
    cur_ = buffer_.data();
    end_ = buffer_.data() + buffer_.size();
}

// The size can be ignored because emptying the buffer frees kStreamBuffer bytes, the most Reserve
// allows.
void TFdSink::Drain(size_t) {
    Flush();
    cur_ = buffer_.data();
}

bool TFdSink::Flush() {
    const size_t n = static_cast<size_t>(cur_ - buffer_.data());
    if (!Failed() && n > 0) {
        if (const int err = WriteAll(fd_, buffer_.data(), n)) error_ = ErrnoText(err);
    }
    // Rewinds after a failure too, so callers can keep filling the buffer.
    cur_ = buffer_.data();
    return !Failed();
}

} // namespace lw
