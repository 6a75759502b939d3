/*
 * Stores an on/off switch as the content of a table named by the caller; a store swaps the row
 * inside one transaction.
 */
#include "app/model/switch_table.hpp"

#include <string>

#include "app/datasource/local.hpp"

namespace app::model::switch_table {
namespace local = app::datasource::local;

// Table names are our own constants ("bgm", "se"), never player or server input.
void create(std::string_view table) {
    local::exec("CREATE TABLE IF NOT EXISTS " + std::string(table) + " (is_enable INTEGER PRIMARY KEY DEFAULT 1)");
}

bool read(std::string_view table) {
    auto row = local::getRow("SELECT is_enable FROM " + std::string(table));
    if (!row) return true;
    const auto& value = (*row)["is_enable"];
    // The type is checked first, so a null or text value gives off without being converted.
    return value.is_number_integer() && value.get<long long>() == 1;
}

void store(std::string_view table, bool on) {
    local::WriteTransaction once;
    // is_enable is the primary key, so inserting 0 beside an old 1 would leave two rows.
    local::exec("DELETE FROM " + std::string(table));
    local::exec("INSERT INTO " + std::string(table) + " (is_enable) VALUES (?)", {on ? 1 : 0});
}

}  // namespace app::model::switch_table
