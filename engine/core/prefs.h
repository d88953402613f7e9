#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The player's preferences: a key-value store of ints, floats and strings in one SQLite file.
// Every set is on disk before it returns. Reads come from memory and never touch the file: a
// change another process makes is picked up by poll(), at most once a second, and by refresh()
// when the game regains focus. A damaged file, or one whose prefs table is not ours, is logged and
// moved aside, never overwritten. A file that can be read but not written keeps its values in
// memory for the session, as does a store when no file can be used at all.
//
// Sets that belong together (an item and its price) go through commitTogether(), so that a
// process killed between them, or a write that fails, leaves all of them on disk or none.
class Prefs {
public:
    explicit Prefs(std::filesystem::path file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key stored with another type reads as the default.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Runs `changes` (sets and deletes on this store) as one commit: they reach the file all
    // together before it returns, or none of them does. Reads inside see the new values at once;
    // when the commit fails they still hold for the session, as a failed set does. A call inside
    // another joins the outer one. Another thread's sets wait until it has returned. False when
    // the changes were not saved.
    bool commitTogether(const std::function<void()>& changes);

    // Called, on the thread that set, each time a set, a delete or a commitTogether() could not
    // be saved, and for each change to a store whose file could not be used (a store made on
    // ":memory:" is not meant to keep anything and never calls it). One listener; empty removes it.
    void setNotSavedListener(std::function<void()> listener);

    // For tests: called at each named point of a write ("set <key>" before a key is written,
    // "delete <key>", "delete all", "commit" before commitTogether() commits). A hook that
    // returns false makes that write fail, as a full disk would. Process-wide; empty removes it.
    using WritePointHook = std::function<bool(std::string_view point)>;
    static void setWritePointHook(WritePointHook hook);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Folds the write-ahead log into the main file. Sets are durable without it.
    void save();

    // Picks up changes made by another process when a second or more of real time has passed
    // since the last look; `now` is real time in seconds. Called once a frame.
    void poll(double now);
    // Picks up changes made by another process now (the game regained focus).
    void refresh();

    // False when the store fell back to memory and nothing set will outlive the session.
    bool isPersistent() const { return db_ != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Corrupt, Failed };
    struct OpenOutcome {
        OpenResult result;
        std::string reason;
    };

    OpenOutcome openDatabase();
    bool keepReadOnlyCopy(std::string& reason);
    OpenOutcome checkContents();
    bool prepareStatements();
    void loadAll() const;
    void refreshIfChangedElsewhere() const;
    void closeDatabase();
    void store(std::string_view key, Value value);
    const Value* find(std::string_view key) const;
    bool run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    // Writes one change, or joins the open commitTogether(); false when it did not reach the file.
    bool write(sqlite3_stmt* statement, std::string_view point, std::string_view what, std::string_view key);
    bool exec(const char* sql, std::string_view what);
    void notSaved();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;

    // Recursive: the changes of commitTogether() run with it held, and set through the same calls.
    mutable std::recursive_mutex mutex_;
    // The file could not be used: nothing set outlives the session.
    bool unsaved_ = false;
    // Depth of commitTogether() calls, and whether every write of the outer one has gone well.
    int together_ = 0;
    bool togetherOk_ = true;
    std::function<void()> notSavedListener_;
    // Every key, so reads never touch the disk; reloaded when another connection changed the file.
    mutable std::map<std::string, Value, std::less<>> cache_;
    mutable std::int64_t knownDataVersion_ = 0;
    double lastPoll_ = 0;
};

} // namespace eng
