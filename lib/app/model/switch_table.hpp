#pragma once
// The one-row on/off tables of the music and effect switches ("bgm", "se").
#include <string_view>

namespace app::model::switch_table {

/// Creates the table if missing: one integer column is_enable, default 1.
void create(std::string_view table);
/// On when the table has no row or its first row holds 1; anything else is off.
bool read(std::string_view table);
/// Replaces the row with 1 or 0. Both statements commit together, so a crash between them can
/// never leave the table empty (which would read as on).
void store(std::string_view table, bool on);

}  // namespace app::model::switch_table
