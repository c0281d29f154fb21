#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Standard Base64 (RFC 4648 alphabet, with padding).
std::string Base64Encode(std::string_view bytes);
/// The same into `out`, reusing its storage.
void Base64Encode(std::string_view bytes, std::string& out);
/// The bytes, or none when `text` is not padded standard Base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace game
