// Any bytes as a spreadsheet sheet: the reader never crashes, and its rows keep their shape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/model/gamedata.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> columns = {"id", "name", "version", "lock_version"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto sheet = app::model::gamedata::loadCsvString(text, columns);
    if (!sheet.ok() && !sheet.rows.empty()) __builtin_trap();
    std::size_t bytes = 0;
    for (const auto& row : sheet.rows) {
        if (row.size() > columns.size()) __builtin_trap();
        for (const auto& [name, value] : row) {
            if (name != "id" && name != "name" && name != "version" && name != "lock_version") __builtin_trap();
            bytes += value.size();
        }
    }
    if (bytes > size) __builtin_trap();  // fields only ever hold bytes of the text
    return 0;
}
