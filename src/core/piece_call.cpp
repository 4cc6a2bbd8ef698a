/*
 * Recognises one exact shape of JSON message, an op followed by args with an id and a text, and
 * reads it in a single pass without building a document tree. One position moves through the
 * message, and each helper checks what stands there and steps past it. Other key orders, added
 * spaces or extra members give no result, and neither does malformed UTF-8 or a bad escape.
 */
#include "piece_call.hpp"

namespace pelverin {

namespace {

// Moves the position only on a match; a message that ends too early compares unequal.
bool expect(std::string_view json, std::size_t& pos, std::string_view literal) {
  if (json.substr(pos, literal.size()) != literal) return false;
  pos += literal.size();
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<unsigned> readHex4(std::string_view json, std::size_t pos) {
  if (pos + 4 > json.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    int d = hexDigit(json[pos + i]);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

// Takes a code point that is already checked. U+20AC, for example, falls in the three-byte case
// and becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The length of the well-formed UTF-8 sequence at pos (no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0.
std::size_t utf8Sequence(std::string_view s, std::size_t pos) {
  // Past the end this yields 0, which lies outside every tail range, so a sequence cut off by the
  // end of the text counts as malformed.
  auto byte = [&](std::size_t i) { return pos + i < s.size() ? static_cast<unsigned char>(s[pos + i]) : 0u; };
  auto tail = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return byte(i) >= lo && byte(i) <= hi; };
  const unsigned b = byte(0);
  if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
  // The narrower second-byte ranges do the strict part: E0 80 80 would be an overlong form, ED A0
  // 80 the surrogate U+D800, and F4 90 80 80 lies above U+10FFFF.
  if (b == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return tail(1) && tail(2) ? 3 : 0;
  if (b == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
  if (b == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
  if (b >= 0xF1 && b <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
  if (b == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
  return 0;
}

}  // namespace

// Expects the position just after the opening quote and leaves it just after the closing one.
// Plain stretches are copied in one go, when an escape or the closing quote ends them.
std::optional<std::string> readJsonString(std::string_view json, std::size_t& pos) {
  std::string out;
  std::size_t run = pos;  // start of the bytes not yet copied
  while (pos < json.size()) {
    const unsigned char c = static_cast<unsigned char>(json[pos]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++pos;
      continue;
    }
    if (c >= 0x80) {
      std::size_t n = utf8Sequence(json, pos);
      if (n == 0) return std::nullopt;
      pos += n;
      continue;
    }
    out.append(json.data() + run, pos - run);
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\' || pos + 1 >= json.size()) return std::nullopt;  // a raw control character, or a cut escape
    const char e = json[pos + 1];
    pos += 2;
    switch (e) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        auto unit = readHex4(json, pos);
        if (!unit) return std::nullopt;
        pos += 4;
        unsigned cp = *unit;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;  // a low surrogate alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (!expect(json, pos, "\\u")) return std::nullopt;
          auto low = readHex4(json, pos);
          if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
          pos += 4;
          // Each half of the pair gives ten bits: D83D and DE00 make 10000 + F400 + 200 = 1F600,
          // all in hex.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
        }
        appendUtf8(out, cp);
        break;
      }
      default:
        return std::nullopt;
    }
    // The escape has been written out in decoded form, so the next stretch to copy begins after
    // it.
    run = pos;
  }
  return std::nullopt;  // never closed
}

std::optional<PieceCall> readPieceCall(std::string_view message) {
  PieceCall call;
  std::size_t pos = 0;
  if (!expect(message, pos, "{\"op\":\"")) return std::nullopt;
  auto op = readJsonString(message, pos);
  if (!op || !expect(message, pos, ",\"args\":{\"id\":")) return std::nullopt;
  // A plain unsigned integer as the general parser reads one: no sign, no leading zero, no fraction.
  const std::size_t digits = pos;
  // Sixteen digits at most stay far below the limit of 64 bits, so the sum cannot overflow. A
  // seventeenth digit is left unread and fails the match that follows.
  while (pos < message.size() && message[pos] >= '0' && message[pos] <= '9' && pos - digits < 16) {
    call.id = call.id * 10 + static_cast<std::uint64_t>(message[pos] - '0');
    ++pos;
  }
  // Refuses an empty number and one such as 07, while a single 0 passes.
  if (pos == digits || (message[digits] == '0' && pos - digits > 1)) return std::nullopt;
  if (!expect(message, pos, ",\"text\":\"")) return std::nullopt;
  auto text = readJsonString(message, pos);
  // The closing braces must be the last bytes, so even a trailing line break is refused.
  if (!text || !expect(message, pos, "}}") || pos != message.size()) return std::nullopt;
  call.op = std::move(*op);
  call.text = std::move(*text);
  return call;
}

}  // namespace pelverin
