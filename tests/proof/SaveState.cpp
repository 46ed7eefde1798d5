/*
 * Turns a SQLite save into plain text that tests can compare. ReadSaveState copies the database
 * and its log to a temporary folder, reads the prefs rows from the copy and joins them in key
 * order; ReadCommitTrace splits a trace into states. The temporary folder is named after the
 * process id, so two reads in one process must not overlap. CopySaveFolder works independently of
 * both.
 */
#include "proof/SaveState.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "proof/GameProcess.h"

namespace bt::proof {
namespace {

// Keeps a row on one line, with bare tabs left as column marks. The backslash is escaped too, so a
// real tab (\t) and a backslash followed by t (\\t) stay distinct.
void EscapeInto(std::string& out, const unsigned char* text, int size) {
    for (int i = 0; i < size; ++i) {
        char c = static_cast<char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
}

}  // namespace

void CopySaveFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::remove_all(to, ec);
    std::filesystem::create_directories(to, ec);
    // A missing source leaves the target as an empty folder. Subfolders are not copied.
    if (!std::filesystem::exists(from)) return;
    for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
        if (!entry.is_regular_file()) continue;
        std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
}

SaveRead ReadSaveState(const std::filesystem::path& dir) {
    SaveRead result;
    if (!std::filesystem::exists(dir / "save.db")) {
        result.ok = true;
        return result;
    }
    // The shared-memory index is rebuilt from the log by whoever opens the copy next.
    auto copy =
        std::filesystem::temp_directory_path() / ("bt-proof-read-" + std::to_string(::getpid()));
    std::error_code ec;
    // A log left from an earlier read must not end up beside a newer database.
    std::filesystem::remove_all(copy, ec);
    std::filesystem::create_directories(copy, ec);
    // Recent commits may still be in the log alone; without it they would be missing from the
    // result.
    for (const char* name : {"save.db", "save.db-wal"}) {
        if (std::filesystem::exists(dir / name)) {
            std::filesystem::copy_file(dir / name, copy / name, ec);
        }
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a failed copy becomes an error here, not a new empty database.
    // Write access lets SQLite recover the log.
    if (sqlite3_open_v2((copy / "save.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        result.error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        std::filesystem::remove_all(copy, ec);
        return result;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string names;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &stmt,
                                nullptr);
    bool hasTable = false;
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (name && std::string(name) == "prefs") hasTable = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        result.error = sqlite3_errmsg(db);
    } else if (!hasTable) {
        result.ok = true;  // created but nothing committed yet
    } else if (sqlite3_prepare_v2(db, "SELECT type, key, value FROM prefs", -1, &stmt, nullptr) !=
               SQLITE_OK) {
        result.error = sqlite3_errmsg(db);
    } else {
        // The map sorts by the raw key bytes, before escaping. Were a key to come twice, the later
        // row would win.
        std::map<std::string, std::string> rows;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string type(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            auto* rawKey = sqlite3_column_text(stmt, 1);
            int keySize = sqlite3_column_bytes(stmt, 1);
            std::string key(reinterpret_cast<const char*>(rawKey), static_cast<size_t>(keySize));
            std::string line = type + "\t";
            EscapeInto(line, rawKey, keySize);
            line += "\t";
            char number[32];
            if (type == "int") {
                std::snprintf(number, sizeof number, "%lld",
                              static_cast<long long>(sqlite3_column_int64(stmt, 2)));
                line += number;
            } else if (type == "float") {
                float f = static_cast<float>(sqlite3_column_double(stmt, 2));
                // Nine digits are enough to tell any two floats apart: a stored 0.1 prints as
                // 0.100000001.
                std::snprintf(number, sizeof number, "%.9g", static_cast<double>(f));
                line += number;
            } else {
                EscapeInto(line, sqlite3_column_text(stmt, 2), sqlite3_column_bytes(stmt, 2));
            }
            rows[key] = line + "\n";
        }
        // The state is filled after a complete read, so an error partway leaves it empty.
        if (step != SQLITE_DONE) {
            result.error = sqlite3_errmsg(db);
        } else {
            result.ok = true;
            for (const auto& [key, line] : rows) result.state += line;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    std::filesystem::remove_all(copy, ec);
    return result;
}

std::vector<std::string> ReadCommitTrace(const std::filesystem::path& file) {
    std::vector<std::string> states;
    std::string text = ReadFile(file);
    std::string state;
    size_t at = 0;
    // A state is stored when its closing "--" is reached: the lines "a", "--", "b" give one state,
    // "a", and b is dropped. Two closing lines in a row give an empty state.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // cut off mid-line
        std::string_view line(text.data() + at, end - at);
        if (line == "--") {
            states.push_back(state);
            state.clear();
        } else {
            state.append(line).append("\n");
        }
        at = end + 1;
    }
    return states;
}

}  // namespace bt::proof
