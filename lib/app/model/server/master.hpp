#pragma once
// Master data from the published spreadsheet: the version sheet and the master sheet, fetched
// as comma-separated text and kept in the cache.
#include <string>

#include "uncle.hpp"

namespace app::model::server::master {

/// Chain step: fetches the version sheet and applies its first data row ("version", "mode"):
/// stores the cache's mode and version; a version above this build's shows the update alert
/// (not on Android) and one below sets the cache's isAm. Resumes chain with the sheet's text;
/// a fetch that keeps failing or text that is not CSV reaches chain's error handler.
void info(uncle::Uncle& chain, const uncle::Values& values);
/// Chain step: fetches the master sheet ("id", "name", "version", "lock_version") and replaces
/// the cache's master by its rows under their "name" (a later row wins). Failures as info.
void master(uncle::Uncle& chain, const uncle::Values& values);

/// Chain step factory: GETs a sheet of the spreadsheet as CSV and continues with its text.
/// 401 sends it again at once, any other failure (or a non-2xx status) after a pause.
uncle::Step fetchSheet(std::string sheetId);

}  // namespace app::model::server::master
