/*
 * Keeps typed key-value settings in an SQLite file with a full copy in memory. Reads are answered
 * from the copy; a set or delete goes to the file first and then to the copy, which is reloaded
 * when SQLite reports a commit by another connection. Opening checks the contents before writing:
 * a corrupt or foreign file is moved aside and replaced, and one that cannot be written is read
 * once and then serves this session only. Changes can be grouped into one transaction, which
 * reports success or failure once for the whole group.
 */
#include "engine/core/prefs.h"

#include "engine/core/log.h"
#include "engine/core/text_format.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace eng {
namespace {

// Stored in the kind column. store() writes value.index() there and loadAll() reads it back
// through these constants, so their order has to match the alternatives of Value, and the CHECK in
// kCreateTable has to list the same numbers.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// checkContents() compares an existing table with this layout, so a change here needs the same
// change there, or the next start takes the store for a foreign file and moves it aside. The value
// column has no type, so SQLite keeps integers, reals and text as they were bound.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                                     "kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), value) WITHOUT ROWID";
constexpr int kBusyTimeoutMs = 2000;

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Appends to the name itself: "prefs" with "-wal" gives "prefs-wal", where operator/ would make a
// path inside a folder.
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

// Looks at the link and not at its target, so a dangling symlink counts as present. A status that
// cannot be read counts as absent.
bool existsAny(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

constexpr const char* kCompanions[] = {"", "-wal", "-shm"};

// Renames the file to "<file>.corrupt-<UTC stamp>", and its -wal/-shm companions along with it so
// that SQLite still pairs them up if someone opens the moved file to rescue it. A stale -wal left
// behind would be replayed into the fresh store, so a failure to move any of them is a failure.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error) {
    const std::string stem = ".corrupt-" + utcStamp();
    std::filesystem::path target;
    // Finds a name that is free for the main file and both companions. The first try has no
    // number, so a second file moved within the same second ends in "-2".
    for (int attempt = 1;; ++attempt) {
        target = withSuffix(file, attempt == 1 ? stem : stem + "-" + std::to_string(attempt));
        bool taken = false;
        for (const char* companion : kCompanions)
            taken = taken || existsAny(withSuffix(target, companion));
        if (!taken) break;
    }
    for (const char* companion : kCompanions) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (!existsAny(from)) continue;
        std::error_code renameError;
        std::filesystem::rename(from, withSuffix(target, companion), renameError);
        if (renameError) {
            error = formatText("cannot rename {0}: {1}", from.string(), renameError.message());
            return std::nullopt;
        }
    }
    return target;
}

// The low byte of an extended SQLite code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A default-constructed string_view has a null pointer, which SQLite would bind as NULL, and the
// key column refuses NULL.
const char* textOrEmpty(std::string_view text) {
    return text.data() ? text.data() : "";
}

Prefs::WritePointHook& writePointHook() {
    static Prefs::WritePointHook hook;
    return hook;
}

// The hook sees the point and the key joined by a space, such as "set volume", or the point alone
// for "commit". With no hook set, every write passes.
bool passesWritePoint(std::string_view point, std::string_view key = {}) {
    const Prefs::WritePointHook& hook = writePointHook();
    if (!hook) return true;
    std::string name(point);
    if (!key.empty()) name.append(" ").append(key);
    return hook(name);
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    OpenOutcome outcome = openDatabase();
    // Only a corrupt file is moved and reopened, and only once. If the second attempt fails as
    // well, its outcome falls through to the session-only handling below.
    if (outcome.result == OpenResult::Corrupt) {
        closeDatabase();
        std::string moveError;
        if (const auto moved = moveAside(file_, moveError)) {
            Log::error(
                formatText("preferences file {0} is unreadable ({1}); moved it to {2} and started afresh",
                           file_.string(), outcome.reason, moved->string()));
            outcome = openDatabase();
        } else {
            outcome.reason += "; " + moveError;
        }
    }
    // SQLite may open a write-protected file for reading even when asked for both, so a successful
    // open does not prove that sets can be stored.
    if (outcome.result == OpenResult::Ok && sqlite3_db_readonly(db_, "main") == 1)
        outcome = {OpenResult::Failed, "it is read-only"};
    if (outcome.result != OpenResult::Ok) {
        closeDatabase();
        cache_.clear();
        // From here on db_ stays null and every set or delete counts as not saved, so the
        // not-saved listener hears of each one made outside a commit.
        unsaved_ = true;
        // What is stored still counts (the coins above all); only new sets stop at the session.
        std::string readError;
        // The copy is tried only for a Failed outcome; contents judged corrupt are not read.
        const bool kept = outcome.result == OpenResult::Failed && keepReadOnlyCopy(readError);
        if (!kept && !readError.empty()) outcome.reason += "; reading it: " + readError;
        Log::error(formatText(
            kept ? "preferences file {0} cannot be written ({1}); its settings are read, and "
                   "changes last only for this session"
                 : "preferences file {0} cannot be used ({1}); settings last only for this session",
            file_.string(), outcome.reason));
    }
}

// Reads every value of a file that cannot be opened for writing into memory, then lets the file
// go. A write-ahead log that cannot be shared (a read-only folder) is read as it stands.
bool Prefs::keepReadOnlyCopy(std::string& reason) {
    std::error_code error;
    // An in-memory store has no file to fall back on, and neither has a path that does not name a
    // regular file.
    if (file_ == ":memory:" || !std::filesystem::is_regular_file(file_, error)) return false;
    const std::string uri = "file:" + file_.string();
    // The second name is used only when the first fails at some step. With immutable=1 SQLite
    // takes no locks on the file.
    for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
        // A failed open can still leave a handle, and a failed check leaves an open connection, so
        // each attempt starts by closing the last one.
        closeDatabase();
        if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
            continue;
        }
        const OpenOutcome contents = checkContents();
        if (contents.result != OpenResult::Ok) {
            reason = contents.reason;
            continue;
        }
        // An empty database passes checkContents() but fails here, because the statements name a
        // table that does not exist.
        if (!prepareStatements()) {
            reason = sqlite3_errmsg(db_);
            continue;
        }
        loadAll();
        // With db_ null again, refreshIfChangedElsewhere() returns at once, so the values just
        // read are not reloaded and session changes stay on top of them.
        closeDatabase();
        return true;
    }
    closeDatabase();
    return false;
}

Prefs::~Prefs() {
    closeDatabase();
}

// Leaves db_ open on failure too, since the reason comes from it; the constructor closes it.
// Tables are created only after the contents pass, and statements are prepared only after the
// table exists, because SQLite resolves table names while preparing.
Prefs::OpenOutcome Prefs::openDatabase() {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    // SQLite does not read the file yet, so one that is no database gets past this point and shows
    // up at the first query of checkContents().
    if (rc != SQLITE_OK) return {OpenResult::Failed, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
    // Lets a statement wait up to two seconds for another connection's lock before it fails as
    // busy.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Nothing is written before the contents are known to be ours and sound.
    OpenOutcome contents = checkContents();
    if (contents.result != OpenResult::Ok) return contents;

    // WAL with synchronous=FULL syncs the log on every commit, so each set survives a crash or a
    // power cut once it returns.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable}) {
        const int execRc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (execRc != SQLITE_OK) {
            return {isCorruption(execRc) ? OpenResult::Corrupt : OpenResult::Failed, sqlite3_errmsg(db_)};
        }
    }
    if (!prepareStatements()) return {OpenResult::Failed, sqlite3_errmsg(db_)};
    loadAll();
    return {OpenResult::Ok, {}};
}

// Decides between three outcomes. Ok means an empty database or a table laid out like
// kCreateTable; Corrupt means damage or someone else's data and makes the constructor move the
// file away; Failed covers other errors, such as a lock held too long, and leaves the file where
// it is.
Prefs::OpenOutcome Prefs::checkContents() {
    auto failure = [this](int rc) {
        return OpenOutcome{isCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed, sqlite3_errmsg(db_)};
    };
    // Runs a query and collects its first column.
    auto query = [this](const char* sql, std::vector<std::string>& rows) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        // A failed prepare leaves the statement null, so there is nothing to finalize.
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows.emplace_back(text ? text : "");
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };

    std::vector<std::string> problems;
    if (int rc = query("PRAGMA integrity_check", problems); rc != SQLITE_OK) return failure(rc);
    // A sound database answers with the single row "ok"; otherwise the rows describe the problems,
    // and the first one goes into the reason.
    if (problems.empty() || problems.front() != "ok") {
        return {OpenResult::Corrupt, "integrity check failed: " +
                                         (problems.empty() ? std::string("no answer") : problems.front())};
    }

    std::vector<std::string> tables;
    if (int rc = query("SELECT name FROM sqlite_master WHERE type = 'table'", tables); rc != SQLITE_OK) {
        return failure(rc);
    }
    // A new file has no tables yet, and openDatabase() goes on to create ours.
    if (tables.empty()) return {OpenResult::Ok, {}};
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
        return {OpenResult::Corrupt, "it is a database of something else: it has no prefs table"};
    }
    std::vector<std::string> columns;
    if (int rc = query("SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns);
        rc != SQLITE_OK) {
        return failure(rc);
    }
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        return {OpenResult::Corrupt, "its prefs table has unexpected columns"};
    }
    // Names alone do not make it ours: without the key as its primary key, each set would add a row.
    std::vector<std::string> shape;
    // Each row joins the type, the NOT NULL flag and the position in the primary key. The key
    // column gives "TEXT 1 1"; the value column has no type, so its row is " 0 0" with a leading
    // space.
    if (int rc =
            query("SELECT upper(type) || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('prefs') "
                  "ORDER BY cid",
                  shape);
        rc != SQLITE_OK) {
        return failure(rc);
    }
    if (shape != std::vector<std::string>{"TEXT 1 1", "INTEGER 1 0", " 0 0"}) {
        return {OpenResult::Corrupt, "its prefs table is not laid out as a preferences store"};
    }
    return {OpenResult::Ok, {}};
}

// Stops at the first failure and leaves the statements already prepared in their members, where
// closeDatabase() finalizes them.
bool Prefs::prepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll_, "DELETE FROM prefs"},
        {&selectAll_, "SELECT key, kind, value FROM prefs"},
        {&dataVersion_, "PRAGMA data_version"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

// Replaces the whole cache with the rows of the file, so values that exist only in memory are
// lost. Needs an open database with prepared statements.
void Prefs::loadAll() const {
    cache_.clear();
    while (sqlite3_step(selectAll_) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        // The length comes from SQLite and not from a terminator, so text with embedded zero bytes
        // comes back whole.
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(selectAll_, 0)));
        switch (sqlite3_column_int(selectAll_, 1)) {
        case kInt:
            cache_.insert_or_assign(std::move(key), Value(sqlite3_column_int(selectAll_, 2)));
            break;
        case kFloat:
            // SQLite keeps a NaN as NULL.
            cache_.insert_or_assign(std::move(key),
                                    Value(sqlite3_column_type(selectAll_, 2) == SQLITE_NULL
                                              ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(sqlite3_column_double(selectAll_, 2))));
            break;
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(selectAll_, 2));
            cache_.insert_or_assign(std::move(key), Value(std::string(text ? text : "", size)));
            break;
        }
        default:
            break;
        }
    }
    // A statement that is not reset can keep its read transaction open, which would pin an old
    // view of the file.
    sqlite3_reset(selectAll_);
    if (sqlite3_step(dataVersion_) == SQLITE_ROW) knownDataVersion_ = sqlite3_column_int64(dataVersion_, 0);
    sqlite3_reset(dataVersion_);
}

// Another connection (a second instance, a tool) may have changed the file since the cache was
// filled; data_version only moves for commits made by others, so this costs one cheap step.
void Prefs::poll(double now) {
    std::lock_guard lock(mutex_);
    // Checks at most once per unit of now, but at once if the clock went backwards. After a check
    // at 10.0, a call at 10.4 returns, while calls at 11.0 and at 3.0 both check.
    if (now - lastPoll_ < 1.0 && now >= lastPoll_) return;
    lastPoll_ = now;
    refreshIfChangedElsewhere();
}

void Prefs::refresh() {
    std::lock_guard lock(mutex_);
    refreshIfChangedElsewhere();
}

// Called with mutex_ held. If the version cannot be read it stays equal to the known one, and the
// cache is kept.
void Prefs::refreshIfChangedElsewhere() const {
    if (!db_) return;
    std::int64_t version = knownDataVersion_;
    if (sqlite3_step(dataVersion_) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion_, 0);
    sqlite3_reset(dataVersion_);
    if (version != knownDataVersion_) loadAll();
}

// Works at any stage of opening and may be called repeatedly, because SQLite ignores null
// statements and a null connection. Statements go first: sqlite3_close_v2 keeps a connection alive
// until its last statement is finalized.
void Prefs::closeDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &remove_, &removeAll_, &selectAll_, &dataVersion_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Runs a statement whose parameters are already bound and makes it ready for the next use.
// Clearing the bindings matters because text is bound as SQLITE_STATIC and points into the
// caller's memory, which may be gone after the call.
bool Prefs::run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) {
        Log::error(formatText("preferences: {0} {1} in {2} failed: {3}", what, key, file_.string(),
                              sqlite3_errmsg(db_)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

// Outside a commit this returns whether the change was stored. Inside one it returns true and
// records a failure in togetherOk_: if the second of three sets fails, the third is not run, and
// commitTogether() rolls back and returns false. The paths that skip the statement still reset and
// unbind it, as the caller has bound it already.
bool Prefs::write(sqlite3_stmt* statement, std::string_view point, std::string_view what,
                  std::string_view key) {
    bool ok = false;
    if (together_ > 0 && !togetherOk_) {
        // The commit this change belongs to has already failed: nothing more goes into it.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else if (!passesWritePoint(point, key)) {
        Log::error(
            formatText("preferences: {0} {1} in {2} failed: refused by a test", what, key, file_.string()));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        ok = run(statement, what, key);
    }
    if (together_ > 0) {
        togetherOk_ = togetherOk_ && ok;
        return true; // the commit reports for all of them
    }
    return ok;
}

bool Prefs::exec(const char* sql, std::string_view what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::error(formatText("preferences: {0} in {1} failed: {2}", what, file_.string(), sqlite3_errmsg(db_)));
    return false;
}

// Runs the changes as one transaction with mutex_ held throughout. The setters called from
// changes() lock mutex_ again on the same thread, so it has to be a recursive mutex. A nested call
// joins the outer transaction and returns only whether all has gone well so far; the outermost
// call commits and reports. After a failed commit the file has none of the changes, while the
// cache still holds them.
bool Prefs::commitTogether(const std::function<void()>& changes) {
    std::unique_lock lock(mutex_);
    if (together_ > 0) {
        changes();
        return togetherOk_;
    }
    // Has to come before together_ is raised and changes() runs, as a reload replaces the cache.
    refreshIfChangedElsewhere();
    // IMMEDIATE takes the file's write lock now, so no other process commits in between.
    togetherOk_ = db_ ? exec("BEGIN IMMEDIATE", "starting a commit") : !unsaved_;
    ++together_;
    try {
        changes();
    } catch (...) {
        --together_;
        // Autocommit is off only while a transaction is open, so nothing is rolled back if BEGIN
        // failed or SQLite has already ended the transaction. The exception goes on to the caller
        // without a call to the not-saved listener.
        if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK", "rolling back");
        throw;
    }
    --together_;
    bool saved = togetherOk_;
    if (db_) {
        if (saved && !passesWritePoint("commit")) {
            Log::error(
                formatText("preferences: committing in {0} failed: refused by a test", file_.string()));
            saved = false;
        }
        if (saved) saved = exec("COMMIT", "committing");
        // A failed statement may have ended the transaction already; otherwise none of it stays.
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK", "rolling back");
    }
    // notSaved() calls foreign code, which must not run under the lock.
    lock.unlock();
    if (!saved) notSaved();
    return saved;
}

void Prefs::setNotSavedListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    notSavedListener_ = std::move(listener);
}

void Prefs::setWritePointHook(WritePointHook hook) {
    // One hook serves every Prefs in the process; when it returns false, the write counts as
    // failed.
    writePointHook() = std::move(hook);
}

// Copies the listener under the lock and calls the copy outside it, so the listener may use the
// preferences or replace itself while it runs.
void Prefs::notSaved() {
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        listener = notSavedListener_;
    }
    if (listener) listener();
}

// The caller holds mutex_ and uses the pointer before letting go, since a reload or a delete
// destroys the entry.
const Prefs::Value* Prefs::find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

void Prefs::store(std::string_view key, Value value) {
    std::unique_lock lock(mutex_);
    // Inside commitTogether() the file is ours until it commits, and a reload would drop its changes.
    if (together_ == 0) refreshIfChangedElsewhere();
    // Without a database this is the result: false in a session-only store, so the set is reported
    // as not saved.
    bool saved = !unsaved_;
    if (db_) {
        sqlite3_bind_text(upsert_, 1, textOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // A double holds every float exactly, so the cast back in loadAll() gives the same
            // number.
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        // On failure the value still holds for this session; the error is in the log.
        saved = write(upsert_, "set", "saving", key);
    }
    // The value moves into the cache only after the write, because the statement was bound to the
    // string inside it.
    if (const auto it = cache_.find(key); it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
    // Inside commitTogether() the commit reports for every change.
    const bool report = !saved && together_ == 0;
    lock.unlock();
    if (report) notSaved();
}

// Reads the cache only, so a change by another process shows after the next poll, refresh or
// reloading set. A value of another kind is not converted: a key stored with setFloat gives def
// here.
int Prefs::getInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void Prefs::setInt(std::string_view key, int value) {
    store(key, Value(value));
}
void Prefs::setFloat(std::string_view key, float value) {
    store(key, Value(value));
}
void Prefs::setString(std::string_view key, std::string_view value) {
    store(key, Value(std::string(value)));
}

bool Prefs::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

// Deleting a key that does not exist succeeds, as a DELETE that matches no row still completes.
void Prefs::deleteKey(std::string_view key) {
    std::unique_lock lock(mutex_);
    if (together_ == 0) refreshIfChangedElsewhere();
    bool saved = !unsaved_;
    if (db_) {
        sqlite3_bind_text(remove_, 1, textOrEmpty(key), static_cast<int>(key.size()), SQLITE_STATIC);
        saved = write(remove_, "delete", "deleting", key);
    }
    if (const auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    // Inside commitTogether() the commit reports for every change.
    const bool report = !saved && together_ == 0;
    lock.unlock();
    if (report) notSaved();
}

void Prefs::deleteAll() {
    std::unique_lock lock(mutex_);
    bool saved = !unsaved_;
    // The last argument is wording rather than a key: the log reads "deleting every key", and the
    // hook sees "delete all every key". No refresh is needed first, because rows added by others
    // are deleted too and the cache ends up empty.
    if (db_) saved = write(removeAll_, "delete all", "deleting", "every key");
    cache_.clear();
    // Inside commitTogether() the commit reports for every change.
    const bool report = !saved && together_ == 0;
    lock.unlock();
    if (report) notSaved();
}

// Commits are already in the write-ahead log, so this is not what stores them: it copies the log
// into the main file and cuts it to zero length. A failure is therefore only a warning.
void Prefs::save() {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        Log::warning(
            formatText("preferences: checkpoint of {0} failed: {1}", file_.string(), sqlite3_errmsg(db_)));
    }
}

} // namespace eng
