/*
 * Holds three identity strings in memory, backed by rows of a local table. get and the functions
 * that change a value call load first, so callers need no set-up and a later load cannot overwrite
 * a newer value. readToken turns a missing row into an empty string, which the rest of the code
 * takes as "not known". A failed write is logged and the value in memory stays in use.
 */
#include "app/model/session.hpp"

#include <sqlite3.h>

#include <random>

#include "app/datasource/local.hpp"
#include "eng/log.hpp"
#include "game.hpp"

namespace app::model::session {
namespace {

namespace local = app::datasource::local;

constexpr const char* uuidRow = "uuid";
constexpr const char* serverUuidRow = "server-uuid";
constexpr const char* sessionRow = "session";

struct State {
    bool loaded = false;
    Record record;
};

State& state() { return game::part<State>(); }

std::string readToken(const char* serviceName) {
    auto row = local::getRow("SELECT token FROM oauth WHERE service_name = ?", {serviceName});
    if (!row || !(*row)["token"].is_string()) return "";
    return (*row)["token"].get<std::string>();
}

void writeToken(const char* serviceName, const std::string& token) {
    if (local::exec("INSERT OR REPLACE INTO oauth (service_name, token) VALUES (?, ?)", {serviceName, token}) != SQLITE_OK)
        eng::logLine("session", std::string("could not store the ") + serviceName + " row; it lives in memory only");
}

}  // namespace

std::string makeDeviceId() {
    // random_device, not a clock seed: two first launches in the same second must differ.
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    static const char* hex = "0123456789ABCDEF";
    std::string id(36, '0');
    for (int i = 0; i < 36; ++i) {
        // position counts from 1, so the first hyphen is id[8]. The groups come out as 8-4-4-4-12
        // characters, with 31 random digits beside the four hyphens and the fixed "4".
        const int position = i + 1;
        if (position == 9 || position == 14 || position == 19 || position == 24) id[i] = '-';
        else if (position == 15) id[i] = '4';
        else id[i] = hex[digit(source)];
    }
    return id;
}

void load() {
    State& s = state();
    if (s.loaded) return;
    s.loaded = true;
    s.record.uuid = readToken(uuidRow);
    s.record.serverUuid = readToken(serverUuidRow);
    s.record.sessionId = readToken(sessionRow);
    // A stored device id ends the load here; what follows runs only when none could be read.
    if (!s.record.uuid.empty()) return;

    std::string id = makeDeviceId();
    local::exec("INSERT OR IGNORE INTO oauth (service_name, token) VALUES (?, ?)", {uuidRow, id});
    // A row that appeared meanwhile wins; without a usable database the id lives for this run.
    std::string stored = readToken(uuidRow);
    s.record.uuid = stored.empty() ? id : stored;
}

// The reference points into the shared record, so a later change of the session shows through it.
// Copy a value that has to stay as it is.
const Record& get() {
    load();
    return state().record;
}

void storeServerUUId(const std::string& uuid) {
    load();
    // Memory changes before the row is written, so the new uuid holds for this run even when the
    // write fails.
    state().record.serverUuid = uuid;
    writeToken(serverUuidRow, uuid);
}

void storeSessionId(uncle::Uncle& chain, const uncle::Values& values) {
    if (values.empty() || values.front().is_null()) {
        chain.NEXT()();
        return;
    }
    const nlohmann::json& answer = values.front();
    auto it = answer.is_object() ? answer.find("session_id") : answer.end();
    // The order of these tests matters: the iterator may be dereferenced only once it is known to
    // point at an entry of an object.
    if (!answer.is_object() || it == answer.end() || !(it->is_string() || it->is_number())) {
        chain.ERROR()({"Sessid not found in party::storeSessionId"});
        return;
    }
    load();
    // A numeric id is kept as text, so 17 is stored as "17".
    const std::string id = it->is_string() ? it->get<std::string>() : it->dump();
    state().record.sessionId = id;
    writeToken(sessionRow, id);
    chain.NEXT()({answer});
}

void setSessionIdInMemory(const std::string& id) {
    load();
    state().record.sessionId = id;
}

// Only memory is cleared. The rows stay, so the next load reads back what was stored, while an id
// set by setSessionIdInMemory is lost.
void reset() {
    if (game::running()) state() = State{};
}

}  // namespace app::model::session
