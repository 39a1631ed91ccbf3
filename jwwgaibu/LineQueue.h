// The command writer's output queue: the lines to be saved, kept one after
// another in large blocks of bytes instead of a string each, so that millions
// of queued lines cost little more than their own text. Each line is kept as
// generalized UTF-8 (MyFunc::EncodeWtf8, which gives every UTF-16 text back
// exactly) followed by CR LF, so that a block of ASCII lines is already the
// bytes of the saved file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LineQueue {
 public:
  LineQueue() = default;
  LineQueue(LineQueue&& other) noexcept;
  LineQueue& operator=(LineQueue&& other) noexcept;
  LineQueue(const LineQueue&) = delete;
  LineQueue& operator=(const LineQueue&) = delete;
  ~LineQueue() = default;

  std::size_t Count() const { return drained_ + count_; }
  void Append(std::u16string_view line);
  // The same for a line whose every byte is below 0x80.
  void AppendAscii(std::string_view line);
  // The same written in place: room for a line of at most maxBytes bytes,
  // all below 0x80; CommitAscii(n) then queues its first n bytes. Nothing else
  // may change the queue in between.
  char* ReserveAscii(std::size_t maxBytes) { return Reserve(maxBytes); }
  void CommitAscii(std::size_t n) { Commit(n, true); }
  // Drops the lines from n on; nothing when n >= Count().
  void Truncate(std::size_t n);
  // Drops every line and gives the storage back.
  void clear();

  // Line i as it was queued; the empty text for i >= Count() and for a line
  // already handed to a drain.
  std::u16string operator[](std::size_t i) const;
  // Appends line i, as operator[] gives it, to out.
  void AppendLineTo(std::size_t i, std::u16string& out) const;

  // The queue's length in the blocks of 1000 lines it grows by (Count()
  // rounded up); the slots past Count() read as empty lines.
  std::size_t size() const { return (Count() + 999) / 1000 * 1000; }
  bool empty() const { return Count() == 0; }

  // Walks the lines by index; reading one gives its text.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::u16string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::u16string;

    const_iterator() = default;
    const_iterator(const LineQueue* q, std::size_t i) : q_(q), i_(i) {}
    std::u16string operator*() const { return (*q_)[i_]; }
    std::u16string operator[](difference_type k) const { return *(*this + k); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++i_;
      return t;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator t = *this;
      --i_;
      return t;
    }
    const_iterator& operator+=(difference_type k) {
      i_ = static_cast<std::size_t>(static_cast<difference_type>(i_) + k);
      return *this;
    }
    const_iterator& operator-=(difference_type k) { return *this += -k; }
    friend const_iterator operator+(const_iterator a, difference_type k) { return a += k; }
    friend const_iterator operator+(difference_type k, const_iterator a) { return a += k; }
    friend const_iterator operator-(const_iterator a, difference_type k) { return a -= k; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.i_ <=> b.i_;
    }

   private:
    const LineQueue* q_ = nullptr;
    std::size_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  using Take = std::function<bool(std::string_view bytes, bool ascii)>;
  // Hands the stored bytes of lines [Drained(), n) to take in order, in pieces
  // of whole lines each with its CR LF; ascii tells that a piece has no byte
  // of 0x80 or above. Stops and returns false as soon as take does.
  bool ForEachPiece(std::size_t n, const Take& take) const;

  // From now on, whenever the queue would need a new block, the lines it holds
  // go to drain as ForEachPiece gives them and their memory is used again, so
  // that a queue of millions of lines written to a file as it grows never
  // holds them all. A drain that returns false is not called again; the lines
  // then stay queued. An empty drain stops draining.
  void DrainWhenFull(Take drain);
  // How many lines, from the first, went to the drain; they cannot be read
  // back.
  std::size_t Drained() const { return drained_; }
  // Whether lines handed to the drain were dropped afterwards (Truncate below
  // Drained()): what the drain received is then no longer the queue.
  bool DrainedLinesDropped() const { return dropped_; }
  // Whether a line ever held a surrogate without its partner: the stored
  // bytes are then no UTF-8.
  bool HasUnpairedSurrogate() const { return unpaired_; }

 private:
  // Chunks are aligned to large pages (MyFunc::ExpectLargeFill).
  struct ChunkFree {
    void operator()(char* p) const;
  };
  struct Chunk {
    std::unique_ptr<char[], ChunkFree> data;
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::size_t firstLine = 0;
    bool ascii = true;
  };
  // Where a line starts: its chunk and the offset in it.
  struct Place {
    uint32_t chunk = 0;
    uint32_t offset = 0;
  };
  // Room for a line of at most bytes bytes with its CR LF; returns where it goes.
  char* Reserve(std::size_t bytes);
  // Records a line of n bytes written at the place Reserve gave.
  void Commit(std::size_t n, bool ascii);
  std::size_t Length(std::size_t line) const;
  Place PlaceOf(std::size_t line) const;
  // The line's bytes without its CR LF.
  std::string_view Bytes(std::size_t line) const;

  std::vector<Chunk> chunks_;
  // A byte per line: its length, or kLong for a length kept in long_.
  std::vector<std::unique_ptr<uint8_t[]>> lengths_;
  std::vector<std::pair<std::size_t, std::size_t>> long_;  // (line, length), by line
  // Where the first line of every group of kGroup lines starts.
  std::vector<Place> groups_;
  // Hands every line held to drain_ and starts afresh in the first chunk.
  void DrainHeld();

  std::size_t count_ = 0;  // lines held, after the drained ones
  std::size_t drained_ = 0;
  Take drain_;
  bool dropped_ = false;
  bool unpaired_ = false;
};
