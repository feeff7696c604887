#pragma once
// Buffered byte streams for the model's binary files: a source that knows how
// many bytes are left before anything is read (so counts can be checked
// against it), and a sink that records its first failure. Plain POSIX I/O.
// Only allocation failure throws (std::bad_alloc); the file functions built
// on these catch it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lw {

inline constexpr size_t kStreamBuffer = size_t{1} << 20;

// Reads forward through a run of bytes whose length is known up front.
class TByteSource {
public:
    virtual ~TByteSource() = default;

    // The next n bytes (n <= kStreamBuffer), or nullptr when fewer are left or
    // they could not be read; the pointer stays valid until the next Take.
    const uint8_t* Take(size_t n) {
        if (static_cast<size_t>(end_ - cur_) < n && !Refill(n)) return nullptr;
        const uint8_t* p = cur_;
        cur_ += n;
        consumed_ += n;
        return p;
    }
    uint64_t Left() const { return total_ - consumed_; }
    uint64_t Total() const { return total_; }
    // Set when the underlying read failed (not merely ended).
    const std::string& Error() const { return error_; }

protected:
    // Makes at least n bytes available at cur_, or returns false.
    virtual bool Refill(size_t n) = 0;

    const uint8_t* cur_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t total_ = 0;
    uint64_t consumed_ = 0;
    std::string error_;
};

class TMemorySource final : public TByteSource {
public:
    explicit TMemorySource(std::span<const uint8_t> bytes);

protected:
    bool Refill(size_t) override { return false; }
};

// A regular file, read through one buffer of kStreamBuffer bytes.
class TFileSource final : public TByteSource {
public:
    TFileSource() = default;
    ~TFileSource() override;
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    // Opens the file read-only (OpenRegularFile: a FIFO or device is refused
    // without blocking) and takes its size. False with a message when it
    // cannot be opened, is no regular file, or is larger than maxBytes.
    bool Open(const std::string& path, uint64_t maxBytes, std::string& message);

protected:
    bool Refill(size_t n) override;

private:
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
};

// Writes forward; the first failure sticks and later writes are dropped.
class TByteSink {
public:
    virtual ~TByteSink() = default;

    // Room for n bytes (n <= kStreamBuffer) that the caller fills at once. A
    // failed file sink keeps handing out its buffer and writes nothing more.
    uint8_t* Reserve(size_t n) {
        if (static_cast<size_t>(end_ - cur_) < n) Drain(n);
        uint8_t* p = cur_;
        cur_ += n;
        return p;
    }
    // Gives back the last n bytes of the latest Reserve unwritten (n at most
    // what it reserved), for a caller that reserved room for the most it
    // might write.
    void Unreserve(size_t n) { cur_ -= n; }
    void Write(const void* data, size_t n);
    // Hands everything reserved so far on. False when anything failed.
    virtual bool Flush() = 0;
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

protected:
    // Makes room for n bytes at cur_.
    virtual void Drain(size_t n) = 0;

    uint8_t* cur_ = nullptr;
    uint8_t* end_ = nullptr;
    std::string error_;
};

class TMemorySink final : public TByteSink {
public:
    explicit TMemorySink(std::vector<uint8_t>& out, size_t expected = 0);
    bool Flush() override;

protected:
    void Drain(size_t n) override;

private:
    std::vector<uint8_t>& out_;
};

// Writes through one buffer into an open file descriptor it does not own.
class TFdSink final : public TByteSink {
public:
    explicit TFdSink(int fd);
    bool Flush() override;

protected:
    void Drain(size_t n) override;

private:
    int fd_;
    std::vector<uint8_t> buffer_;
};

} // namespace lw
