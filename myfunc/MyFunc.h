// Text, number and plane-geometry helpers shared by the whole program.
// Texts are UTF-16; positions and lengths count UTF-16 code units, 0-based.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace MyFunc {

// Two positions are the same when each coordinate differs by at most this
// (coordinate by coordinate, so the relation is not transitive).
inline constexpr double kTol = 1e-10;

// ---- Text and number helpers -------------------------------------------

// "1" for true, "0" for false.
std::u16string BoolTo01(bool flag);

// Strict integer reading: leading spaces, optional sign, decimal digits or a
// hexadecimal number ("$", "x", "X", "0x", "0X"); anything else gives 0.
int32_t StrToIntZ(std::u16string_view s);

// Decimal digits with "-" for negatives; the whole 32-bit range.
std::u16string IntToText(int32_t v);

// Strict real reading with "." as the decimal point; anything else gives 0.
double StrToFloatZ(std::u16string_view s);

// Shortest general form with at most 15 significant digits ("5E-5", "0.0001",
// "1E15", "-0.25"); zero of either sign gives "0".
std::u16string FloatToText(double v);
// Room WriteFloatText needs at out: the longest text and what it may write
// past a shorter one.
inline constexpr std::size_t kFloatTextMax = 32;
// Writes FloatToText(v) as bytes at out; returns their number.
std::size_t WriteFloatText(double v, char* out);

class NonFiniteWatch;
namespace detail {
// Called by the number-to-text helpers for each non-finite value they write.
void CountNonFinite();
// The 18 significant digits the number-to-text helpers round from, as
// std::to_chars writes |v| in scientific form with 17 decimals; v finite, not 0.
// No product code calls it: it stays so that the tests can hold the integer
// arithmetic that makes these digits to std::to_chars digit for digit, all 18
// of them, where FloatToText shows only 15.
std::string DecimalImageText(double v);
}  // namespace detail

// Counts, while it lives, the numbers that FloatToText, FormatFixed and
// FormatGrouped turn on this thread into a text that cannot be read back as
// the value: infinities and NaNs ("INF", "NAN"), a value so near the largest
// double that its 15 digits read back as infinity, and a fixed-point text
// whose integer part has more than 15 digits, more than a double holds. A
// caller can then refuse output that would carry one. Watches nest: every
// live watch of the thread counts.
class NonFiniteWatch {
 public:
  NonFiniteWatch();
  ~NonFiniteWatch();
  NonFiniteWatch(const NonFiniteWatch&) = delete;
  NonFiniteWatch& operator=(const NonFiniteWatch&) = delete;
  int Count() const { return count_; }

 private:
  friend void detail::CountNonFinite();
  NonFiniteWatch* outer_;
  int count_ = 0;
};

// Fixed-point with exactly n decimals, rounded half away from zero.
std::u16string FormatFixed(double x, int n);
// The same with "," between groups of three integer digits.
std::u16string FormatGrouped(double x, int n);

// Rounds |x| to n decimals (0 <= n <= 14, else to a whole number): mode 0
// truncates, 1 adds 0.9 before truncating, any other adds 0.5. Sign of x kept.
double RoundTo(double x, int n, int mode);

// Drawing width of a text for character width w and spacing d: half-width
// characters count w/2 + d/2, others (a surrogate pair as one) w + d.
double TextWidthUnits(std::u16string_view s, double w, double d);

int TextLen(std::u16string_view s);
// The code unit at i as a one-character text; i must be in range.
std::u16string CharAt(std::u16string_view s, int i);
// First index of sub in s; -1 when absent or sub is empty.
int IndexOf(std::u16string_view sub, std::u16string_view s);
// Text from i to the end; i < 0 counts as 0.
std::u16string SubFrom(std::u16string_view s, int i);
// At most n characters from i; i < 0 counts as 0.
std::u16string SubStr(std::u16string_view s, int i, int n);

// s without U+0020, U+3000 and control characters (below U+0020).
std::u16string StripSpaces(std::u16string_view s);
// True when s is empty after StripSpaces.
bool IsBlank(std::u16string_view s);

// U+0020..U+007E or U+FF61..U+FF9F.
bool IsHalfWidth(char16_t c);
bool IsHalfWidth(std::u16string_view c);  // false for an empty text
// 1 high surrogate, 2 low surrogate, 0 otherwise.
int SurrogateKind(char16_t c);
int SurrogateKind(std::u16string_view c);

// UTF-16 surrogate pairs: a code point above U+FFFF is a high surrogate
// followed by a low one; either alone is no character.
inline constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// Whether s holds a whole pair at i and i + 1.
inline constexpr bool PairAt(std::u16string_view s, std::size_t i) {
  return i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1]);
}
inline constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
         (static_cast<char32_t>(low) - 0xDC00);
}
// The two halves of a code point from U+10000 to U+10FFFF.
inline constexpr char16_t HighSurrogateOf(char32_t cp) {
  return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
}
inline constexpr char16_t LowSurrogateOf(char32_t cp) {
  return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
}

// How many characters of a text from outside (an argument, a script's value)
// a message repeats; CutText cuts there.
inline constexpr std::size_t kEchoChars = 80;
// The first maxChars characters of s (a surrogate pair is one), followed by
// "…" when more follow.
std::u16string CutText(std::u16string_view s, std::size_t maxChars = kEchoChars);

// Half-width ASCII and katakana to their full-width forms.
std::u16string ToFullWidth(std::u16string_view s);
// "1.500" -> "1.5", "1.000" -> "1", "1.50E-7" -> "1.5E-7"; no "." -> unchanged.
std::u16string StripTrailingZeros(std::u16string_view s);

// r + g*256 + b*65536 in wrapping 32-bit arithmetic, not clamped.
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// Splits at CR LF, lone CR and lone LF; a final line break adds no empty line.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// ---- Text encodings (pure, portable) -------------------------------------

// Invalid sequences decode to U+FFFD; never throws.
std::u16string Utf8ToUtf16(std::string_view bytes);
// Whether bytes are UTF-8 without any invalid sequence (no overlong form,
// no surrogate, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Length of the valid UTF-8 sequence that starts at bytes[i] (i < size), or 0.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i);
// Unpaired surrogates encode as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Any UTF-16 text as bytes and back without loss, for texts kept in memory:
// generalized UTF-8 ("WTF-8", Simon Sapin), which is UTF-8 except that a
// surrogate without its partner becomes the three bytes of its code unit.
// Writes at most 3 bytes per code unit at out and returns how many; sets
// *unpaired when such a surrogate was met (it is left alone otherwise).
std::size_t EncodeWtf8(std::u16string_view text, char* out, bool* unpaired = nullptr);
// Appends the code units of bytes that EncodeWtf8 made.
void AppendWtf8Decoded(std::string_view bytes, std::u16string& out);

// ---- System queries (platform layer) -----------------------------------

// False for an empty name; true when a regular file (links followed) exists.
bool FileExistsS(const std::u16string& name);
// What name itself is, links not followed: nothing, a regular file, or
// anything else (a folder, a link, a device, a pipe).
enum class PathKind { None, File, Other };
PathKind KindOfPath(const std::u16string& name);
// False for an empty name or when the file could not be deleted.
bool DeleteFileS(const std::u16string& name);
// Whether the Escape key is held down now. Tests and front ends can replace
// the probe; passing nullptr restores the platform's own.
bool EscapePressed();
using EscapeProbe = bool (*)();
EscapeProbe SetEscapeProbe(EscapeProbe probe);

// A hint that the block [data, data + bytes) is about to be filled: where the
// system can, it backs the block with large pages, so that a big selection
// does not pay one page fault per 4 KiB. Changes no byte; nothing where the
// system has no such pages or the block is too small to hold one.
void ExpectLargeFill(void* data, std::size_t bytes);
// A block about to be written whole, [data, data + bytes): its pages are
// mapped now, in one call, rather than one fault at a time as the writing
// reaches them (on a virtual machine each fault costs microseconds). Changes
// no byte; nothing where the system cannot.
void MapForFill(void* data, std::size_t bytes);
// The size of the large pages, and so the alignment, that ExpectLargeFill
// makes most of.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Full path of the running program file.
std::u16string ProgramFilePath();
// A path handed over as the system's bytes (a POSIX file name, which need not
// be UTF-8) as the path text that names the same file. On Windows the bytes
// are taken as UTF-8.
std::u16string PathFromSystemBytes(std::string_view bytes);
// Folder of a path including its trailing separator ("" when it has none).
std::u16string FolderOf(const std::u16string& path);
// The path with its extension (from the last "." of the file name on)
// replaced by ext, which brings its own dot (".dat"); appended when none.
std::u16string ChangeExtension(const std::u16string& path, std::u16string_view ext);

// ---- Whole-file text I/O (platform layer) ------------------------------

// Utf8: no mark, read as UTF-8 (only ReadTextFileUtf8First gives it).
enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE, Utf8 };

struct LoadedText {
  std::u16string text;
  TextEncoding encoding = TextEncoding::Ansi;
};

// Reads a whole file; the byte-order mark (not part of the text) picks UTF-8
// or UTF-16 LE/BE, else the ANSI code page (Shift_JIS on Linux, CP_ACP on
// Windows). False when the file cannot be opened or read; reason, when
// given, then receives the system's explanation.
bool ReadTextFile(const std::u16string& path, LoadedText& out, std::u16string* reason = nullptr);
// The same for a file a user may have edited by hand: one without a mark
// whose bytes are valid UTF-8, as today's editors save by default, is read
// as UTF-8; only one that is not is read in the ANSI code page.
bool ReadTextFileUtf8First(const std::u16string& path, LoadedText& out,
                           std::u16string* reason = nullptr);

// Reads a file as ReadTextFile does, but hands its text to take in pieces,
// so that a big file never sits in memory whole. A piece holds whole lines:
// it ends just after a CR, an LF or a CR LF, except the last, which ends with
// the file; it comes from about chunkBytes bytes of the file, or more for a
// longer line. share is the part of the file's bytes it came from (0 when
// the size is unknown). encoding is set before the first piece. False when
// the file cannot be opened or read; on a read error some pieces may have
// been handed over already. reason, when given, then receives the system's
// explanation.
inline constexpr std::size_t kTextChunkBytes = std::size_t{1} << 18;
bool ReadTextFilePieces(const std::u16string& path, TextEncoding& encoding,
                        const std::function<void(std::u16string_view piece, double share)>& take,
                        std::size_t chunkBytes = kTextChunkBytes, std::u16string* reason = nullptr);

// Encodes to the ANSI code page; characters it cannot represent become "?".
std::string EncodeAnsi(std::u16string_view text);
std::u16string DecodeAnsi(std::string_view bytes);

// The step at which a save through a temporary file failed.
enum class SaveStep {
  CreateTemporary,  // the folder took no new file: nothing was written anywhere
  Write,            // writing the bytes (or making them) into the temporary
  Replace,          // putting the temporary in the target's place
};

// Writes bytes to path through a temporary file in the same folder that is
// renamed over path, so a crash or a full disk never leaves a half-written
// file. On any failure the temporary file is removed, an existing path is
// left exactly as it was and, when given, reason receives the system's
// explanation and step the step that failed. Stale temporaries of earlier
// saves to path whose process has gone are removed first.
bool SaveFileReplacing(const std::u16string& path, std::string_view bytes,
                       std::u16string* reason = nullptr, SaveStep* step = nullptr);
// The same with the bytes handed over in pieces: produce passes each piece to
// put in order (put returns false once writing has failed) and returns false
// to give the save up; the target then stays as on a failed write.
using SavePut = std::function<bool(std::string_view)>;
using SaveProducer = std::function<bool(const SavePut& put)>;
bool SaveFileReplacingPieces(const std::u16string& path, const SaveProducer& produce,
                             std::u16string* reason = nullptr, SaveStep* step = nullptr);
// The same save taken step by step, for bytes made over a long time: the
// temporary file is created at once, Put appends to it (false once writing
// has failed), Finish replaces path with it. Fail gives the save up; an object
// that ends unfinished leaves path as it was and removes its temporary.
class ReplacingSave {
 public:
  explicit ReplacingSave(const std::u16string& path);
  ~ReplacingSave();
  ReplacingSave(const ReplacingSave&) = delete;
  ReplacingSave& operator=(const ReplacingSave&) = delete;

  bool Ok() const { return ok_; }
  bool Put(std::string_view piece);
  void Fail();
  // True when path now holds exactly what was put; otherwise reason (when
  // given) receives the system's explanation of the first failed step, and
  // step (when given) that step.
  bool Finish(std::u16string* reason = nullptr, SaveStep* step = nullptr);

 private:
  void Step(bool done, SaveStep at);

  std::u16string path_;
  std::u16string tempName_;
  std::intptr_t file_ = -1;  // the temporary, a platform::FileHandle
  std::size_t written_ = 0;
  bool ok_ = true;
  bool finished_ = false;
  std::u16string reason_;
  SaveStep failedStep_ = SaveStep::Write;
};

// Copies the file from into a new file to, which must not exist yet: an
// existing to is never touched (Exists). Copied: to holds every byte of
// from, on the disk. Failed: nothing of to is left, and reason, when given,
// receives the system's explanation.
enum class CopyResult { Copied, Exists, Failed };
CopyResult CopyToNewFile(const std::u16string& from, const std::u16string& to,
                         std::u16string* reason = nullptr);

// The system's words for memory running out, for a save or a reading that
// could not get what it needed.
std::u16string OutOfMemoryText();

// Test seam: after this many bytes SaveFileReplacing's writes fail, as on a
// full disk. SIZE_MAX (the default) means no limit. Returns the old limit.
std::size_t SetSaveByteLimit(std::size_t bytes);

// Joins lines with CR LF after each one and encodes them as UTF-8 with BOM
// (utf8Bom) or ANSI, then saves with SaveFileReplacing.
bool SaveTextLines(const std::u16string& path, const std::vector<std::u16string>& lines,
                   bool utf8Bom, std::u16string* reason = nullptr, SaveStep* step = nullptr);

// ---- A lock between processes (platform layer) ---------------------------

// A lock file that one process at a time holds. The system drops the lock
// with a process that ends, however it ends, so a killed holder never blocks
// the next. The file is made when missing and removed on release.
class FileLock {
 public:
  enum class Result { Locked, Busy, Failed };
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on path, trying again for up to waitMilliseconds while
  // another process holds it. Busy: it is held still. Failed: no lock can be
  // had there (the file cannot be made or locked); reason, when given,
  // receives the system's explanation.
  Result Take(const std::u16string& path, int waitMilliseconds, std::u16string* reason = nullptr);
  void Release();

 private:
  std::u16string path_;
  std::intptr_t file_ = -1;  // a platform::FileHandle
};

// ---- Plane geometry -------------------------------------------------------

// Sine and cosine (radians) with the same result on every build: nearly
// always the correctly rounded value, where C libraries differ in the last bits.
// That holds below kExactTrigLimit; beyond it they are the C library's.
double Sin(double x);
double Cos(double x);
inline constexpr double kExactTrigLimit = 0x1p28;

void SwapReal(double& a, double& b);
void RotateRad(double& ox, double& oy, double x, double y, double cx, double cy, double a);
void RotateDeg(double& ox, double& oy, double x, double y, double cx, double cy, double a);
// A turn by one angle whose sine and cosine are worked out once: Apply gives
// exactly what RotateDeg / RotateRad give for that angle.
struct Turn {
  double c = 1;
  double s = 0;
  void Apply(double& ox, double& oy, double x, double y, double cx, double cy) const {
    const double dx = x - cx;
    const double dy = y - cy;
    ox = cx + dx * c - dy * s;
    oy = cy + dx * s + dy * c;
  }
};
Turn TurnRad(double a);
// Turns by degrees: by OneTurnDeg(a), so every finite angle turns the same on every build.
Turn TurnDeg(double a);
// The angle TurnDeg turns by: a itself while its radians stay below
// kExactTrigLimit (1.5e10 degrees), else fmod(a, 360), which is exact.
// Infinities and NaN give NaN.
double OneTurnDeg(double a);
double AngleRad(double dx, double dy);
double AngleDeg(double dx, double dy);
double NormDeg(double a);
double Distance(double x1, double y1, double x2, double y2);
void EllipsePointRad(double& ox, double& oy, double cx, double cy, double r, double ratio,
                     double rot, double t);
void EllipsePointDeg(double& ox, double& oy, double cx, double cy, double r, double ratio,
                     double rot, double t);
bool SameReal(double a, double b);
// Whether a and b are the same double bit for bit: -0 is not 0, and a NaN
// matches only a NaN of the same pattern.
constexpr bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace MyFunc
