#include "services/LocalGamesService.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "services/LeaderboardId.h"
#include "services/LeaderboardPanel.h"

namespace {
// Every statement is a constant; values only ever go in through bound parameters.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " leaderboard TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL)";
constexpr const char* kIndex =
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard, score DESC)";
constexpr const char* kInsert =
    "INSERT INTO scores (leaderboard, player, score, reported_at) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kTop =
    "SELECT player, score, reported_at FROM scores WHERE leaderboard = ?1"
    " ORDER BY score DESC, reported_at DESC, id DESC LIMIT ?2";

// A prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return stmt_; }
    bool bind(int i, const std::string& s) {
        return ok_ && sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()),
                                        SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool bind(int i, int64_t v) {
        return ok_ && sqlite3_bind_int64(stmt_, i, static_cast<sqlite3_int64>(v)) == SQLITE_OK;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

bool exec(sqlite3* db, const char* sql) {
    Statement st(db, sql);
    return st.ok() && sqlite3_step(st.get()) == SQLITE_DONE;
}

std::string localPlayerName() {
    const char* user = std::getenv("USER");
    return (user && *user) ? std::string(user) : std::string("Player");
}
}  // namespace

LocalGamesService::LocalGamesService()
    : shownLeaderboardId(services::kLeaderboardId), playerName_(localPlayerName()) {}

LocalGamesService::~LocalGamesService() { close(); }

void LocalGamesService::initialise(const GamesServiceConfig& /*config*/) { ensureOpen(); }

void LocalGamesService::signIn(Done done) {
    signedIn_ = true;
    if (done) done(true);
}

void LocalGamesService::reportScore(const std::string& leaderboardId, int64_t score, Done done) {
    bool ok = false;
    if (ensureOpen()) {
        Statement st(db_, kInsert);
        ok = st.bind(1, leaderboardId) && st.bind(2, playerName_) && st.bind(3, score) &&
             st.bind(4, static_cast<int64_t>(std::time(nullptr))) &&
             sqlite3_step(st.get()) == SQLITE_DONE;
        if (!ok) fail("could not store a score", false);
    }
    if (done) done(ok);
}

std::vector<LeaderboardEntry> LocalGamesService::topScores(const std::string& leaderboardId,
                                                           int count) {
    std::vector<LeaderboardEntry> out;
    if (count <= 0 || !ensureOpen()) return out;
    Statement st(db_, kTop);
    if (!st.bind(1, leaderboardId) || !st.bind(2, static_cast<int64_t>(count))) {
        fail("could not read the scores", false);
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        LeaderboardEntry e;
        e.rank = static_cast<int>(out.size()) + 1;
        const unsigned char* name = sqlite3_column_text(st.get(), 0);
        e.playerName.assign(name ? reinterpret_cast<const char*>(name) : "",
                            static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)));
        e.score = sqlite3_column_int64(st.get(), 1);
        e.reportedAt = sqlite3_column_int64(st.get(), 2);
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        fail("could not read the scores", false);
        out.clear();
    }
    return out;
}

void LocalGamesService::showLeaderboard() {
    engine::Scene* scene = panelScene ? panelScene : engine::scenes().current();
    if (!scene) return;
    LeaderboardPanel::open(*scene, topScores(shownLeaderboardId, LeaderboardPanel::kRows));
}

bool LocalGamesService::ensureOpen() {
    const std::string path = engine::dataDir() + "/" + kFileName;
    if (path != path_) {  // the data folder moved (tests, --data-dir): start over there
        close();
        path_ = path;
        broken_ = false;
        logged_ = false;
    }
    if (db_) return true;
    if (broken_) return false;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        fail("could not open the store", true);
        return false;
    }
    // Another copy of the game may be writing; wait a moment rather than fail at once.
    sqlite3_busy_timeout(db_, 250);
    if (!exec(db_, kCreate) || !exec(db_, kIndex)) {
        fail("could not prepare the store", true);
        return false;
    }
    return true;
}

void LocalGamesService::fail(const char* what, bool closeStore) {
    if (!logged_) {
        std::string line = std::string("Leaderboard store: ") + what;
        if (db_) line += std::string(" (") + sqlite3_errmsg(db_) + ")";
        engine::logLine(line);
        logged_ = true;
    }
    if (closeStore) {
        broken_ = true;
        close();
    }
}

void LocalGamesService::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}
