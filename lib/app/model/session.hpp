#pragma once
// The device id, the user id that the server assigns and the game server's session id, each one
// row of the local "oauth" table (service_name "uuid", "server-uuid", "session").
#include <string>

#include "uncle.hpp"

namespace app::model::session {

struct Record {
    std::string uuid;        ///< device id, made once per installation
    std::string serverUuid;  ///< user id from the server's login; empty until then
    std::string sessionId;   ///< current session of the game server; empty when none
};

/// Reads the three rows (once per process; later calls do nothing until reset). On a first
/// launch makes the device id and inserts it, leaving a row that is already there untouched.
void load();
/// The session as loaded and changed since (loads first when needed).
const Record& get();

/// A fresh device id: 36 characters, "-" at 9, 14, 19 and 24 (1-based), "4" at 15 and an
/// upper-case hex digit elsewhere, drawn from std::random_device.
std::string makeDeviceId();

/// Keeps uuid as serverUuid and writes the "server-uuid" row, replacing an earlier one.
void storeServerUUId(const std::string& uuid);
/// Chain step. No answer: continues with nothing. An answer without "session_id": reports
/// "Sessid not found in party::storeSessionId". Otherwise keeps and writes the session id
/// ("session" row) and continues with the answer.
void storeSessionId(uncle::Uncle& chain, const uncle::Values& values);
/// Changes the session id in memory only (an answer's "sessid"); the stored row stays.
void setSessionIdInMemory(const std::string& id);

/// Forgets the loaded record (for tests and a second launch in one process).
void reset();

}  // namespace app::model::session
