#include "LineQueue.h"

#include <algorithm>
#include <limits>
#include <new>

#include "MyFunc.h"

namespace {

// Lines go into chunks of this size; a longer line gets a chunk of its own.
// Memory a chunk has not used yet is never touched.
constexpr std::size_t kChunkBytes = std::size_t{4} << 20;
// Line lengths are kept a byte each, in blocks of this many lines.
constexpr std::size_t kLengthBlock = std::size_t{1} << 16;
constexpr uint8_t kLong = 255;
// Every this many lines the start of a line is kept; a line is found from the
// start of its group and the lengths of the lines before it in the group.
constexpr std::size_t kGroup = 64;

}  // namespace

void LineQueue::ChunkFree::operator()(char* p) const {
  ::operator delete[](p, std::align_val_t{MyFunc::kLargePageBytes});
}

LineQueue::LineQueue(LineQueue&& other) noexcept { *this = std::move(other); }

LineQueue& LineQueue::operator=(LineQueue&& other) noexcept {
  if (this != &other) {
    chunks_ = std::move(other.chunks_);
    lengths_ = std::move(other.lengths_);
    long_ = std::move(other.long_);
    groups_ = std::move(other.groups_);
    count_ = std::exchange(other.count_, 0);
    drained_ = std::exchange(other.drained_, 0);
    drain_ = std::exchange(other.drain_, nullptr);
    dropped_ = std::exchange(other.dropped_, false);
    unpaired_ = std::exchange(other.unpaired_, false);
    other.clear();
  }
  return *this;
}

char* LineQueue::Reserve(std::size_t bytes) {
  const std::size_t need = bytes + 2;
  // A line's offset in its chunk must fit the 32 bits kept for it.
  const auto full = [&] {
    return chunks_.empty() || chunks_.back().capacity - chunks_.back().size < need ||
           chunks_.back().size > std::numeric_limits<uint32_t>::max();
  };
  if (full() && drain_ && count_ > 0) DrainHeld();
  if (full()) {
    Chunk c;
    c.capacity = std::max(kChunkBytes, need);
    // Left uninitialised until written. Chunks fill from front to back, so
    // once a queue is past its first one, large pages pay.
    c.data.reset(static_cast<char*>(
        ::operator new[](c.capacity, std::align_val_t{MyFunc::kLargePageBytes})));
    if (!chunks_.empty()) MyFunc::ExpectLargeFill(c.data.get(), c.capacity);
    c.firstLine = count_;
    chunks_.push_back(std::move(c));
  }
  if (count_ / kLengthBlock >= lengths_.size()) {
    lengths_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kLengthBlock));
  }
  return chunks_.back().data.get() + chunks_.back().size;
}

void LineQueue::Commit(std::size_t n, bool ascii) {
  Chunk& c = chunks_.back();
  char* at = c.data.get() + c.size;
  at[n] = '\r';
  at[n + 1] = '\n';
  if (count_ % kGroup == 0) {
    groups_.push_back({static_cast<uint32_t>(chunks_.size() - 1), static_cast<uint32_t>(c.size)});
  }
  uint8_t& length = lengths_[count_ / kLengthBlock][count_ % kLengthBlock];
  length = n < kLong ? static_cast<uint8_t>(n) : kLong;
  if (n >= kLong) long_.emplace_back(count_, n);
  c.size += n + 2;
  c.ascii = c.ascii && ascii;
  ++count_;
}

void LineQueue::Append(std::u16string_view line) {
  char* at = Reserve(3 * line.size());
  std::size_t i = 0;
  while (i < line.size() && line[i] < 0x80) {
    at[i] = static_cast<char>(line[i]);
    ++i;
  }
  if (i == line.size()) {
    Commit(i, true);
    return;
  }
  Commit(i + MyFunc::EncodeWtf8(line.substr(i), at + i, &unpaired_), false);
}

void LineQueue::AppendAscii(std::string_view line) {
  char* at = Reserve(line.size());
  std::copy(line.begin(), line.end(), at);
  Commit(line.size(), true);
}

std::size_t LineQueue::Length(std::size_t line) const {
  const uint8_t n = lengths_[line / kLengthBlock][line % kLengthBlock];
  if (n != kLong) return n;
  const auto it =
      std::lower_bound(long_.begin(), long_.end(), std::make_pair(line, std::size_t{0}));
  return it->second;
}

// The group's start, then line after line: a line that opened a new chunk
// starts at its beginning.
LineQueue::Place LineQueue::PlaceOf(std::size_t line) const {
  const std::size_t first = line / kGroup * kGroup;
  Place p = groups_[line / kGroup];
  std::size_t offset = p.offset;
  for (std::size_t j = first; j < line; ++j) {
    offset += Length(j) + 2;
    if (p.chunk + 1 < chunks_.size() && chunks_[p.chunk + 1].firstLine == j + 1) {
      ++p.chunk;
      offset = 0;
    }
  }
  p.offset = static_cast<uint32_t>(offset);
  return p;
}

std::string_view LineQueue::Bytes(std::size_t line) const {
  const Place p = PlaceOf(line);
  return std::string_view(chunks_[p.chunk].data.get() + p.offset, Length(line));
}

void LineQueue::DrainWhenFull(Take drain) { drain_ = std::move(drain); }

void LineQueue::DrainHeld() {
  if (!ForEachPiece(Count(), drain_)) {
    drain_ = nullptr;
    return;
  }
  // The first chunk and length block, already in memory, take the lines that
  // follow.
  chunks_.resize(1);
  chunks_[0].size = 0;
  chunks_[0].firstLine = 0;
  chunks_[0].ascii = true;
  lengths_.resize(1);
  long_.clear();
  groups_.clear();
  drained_ += count_;
  count_ = 0;
}

void LineQueue::Truncate(std::size_t n) {
  if (n < drained_) {
    dropped_ = true;
    Truncate(drained_);
    drained_ = n;
    return;
  }
  n -= drained_;
  if (n >= count_) return;
  const Place p = PlaceOf(n);
  chunks_[p.chunk].size = p.offset;
  chunks_.resize(p.offset == 0 ? p.chunk : p.chunk + 1);
  lengths_.resize((n + kLengthBlock - 1) / kLengthBlock);
  long_.erase(std::lower_bound(long_.begin(), long_.end(), std::make_pair(n, std::size_t{0})),
              long_.end());
  groups_.resize((n + kGroup - 1) / kGroup);
  count_ = n;
}

void LineQueue::clear() {
  std::vector<Chunk>().swap(chunks_);
  std::vector<std::unique_ptr<uint8_t[]>>().swap(lengths_);
  std::vector<std::pair<std::size_t, std::size_t>>().swap(long_);
  std::vector<Place>().swap(groups_);
  count_ = 0;
  drained_ = 0;
  drain_ = nullptr;
  dropped_ = false;
  unpaired_ = false;
}

std::u16string LineQueue::operator[](std::size_t i) const {
  std::u16string line;
  AppendLineTo(i, line);
  return line;
}

void LineQueue::AppendLineTo(std::size_t i, std::u16string& out) const {
  if (i < drained_ || i - drained_ >= count_) return;
  MyFunc::AppendWtf8Decoded(Bytes(i - drained_), out);
}

bool LineQueue::ForEachPiece(std::size_t n, const Take& take) const {
  n = n > drained_ ? std::min(n - drained_, count_) : 0;
  const Place stop = n < count_ ? PlaceOf(n) : Place{};
  for (std::size_t k = 0; k < chunks_.size() && chunks_[k].firstLine < n; ++k) {
    const Chunk& c = chunks_[k];
    const std::size_t end = n < count_ && stop.chunk == k ? stop.offset : c.size;
    if (!take(std::string_view(c.data.get(), end), c.ascii)) return false;
  }
  return true;
}
