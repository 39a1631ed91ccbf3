// A small XML 1.0 well-formedness check for the documents this program
// writes (the preview's SVG): an optional declaration, one root element,
// elements with quoted attributes, character data, the five predefined
// entities and character references. The document must be UTF-8 and every
// character one that XML allows. Comments, CDATA, processing instructions
// after the declaration and a document type are not written, and count as
// faults. Header-only, so that the fuzz targets use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace xmlcheck {

// The characters XML 1.0 allows.
inline bool IsXmlChar(char32_t c) {
  // The gaps leave out most control characters, the surrogates D800 to DFFF, and FFFE and FFFF.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

namespace detail {

// Strict UTF-8: the code points of bytes, or false at the first invalid sequence.
inline bool Decode(std::string_view bytes, std::vector<char32_t>& out, size_t& badAt) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    int need = 0;
    char32_t cp = 0;
    // Bounds for the next continuation byte. Some lead bytes narrow them for the first one only:
    // E0 and F0 to shut out overlong forms, ED to shut out surrogates, F4 to stay within 0x10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 < 0x80) {
      cp = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      // Reached by a stray continuation byte, by C0 and C1, which could only begin overlong forms,
      // and by F5 upwards, which would exceed 0x10FFFF.
      badAt = i;
      return false;
    }
    for (int k = 1; k <= need; ++k) {
      const size_t at = i + static_cast<size_t>(k);
      if (at >= bytes.size()) {
        // The reported offset is that of the lead byte, not of the place where the sequence breaks
        // off.
        badAt = i;
        return false;
      }
      const auto b = static_cast<unsigned char>(bytes[at]);
      if (b < lo || b > hi) {
        badAt = i;
        return false;
      }
      lo = 0x80;
      hi = 0xBF;
      // Each continuation byte adds six low bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<size_t>(need) + 1;
  }
  return true;
}

// Recursive-descent style checker over one cursor, i_. Each parsing step starts at the cursor and
// leaves it just past what it accepted; an empty string means success and any other text is the
// fault, which callers pass straight up. A parser serves for one Document call, since the cursor
// is never reset.
class Parser {
 public:
  explicit Parser(std::vector<char32_t> text) : s_(std::move(text)) {}

  std::string Document() {
    // Tested before any space is skipped, because a declaration may stand only at the very start.
    // After a space, "<?xml" reaches Element and fails as markup that is no element.
    if (Starts(U"<?xml")) {
      const size_t end = Find(U"?>");
      if (end == npos) return Fault("declaration not closed");
      i_ = end + 2;
    }
    SkipSpace();
    // Ensures that Element begins on a tag, not on text or an end tag.
    if (!Starts(U"<") || Starts(U"</")) return Fault("no root element");
    std::string fault = Element();
    if (!fault.empty()) return fault;
    SkipSpace();
    if (i_ != s_.size()) return Fault("content after the root element");
    return {};
  }

 private:
  static constexpr size_t npos = static_cast<size_t>(-1);

  std::string Fault(const std::string& what) const {
    // The position counts code points, not bytes, so it differs from a byte offset after any
    // non-ASCII character.
    return what + " at character " + std::to_string(i_);
  }
  bool Starts(std::u32string_view w) const {
    // The subtraction is unsigned and relies on i_ never passing the end of the text.
    return s_.size() - i_ >= w.size() && std::u32string_view(s_.data() + i_, w.size()) == w;
  }
  size_t Find(std::u32string_view w) const {
    // Adding on the left avoids the wrap-around that s_.size() - w.size() would give for a text
    // shorter than w.
    for (size_t k = i_; k + w.size() <= s_.size(); ++k) {
      if (std::u32string_view(s_.data() + k, w.size()) == w) return k;
    }
    return npos;
  }
  static bool IsSpace(char32_t c) { return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD; }
  void SkipSpace() {
    while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
  }
  static bool NameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
  }
  static bool NameChar(char32_t c) {
    return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  bool Name(std::u32string& name) {
    if (i_ >= s_.size() || !NameStart(s_[i_])) return false;
    const size_t from = i_;
    while (i_ < s_.size() && NameChar(s_[i_])) ++i_;
    name.assign(s_.data() + from, i_ - from);
    return true;
  }

  // "&...;" at i_: one of the five entities or a reference to an allowed character.
  std::string Reference() {
    ++i_;
    const size_t end = Find(U";");
    // A semicolon more than 12 characters away does not count, so a bare & is reported here even
    // if a semicolon turns up much later in the text.
    if (end == npos || end - i_ > 12) return Fault("& that starts no reference");
    const std::u32string_view ref(s_.data() + i_, end - i_);
    // The cursor moves on before the reference is judged, so later faults give the position after
    // the semicolon.
    i_ = end + 1;
    for (std::u32string_view known : {U"amp", U"lt", U"gt", U"quot", U"apos"}) {
      if (ref == known) return {};
    }
    if (ref.size() < 2 || ref[0] != '#') return Fault("unknown entity");
    const bool hex = ref[1] == 'x';
    std::u32string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty()) return Fault("empty character reference");
    std::uint32_t v = 0;
    for (char32_t c : digits) {
      int d = -1;
      if (c >= '0' && c <= '9') d = static_cast<int>(c - '0');
      if (hex && c >= 'a' && c <= 'f') d = static_cast<int>(c - 'a' + 10);
      if (hex && c >= 'A' && c <= 'F') d = static_cast<int>(c - 'A' + 10);
      // A letter in a decimal reference leaves d at -1. Checking v before it grows keeps the
      // product within 32 bits however many digits follow; a last digit that takes v past 0x10FFFF
      // is caught by IsXmlChar below. "#x20AC" runs 2, 0x20, 0x20A, 0x20AC.
      if (d < 0 || v > 0x10FFFF) return Fault("bad character reference");
      v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    if (!IsXmlChar(v)) return Fault("reference to a character XML does not allow");
    return {};
  }

  // Reads from just after the element's name through the end of its tag; empty is set to true for
  // "/>" and to false for ">".
  std::string Attributes(bool& empty) {
    std::set<std::u32string> seen;
    for (;;) {
      // Noted before the space is skipped, since an attribute needs space before it but the tag's
      // end does not: a="1"b="2" is a fault, a="1"> is not.
      const bool spaced = i_ < s_.size() && IsSpace(s_[i_]);
      SkipSpace();
      if (Starts(U"/>")) {
        i_ += 2;
        empty = true;
        return {};
      }
      if (Starts(U">")) {
        ++i_;
        empty = false;
        return {};
      }
      std::u32string name;
      if (!spaced || !Name(name)) return Fault("bad attribute");
      if (!seen.insert(name).second) return Fault("attribute given twice");
      SkipSpace();
      if (!Starts(U"=")) return Fault("attribute without =");
      ++i_;
      SkipSpace();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return Fault("unquoted value");
      const char32_t quote = s_[i_++];
      while (i_ < s_.size() && s_[i_] != quote) {
        // A raw < is barred even inside quotes, whereas > and the other kind of quote are ordinary
        // characters here.
        if (s_[i_] == '<') return Fault("< in an attribute value");
        if (s_[i_] == '&') {
          std::string fault = Reference();
          if (!fault.empty()) return fault;
        } else {
          ++i_;
        }
      }
      if (i_ >= s_.size()) return Fault("attribute value not closed");
      ++i_;
    }
  }

  // An element from its "<" on, with everything inside it.
  std::string Element() {
    // Names of the elements still open, innermost last. Keeping them here instead of recursing
    // means deep nesting does not use up the call stack. For <a><b/></a>, a is pushed, b is not,
    // and </a> empties the list, which ends the loop.
    std::vector<std::u32string> open;
    // The test comes last because nothing is open until the root's start tag has been read.
    do {
      // Must come before the plain "<" test, which would match end tags too.
      if (Starts(U"</")) {
        i_ += 2;
        std::u32string name;
        if (!Name(name)) return Fault("bad end tag");
        SkipSpace();
        if (!Starts(U">")) return Fault("end tag not closed");
        ++i_;
        if (open.empty() || open.back() != name) return Fault("end tag that closes nothing open");
        open.pop_back();
      } else if (Starts(U"<")) {
        ++i_;
        std::u32string name;
        if (!Name(name)) return Fault("markup that is no element");
        bool empty = false;
        std::string fault = Attributes(empty);
        if (!fault.empty()) return fault;
        if (!empty) open.push_back(name);
      } else if (Starts(U"&")) {
        std::string fault = Reference();
        if (!fault.empty()) return fault;
      } else if (Starts(U"]]>")) {
        // XML bars this sequence in character data only; Attributes lets it through in a quoted
        // value.
        return Fault("]]> in character data");
      } else {
        ++i_;
      }
    } while (!open.empty() && i_ < s_.size());
    // The text ran out before the root was closed.
    if (!open.empty()) return Fault("element not closed");
    return {};
  }

  std::vector<char32_t> s_;
  size_t i_ = 0;
};

}  // namespace detail

// Why xml is not a well-formed document as described above; empty when it is.
inline std::string XmlFault(std::string_view xml) {
  std::vector<char32_t> text;
  size_t badAt = 0;
  if (!detail::Decode(xml, text, badAt)) {
    return "invalid UTF-8 at byte " + std::to_string(badAt);
  }
  // Checking the raw characters up front leaves the parser to apply IsXmlChar only to those
  // written as numeric references.
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsXmlChar(text[i]))
      return "character XML does not allow at character " + std::to_string(i);
  }
  return detail::Parser(std::move(text)).Document();
}

}  // namespace xmlcheck
