#pragma once
// Small named values kept as text in the local database (table kvstorage). A number is stored as
// its decimal text, whole numbers without a fractional part; readers parse it back.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app::model::kvstrage {

/// The stored text of the key; nothing when the key is empty or has no row (or the read fails).
std::optional<std::string> get(const std::string& key);
/// Stores the value under the key, replacing any earlier one. Text is stored as it is, numbers
/// as decimal text (3 as "3", 2.5 as "2.5"), true/false as "true"/"false". An empty key, a null
/// value, or a list or record (which has no text form) does nothing and keeps the stored value.
void set(const std::string& key, const nlohmann::json& value);
/// Removes the key's row; an empty or unknown key does nothing.
void remove(const std::string& key);

/// The decimal text under which a number is stored (3 gives "3", 0.5 gives "0.5").
std::string numberText(double value);
/// The number a stored text reads as ("12" gives 12, " 2.5 " gives 2.5); nothing for other texts.
std::optional<double> toNumber(const std::optional<std::string>& text);

}  // namespace app::model::kvstrage
