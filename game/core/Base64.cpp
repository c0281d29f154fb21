/*
 * Converts bytes to padded Base64 text and back, using two tables built at compile time. Encoding
 * sizes the output once, fills it with padding and overwrites all but the final padding. Decoding
 * derives the exact output size from the trailing padding, then handles the last group apart from
 * the others because it alone may be short.
 */
#include "game/core/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace game {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet, '=' among them, map to -1, so the decoder can detect them by
// sign.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();

// Every 12-bit group maps to two output characters: one lookup per pair halves the work of
// the encoder, which runs on every save of a binary record.
constexpr std::array<char, 8192> MakePairTable() {
  std::array<char, 8192> t{};
  for (size_t i = 0; i < 4096; ++i) {
    t[2 * i] = kAlphabet[i >> 6];
    t[2 * i + 1] = kAlphabet[i & 63];
  }
  return t;
}
constexpr auto kPairs = MakePairTable();
}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  Base64Encode(bytes, out);
  return out;
}

// The input must not view into `out`, because the assign overwrites that storage before the input
// is read. Four bytes give (4 + 2) / 3 * 4 = 8 characters.
void Base64Encode(std::string_view bytes, std::string& out) {
  out.assign((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  char* o = out.data();
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
    std::memcpy(o, &kPairs[2 * (n >> 12)], 2);
    std::memcpy(o + 2, &kPairs[2 * (n & 0xFFF)], 2);
    o += 4;
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t{in[i]} << 16;
    if (rest == 2) n |= uint32_t{in[i + 1]} << 8;
    *o++ = kAlphabet[n >> 18 & 63];
    *o++ = kAlphabet[n >> 12 & 63];
    if (rest == 2) *o++ = kAlphabet[n >> 6 & 63];
  }
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out(text.size() / 4 * 3 - pad, '\0');
  char* o = out.data();
  const size_t full = text.empty() ? 0 : text.size() - 4;  // the last group may hold padding
  auto sextet = [&](size_t i) { return kDecode[static_cast<unsigned char>(text[i])]; };
  for (size_t i = 0; i < full; i += 4) {
    const int a = sextet(i), b = sextet(i + 1), c = sextet(i + 2), d = sextet(i + 3);
    // A -1 keeps the sign bit set through the OR, so one test covers four characters. A '=' before
    // the last group fails here.
    if ((a | b | c | d) < 0) return std::nullopt;
    const uint32_t n = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
    *o++ = static_cast<char>(n >> 16);
    *o++ = static_cast<char>(n >> 8 & 0xFF);
    *o++ = static_cast<char>(n & 0xFF);
  }
  if (text.empty()) return out;
  const size_t i = full;
  const int a = sextet(i), b = sextet(i + 1);
  // Padded positions count as zero bits. For "TQ==" pad is 2, a is 19 and b is 16, which yields
  // the single byte 77, 'M'.
  const int c = pad >= 2 ? 0 : sextet(i + 2);
  const int d = pad >= 1 ? 0 : sextet(i + 3);
  if ((a | b | c | d) < 0) return std::nullopt;
  const uint32_t n = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
  *o++ = static_cast<char>(n >> 16);
  if (pad < 2) *o++ = static_cast<char>(n >> 8 & 0xFF);
  if (pad < 1) *o++ = static_cast<char>(n & 0xFF);
  return out;
}

}  // namespace game
