// The device's wsprintf-style formatter. It never writes past the capacity
// it is given and always terminates; output that does not fit is cut.
#include <cstdint>

#include "platform/api/kernel.h"

namespace kernel {
namespace {

// Counts what is written and refuses the rest. One place is held back for the terminator, so a
// capacity of 4 takes three characters. The capacity must be at least 1, or limit_ would wrap
// round; Format checks that first.
class BoundedSink {
 public:
  BoundedSink(LPWSTR out, std::size_t capacity) : out_(out), limit_(capacity - 1) {}
  bool Put(WCHAR c) {
    if (length_ >= limit_) {
      // Set only when a character is refused, so text that fits exactly does not count as cut.
      truncated_ = true;
      return false;
    }
    out_[length_++] = c;
    return true;
  }
  void Finish() { out_[length_] = 0; }
  bool Full() const { return length_ >= limit_; }
  bool Truncated() const { return truncated_; }
  std::size_t Length() const { return length_; }

 private:
  LPWSTR out_;
  std::size_t limit_;
  std::size_t length_ = 0;
  bool truncated_ = false;
};

struct FieldFormat {
  bool leftAlign = false;
  bool zeroPad = false;
  bool alternate = false;
  int width = 0;
  int precision = -1;   // -1: none
};

// Widths beyond any buffer only burn time; the output is cut anyway.
constexpr int kMaxFieldWidth = 1 << 16;

// Stops at the first refused character, so a huge width costs no more than the room left in the
// buffer.
void Pad(BoundedSink& sink, WCHAR c, int count) {
  for (int i = 0; i < count; ++i) {
    if (!sink.Put(c)) return;
  }
}

// Writes body (with an optional sign/prefix kept in front of zero padding).
void EmitField(BoundedSink& sink, const FieldFormat& field, std::u16string_view prefix, std::u16string_view body) {
  int length = static_cast<int>(prefix.size() + body.size());
  int padding = field.width > length ? field.width - length : 0;
  // At most one of the three paddings runs. Spaces go before the prefix but zeros after it: "%05d"
  // of -42 has length 3 and padding 2, and gives "-0042".
  if (!field.leftAlign && !field.zeroPad) Pad(sink, u' ', padding);
  for (WCHAR c : prefix) sink.Put(c);
  if (!field.leftAlign && field.zeroPad) Pad(sink, u'0', padding);
  for (WCHAR c : body) {
    if (!sink.Put(c)) break;
  }
  if (field.leftAlign) Pad(sink, u' ', padding);
}

// Collects the digits lowest first and then copies them backwards. 32 places are enough, as a
// 64-bit value has at most 20 decimal digits.
void EmitInteger(BoundedSink& sink, FieldFormat field, std::uint64_t magnitude, bool negative, unsigned base, bool upper) {
  WCHAR digits[32];
  int count = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  while (magnitude != 0) {
    digits[count++] = static_cast<WCHAR>(set[magnitude % base]);
    magnitude /= base;
  }
  std::u16string body;
  // Zero leaves the loop with no digits, so the minimum of 1 is what prints "0"; with precision 0
  // it prints nothing. "%.4d" of 42 has two digits and gets two zeros in front: "0042".
  int minimum = field.precision >= 0 ? field.precision : 1;
  if (minimum > kMaxFieldWidth) minimum = kMaxFieldWidth;
  for (int i = count; i < minimum; ++i) body.push_back(u'0');
  for (int i = count - 1; i >= 0; --i) body.push_back(digits[i]);
  std::u16string prefix;
  if (negative) prefix = u"-";
  // Zero has count 0 and so gets no prefix.
  if (field.alternate && base == 16 && count > 0) prefix += upper ? u"0X" : u"0x";
  if (field.precision >= 0) field.zeroPad = false;   // as in C: precision wins
  EmitField(sink, field, prefix, body);
}

// Reads a decimal number of the format, clamped.
int ReadNumber(LPCWSTR& p) {
  int value = 0;
  while (*p >= u'0' && *p <= u'9') {
    // Once the value reaches the limit, further digits are skipped but not added. The value thus
    // stays below 655360 and cannot overflow, however long the number is. No digits at all read as
    // 0, so "%.d" means precision 0.
    if (value < kMaxFieldWidth) value = value * 10 + (*p - u'0');
    ++p;
  }
  return value > kMaxFieldWidth ? kMaxFieldWidth : value;
}

// Walks the format once, passing plain characters through and turning each conversion into a
// field. The arguments come by pointer, so each va_arg moves the caller's list on. "%%" and
// unknown conversions take no argument.
void FormatInto(BoundedSink& sink, LPCWSTR format, va_list* args) {
  if (format == nullptr) return;
  for (LPCWSTR p = format; *p != 0; ++p) {
    if (*p != u'%') {
      if (!sink.Put(*p)) return;
      continue;
    }
    // Remembers the '%' in case the format ends before a conversion letter.
    LPCWSTR start = p++;
    FieldFormat field;
    for (;; ++p) {
      if (*p == u'-') field.leftAlign = true;
      else if (*p == u'0') field.zeroPad = true;
      else if (*p == u'#') field.alternate = true;
      else break;
    }
    // Zeros after the number would change its value, so left alignment wins.
    if (field.leftAlign) field.zeroPad = false;
    field.width = ReadNumber(p);
    if (*p == u'.') {
      ++p;
      field.precision = ReadNumber(p);
    }
    enum class Size { Int, Long64, Narrow } size = Size::Int;
    // The double l has to be tested first, or the single l would match and leave the second to be
    // taken as the conversion letter.
    if (*p == u'l' && p[1] == u'l') {
      size = Size::Long64;
      p += 2;
    } else if (*p == u'l' || *p == u'w') {
      ++p;   // long and wide are the defaults on the device
    } else if (*p == u'h') {
      // Only %c and %s look at Narrow; the integer cases read an int either way.
      size = Size::Narrow;
      ++p;
    }
    switch (*p) {
      case u'd':
      case u'i': {
        std::int64_t v = size == Size::Long64 ? va_arg(*args, long long) : va_arg(*args, int);
        // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude
        // does not fit in a signed one.
        std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        EmitInteger(sink, field, magnitude, v < 0, 10, false);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        std::uint64_t v = size == Size::Long64 ? va_arg(*args, unsigned long long) : va_arg(*args, unsigned int);
        EmitInteger(sink, field, v, false, *p == u'u' ? 10 : 16, *p == u'X');
        break;
      }
      case u'c': {
        int v = va_arg(*args, int);
        WCHAR c = size == Size::Narrow ? static_cast<WCHAR>(static_cast<unsigned char>(v)) : static_cast<WCHAR>(v);
        EmitField(sink, field, u"", std::u16string_view(&c, 1));
        break;
      }
      case u's': {
        std::u16string text;
        if (size == Size::Narrow) {
          const char* s = va_arg(*args, const char*);
          if (s == nullptr) s = "(null)";
          for (; *s != 0 && (field.precision < 0 || static_cast<int>(text.size()) < field.precision); ++s) {
            text.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*s)));   // Latin-1
          }
        } else {
          LPCWSTR s = va_arg(*args, LPCWSTR);
          if (s == nullptr) s = u"(null)";
          for (; *s != 0 && (field.precision < 0 || static_cast<int>(text.size()) < field.precision); ++s) {
            text.push_back(*s);
          }
        }
        // Text is padded with spaces even when the format asks for zeros.
        field.zeroPad = false;
        EmitField(sink, field, u"", text);
        break;
      }
      case u'%':
        if (!sink.Put(u'%')) return;
        break;
      case 0:
        // A lone '%' at the end: print what was there.
        for (LPCWSTR q = start; *q != 0; ++q) sink.Put(*q);
        // p stands on the terminator, and another turn of the loop would step past it.
        return;
      default:
        // An unknown conversion prints its letter, as the platform does.
        if (!sink.Put(*p)) return;
        break;
    }
    // A field may have been cut without telling this loop, so the sink is asked here. The
    // arguments that remain are not read.
    if (sink.Full() && sink.Truncated()) return;
  }
}

// Returns the number of characters written, without the terminator. With no buffer or no capacity
// nothing is written, and that counts as truncated. The flag pointer may be null.
int Format(LPWSTR out, std::size_t capacity, LPCWSTR format, va_list args, bool* truncated) {
  if (out == nullptr || capacity == 0) {
    if (truncated != nullptr) *truncated = true;
    return 0;
  }
  BoundedSink sink(out, capacity);
  // On some platforms va_list is an array type, and a parameter of it is really a pointer whose
  // address has the wrong type. A local copy has an address that fits everywhere.
  va_list copy;
  va_copy(copy, args);
  FormatInto(sink, format, &copy);
  va_end(copy);
  sink.Finish();
  if (truncated != nullptr) *truncated = sink.Truncated();
  return static_cast<int>(sink.Length());
}

}  // namespace
}  // namespace kernel

// Cut output is not reported: the result is just the length that fitted.
int FormatBounded(LPWSTR out, size_t capacity, LPCWSTR format, va_list args) {
  return kernel::Format(out, capacity, format, args, nullptr);
}

// No size is passed in, so the buffer must have room for WSPRINTF_LIMIT characters and a
// terminator, or for the longest text the format can give.
int wvsprintf(LPWSTR out, LPCWSTR format, va_list args) {
  return kernel::Format(out, WSPRINTF_LIMIT + 1, format, args, nullptr);
}

int wsprintf(LPWSTR out, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = kernel::Format(out, WSPRINTF_LIMIT + 1, format, args, nullptr);
  va_end(args);
  return n;
}

// Answers -1 when the output was cut, and the buffer then holds the terminated beginning. A null
// buffer or a cch of 0 also gives -1.
int StringCchPrintf(LPWSTR out, size_t cch, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  bool truncated = false;
  int n = kernel::Format(out, cch, format, args, &truncated);
  va_end(args);
  return truncated ? -1 : n;
}
