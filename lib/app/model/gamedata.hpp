#pragma once
// Rows of a published spreadsheet sheet, exported as comma-separated text. Pure: no engine.
#include <map>
#include <string>
#include <vector>

namespace app::model::gamedata {

/// One data line: column name to the field's text.
using Row = std::map<std::string, std::string>;

struct Sheet {
    std::vector<Row> rows;
    std::string error;  ///< why the text could not be read; empty when it could
    bool ok() const { return error.empty(); }
};

/// Reads CSV text: double-quoted fields may hold commas, line breaks and doubled quotes; the
/// first line is the header and is skipped; every later line gives one row whose fields are
/// named by position after columns (fields beyond the list dropped, missing ones absent).
/// Values stay text, exactly as written. Text that is not valid CSV (an unmatched quote, a quote
/// inside a bare field) gives no rows and an error naming the line.
Sheet loadCsvString(const std::string& text, const std::vector<std::string>& columns);

}  // namespace app::model::gamedata
