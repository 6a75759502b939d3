/*
 * Fetches two sheets of a spreadsheet as CSV text and turns their rows into cached data. info and
 * master each nest two steps: fetchSheet gets the text and passes it on, then applyVersionSheet or
 * applyMasterSheet parses it through readSheet and writes to the cache. Both apply steps hand on
 * the raw text, so the caller's next step receives that and not the rows. The answers are not JSON
 * and do not go through request, so fetchSheet sorts out failures itself.
 */
#include "app/model/server/master.hpp"

#include "eng/charconv.hpp"
#include <memory>

#include "app/common/globals.hpp"
#include "app/common/settings.hpp"
#include "app/datasource/server.hpp"
#include "app/model/gamedata.hpp"
#include "app/model/server.hpp"
#include "app/model/server/app.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"

namespace app::model::server::master {
namespace {

using ::app::common::globals;
namespace transport = ::app::datasource::server;
namespace gamedata = ::app::model::gamedata;
namespace versioncheck = ::app::model::server::app;

const std::vector<std::string> versionColumns = {"version", "mode"};
const std::vector<std::string> masterColumns = {"id", "name", "version", "lock_version"};

// Accepts a cell only when all of it is one number, apart from blanks around it. " 103 " gives
// 103; "1.0.3" is left with ".3" after the number and gives nothing, as does a blank cell.
std::optional<double> toNumber(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    auto [stop, ec] = eng::from_chars(begin, end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A missing or non-text value becomes an empty string, which leaves the verdict to the CSV reader.
std::string textOf(const uncle::Values& values) {
    return !values.empty() && values.front().is_string() ? values.front().get<std::string>() : "";
}

/// Reads the sheet, or reports why not; false when the chain has been handed to ERROR.
bool readSheet(uncle::Uncle& chain, const uncle::Values& values, const std::vector<std::string>& columns,
               gamedata::Sheet& sheet) {
    sheet = gamedata::loadCsvString(textOf(values), columns);
    if (sheet.ok()) return true;
    chain.ERROR()({sheet.error});
    return false;
}

void showUpdateAlert() {
    auto& native = eng::current().native();
    const auto& settings = ::app::common::settings::get();
    const std::string store = native.isAndroid() ? settings.storeUrlAndroid : settings.storeUrlIos;
    // store is captured by value, since the button is pressed after this function's locals are
    // gone.
    native.showAlert("最新のアップデートがあります",
                     "より安定した環境でお楽しみいただくために、お手数ですがストアからアプリを更新してください。", {"OK"},
                     [store](int) { eng::current().native().openURL(store); });
}

void applyVersionSheet(uncle::Uncle& chain, const uncle::Values& values) {
    gamedata::Sheet sheet;
    // readSheet has already called ERROR here, so going on to NEXT would move the chain twice.
    if (!readSheet(chain, values, versionColumns, sheet)) return;
    // A sheet without data rows leaves the cached mode and version as they are and lets the chain
    // go on.
    if (sheet.rows.empty()) {
        chain.NEXT()(values);
        return;
    }
    const gamedata::Row& row = sheet.rows.front();
    auto& cache = globals().cache;
    auto mode = row.find("mode");
    cache.mode = mode == row.end() ? "" : mode->second;
    auto version = row.find("version");
    // A missing or unreadable version empties the cached one, and the comparisons below are then
    // skipped.
    cache.version = version == row.end() ? std::nullopt : toNumber(version->second);
    if (cache.version) {
        // With APP_VERSION at 102, a sheet version of 103 shows the alert except on Android, 101
        // sets isAm in the next line, and 102 does neither.
        if (*cache.version > versioncheck::APP_VERSION && !eng::current().native().isAndroid()) showUpdateAlert();
        if (*cache.version < versioncheck::APP_VERSION) cache.isAm = true;
    }
    chain.NEXT()(values);
}

void applyMasterSheet(uncle::Uncle& chain, const uncle::Values& values) {
    gamedata::Sheet sheet;
    if (!readSheet(chain, values, masterColumns, sheet)) return;
    // Built apart and moved in at the end, so names that have left the sheet do not linger in the
    // cache.
    decltype(globals().cache.master) byName;
    for (auto& row : sheet.rows) {
        auto name = row.find("name");
        if (name == row.end()) continue;  // a short line names nothing
        byName[name->second] = row;
    }
    globals().cache.master = std::move(byName);
    chain.NEXT()(values);
}

}  // namespace

uncle::Step fetchSheet(std::string sheetId) {
    // The step owns its copy of sheetId and does not use it up, so a retry can run the same step
    // again.
    return [sheetId = std::move(sheetId)](uncle::Uncle& chain, const uncle::Values&) {
        auto self = chain.shared_from_this();
        auto answered = std::make_shared<bool>(false);
        const nlohmann::json query = {{"format", "csv"}, {"gid", sheetId}, {"t", 1}};
        transport::requestUrl(
            ::app::common::settings::get().spreadsheetExport, "GET",
            [self, answered](const transport::Outcome& got) {
                // A second callback for the same transfer is ignored, because the chain may move
                // only once for each run of the step.
                if (*answered) return;
                *answered = true;
                // 401 is tested first, since the next condition covers it as well and would make
                // it wait for the pause.
                if (got.status == 401) {
                    retryNow(*self);
                } else if (got.isError || got.body.empty() || got.status < 200 || got.status >= 300) {
                    // A 2xx answer with an empty body also ends up here, so the apply steps are
                    // not given an empty sheet text.
                    retryLater(*self);
                } else {
                    self->NEXT()({got.body});
                }
            },
            query, {{"Content-Type", "text/csv"}});
    };
}

void info(uncle::Uncle& chain, const uncle::Values&) {
    // The sheet id is read from the settings when the step runs, not when the caller's chain is
    // put together.
    runNested(chain, {fetchSheet(::app::common::settings::get().versionSheetId), applyVersionSheet});
}

void master(uncle::Uncle& chain, const uncle::Values&) {
    runNested(chain, {fetchSheet(::app::common::settings::get().masterSheetId), applyMasterSheet});
}

}  // namespace app::model::server::master
