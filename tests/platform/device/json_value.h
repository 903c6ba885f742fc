// A JSON reader for the device's tests: reads back what the dump wrote so the
// tests check its structure, not its spacing. Strict: any syntax error gives
// an empty optional. Numbers are whole (the dump writes no fractions).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device::test {

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  std::int64_t number = 0;
  std::string string;
  std::vector<JsonValue> array;
  std::map<std::string, JsonValue> object;

  const JsonValue& operator[](const std::string& key) const {
    static const JsonValue missing;
    auto it = object.find(key);
    return it == object.end() ? missing : it->second;
  }
  bool Has(const std::string& key) const { return object.count(key) != 0; }
};

std::optional<JsonValue> ParseJson(std::string_view text);

}  // namespace device::test
