/*
 * Feeds the whole text to libcsv in one call and collects rows through two callbacks that share a
 * Reader. onField() files a field under the column at its position; onRecordEnd() stores the
 * finished row and resets the position. loadCsvString() hands the rows over only when neither
 * parsing nor finishing noted an error.
 */
#include "app/model/gamedata.hpp"

#include <csv.h>

namespace app::model::gamedata {
namespace {

struct Reader {
    const std::vector<std::string>* columns = nullptr;
    std::vector<Row> rows;
    Row current;
    std::size_t field = 0;     // position of the next field in the record
    std::size_t records = 0;   // records finished, the header included
};

void onField(void* data, std::size_t length, void* user) {
    auto& r = *static_cast<Reader*>(user);
    // While records is 0 the header is being read, so its fields are counted but not kept. With
    // two columns, the third field of "1,a,x" is dropped.
    if (r.records > 0 && r.field < r.columns->size())
        r.current[(*r.columns)[r.field]] = std::string(static_cast<const char*>(data), length);
    ++r.field;
}

void onRecordEnd(int, void* user) {
    auto& r = *static_cast<Reader*>(user);
    if (r.records > 0) r.rows.push_back(std::move(r.current));
    // A moved-from map has no guaranteed content; clearing it keeps a short record from inheriting
    // fields of the one before.
    r.current.clear();
    r.field = 0;
    ++r.records;
}

// Fields keep their spaces: the sheet's texts are taken exactly as written.
int noSpace(unsigned char) { return 0; }

std::string unreadable(const std::string& why, std::size_t record) {
    return "CSV text is not readable: " + why + " in record " + std::to_string(record) + " (the header is record 1)";
}

}  // namespace

Sheet loadCsvString(const std::string& text, const std::vector<std::string>& columns) {
    csv_parser parser;
    // The strict flags turn a misplaced quote and a quote left open at the end into errors instead
    // of accepting them.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return {{}, "CSV reader could not start"};
    csv_set_space_func(&parser, noSpace);
    Reader reader;
    reader.columns = &columns;

    Sheet sheet;
    // A last record without a line break stays pending here; csv_fini() delivers it through the
    // same callbacks.
    const std::size_t used = csv_parse(&parser, text.data(), text.size(), onField, onRecordEnd, &reader);
    if (used != text.size()) {
        const int code = csv_error(&parser);
        // records counts finished ones, so the broken one is the next: after the header and two
        // rows the message names record 4.
        sheet.error = code == CSV_EPARSE ? unreadable("a quote out of place", reader.records + 1)
                                         : std::string("CSV text is not readable: ") + csv_strerror(code);
    } else if (csv_fini(&parser, onField, onRecordEnd, &reader) != 0) {
        sheet.error = unreadable("an unmatched quote", reader.records + 1);
    }
    csv_free(&parser);
    if (sheet.ok()) sheet.rows = std::move(reader.rows);
    return sheet;
}

}  // namespace app::model::gamedata
