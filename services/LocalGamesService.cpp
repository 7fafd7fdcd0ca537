#include "services/LocalGamesService.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "services/LeaderboardId.h"
#include "services/LeaderboardPanel.h"

namespace {

namespace fs = std::filesystem;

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
// The scores still to be sent to the online board, oldest first by their row.
constexpr const char* kCreateReports =
    "CREATE TABLE IF NOT EXISTS online_reports ("
    " id INTEGER PRIMARY KEY,"
    " report_id TEXT NOT NULL UNIQUE,"
    " leaderboard TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " played_at INTEGER NOT NULL)";
// A report id already kept (a second store of the same waiting score) stays as it was.
constexpr const char* kInsertReport =
    "INSERT OR IGNORE INTO online_reports (report_id, leaderboard, score, played_at)"
    " VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kReports =
    "SELECT report_id, leaderboard, score, played_at FROM online_reports ORDER BY id LIMIT ?1";
constexpr const char* kForgetReport = "DELETE FROM online_reports WHERE report_id = ?1";
constexpr const char* kTop =
    "SELECT player, score, reported_at FROM scores WHERE leaderboard = ?1"
    " ORDER BY score DESC, reported_at DESC, id DESC LIMIT ?2";
// Walks every page of the file once, so a store cut short or overwritten is found at open
// rather than halfway through a write.
constexpr const char* kQuickCheck = "PRAGMA quick_check(1)";
// Takes the write lock at the start, so a store busy with another copy of the game fails
// here, before any row, and never halfway.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
// Opening: reads the schema first and writes only what a fresh store lacks.
constexpr const char* kBeginDeferred = "BEGIN";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// The files SQLite keeps beside a store; a damaged store is moved aside with all of them.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// A prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql)
        : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    // A failed bind is kept as the statement's result.
    bool bind(int i, const std::string& s) {
        if (rc_ == SQLITE_OK)
            rc_ =
                sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return rc_ == SQLITE_OK;
    }
    bool bind(int i, int64_t v) {
        if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_int64(stmt_, i, static_cast<sqlite3_int64>(v));
        return rc_ == SQLITE_OK;
    }
    // Runs a statement that returns no rows; SQLITE_OK when it did.
    int run() {
        if (rc_ != SQLITE_OK) return rc_;
        const int rc = sqlite3_step(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int exec(sqlite3* db, const char* sql) { return Statement(db, sql).run(); }

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Anything other than an SQLite file: left to SQLite, such a file would be refused, but the
// journal or log beside it deleted on the way, and those are kept with the damaged store.
bool foreignFile(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0) return false;  // missing or new: SQLite makes it; unreadable: it says so
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    char head[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.read(head, sizeof head);
    return in.gcount() != static_cast<std::streamsize>(sizeof head) ||
           !std::equal(head, head + sizeof head, kMagic);
}

// Renames `from` to `to` unless `to` exists: a kept copy is never written over.
bool moveKeeping(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    if (errno == EEXIST) return false;
    std::error_code ec;  // a file system without hard links
    if (fs::exists(to, ec) || ec) return false;
    fs::rename(from, to, ec);
    return !ec;
}

// leaderboard.sqlite.bad-20250101-093000, with -2, -3... when that name is taken, the same for
// every companion file so that the set still opens together.
std::string keptName(const std::string& path) {
    const std::string stamp = engine::fileStamp();
    const auto taken = [&](const std::string& name) {
        std::error_code ec;
        bool any = fs::exists(name, ec);
        for (const char* c : kCompanions) any = any || fs::exists(name + c, ec);
        return any;
    };
    std::string name = path + ".bad-" + stamp;
    for (int n = 2; taken(name) && n < 1000; ++n)
        name = path + ".bad-" + stamp + "-" + std::to_string(n);
    return name;
}

std::string localPlayerName() {
    const char* user = std::getenv("USER");
    return (user && *user) ? std::string(user) : std::string("Player");
}
}  // namespace

LocalGamesService::LocalGamesService()
    : shownLeaderboardId(services::kLeaderboardId), playerName_(localPlayerName()) {}

LocalGamesService::~LocalGamesService() {
    worker_.post([this] { close(); });
    worker_.wait();
}

namespace {
std::string storePath() { return engine::dataDir() + "/" + LocalGamesService::kFileName; }
}  // namespace

void LocalGamesService::initialise(const GamesServiceConfig& /*config*/) {
    worker_.post([this, path = storePath()] {
        followDataDir(path);
        ensureOpen();
    });
}

void LocalGamesService::wait() {
    worker_.wait();
    deliver();
}

void LocalGamesService::deliver() {
    std::vector<std::pair<Done, bool>> finished;
    {
        std::lock_guard lock(finishedMutex_);
        finished.swap(finished_);
    }
    for (auto& [done, stored] : finished) done(stored);
}

void LocalGamesService::signIn(Done done) {
    signedIn_ = true;
    if (done) done(true);
}

void LocalGamesService::reportScore(const std::string& leaderboardId, int64_t score, Done done) {
    post({leaderboardId, playerName_, score, static_cast<int64_t>(std::time(nullptr)), ""},
         std::move(done));
}

void LocalGamesService::reportScoreToSend(const std::string& leaderboardId, int64_t score,
                                          std::string reportId, Done done) {
    post({leaderboardId, playerName_, score, static_cast<int64_t>(std::time(nullptr)),
          std::move(reportId)},
         std::move(done));
}

void LocalGamesService::oldestReport(std::function<void(std::optional<Report>)> answer) {
    worker_.post([this, answer = std::move(answer)] {
        std::vector<Report> oldest = storedReports(1);
        answer(oldest.empty() ? std::nullopt : std::optional<Report>(std::move(oldest[0])));
    });
}

void LocalGamesService::forgetReport(std::string reportId, std::function<void(bool)> answer) {
    worker_.post([this, id = std::move(reportId), answer = std::move(answer)] {
        bool gone = false;
        if (!path_.empty() && ensureOpen()) {
            Statement st(db_, kForgetReport);
            gone = st.bind(1, id) && st.run() == SQLITE_OK;
            if (!gone) {
                lastError_ = sqlite3_errmsg(db_);
                unavailable("could not mark a score as sent");
            }
        }
        answer(gone);
    });
}

std::vector<LocalGamesService::Report> LocalGamesService::reportsToSend() {
    std::vector<Report> out;
    worker_.post([&] { out = storedReports(-1); });
    worker_.wait();
    return out;
}

std::vector<LocalGamesService::Report> LocalGamesService::storedReports(int count) {
    std::vector<Report> out;
    // Before the data folder is known there is no store to read (and "" would be a temporary).
    if (path_.empty()) return out;
    if (!waiting_.empty()) storeWaiting();
    if (!ensureOpen()) return out;
    Statement st(db_, kReports);
    int rc = st.rc();
    if (st.bind(1, static_cast<int64_t>(count))) {
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            Report r;
            const unsigned char* id = sqlite3_column_text(st.get(), 0);
            const unsigned char* board = sqlite3_column_text(st.get(), 1);
            r.reportId = id ? reinterpret_cast<const char*>(id) : "";
            r.leaderboard = board ? reinterpret_cast<const char*>(board) : "";
            r.score = sqlite3_column_int64(st.get(), 2);
            r.playedAt = sqlite3_column_int64(st.get(), 3);
            out.push_back(std::move(r));
        }
    }
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(db_);
        out.clear();
        unavailable("could not read the scores to send");
    }
    return out;
}

void LocalGamesService::post(Waiting w, Done done) {
    deliver();
    worker_.post([this, path = storePath(), w = std::move(w), done = std::move(done)]() mutable {
        followDataDir(path);
        waiting_.push_back(std::move(w));
        const bool stored = storeWaiting();
        if (!stored && waiting_.size() > kMaxWaiting) {
            waiting_.pop_front();
            if (!droppedLogged_) {
                engine::logLine("Leaderboard store: " + std::to_string(kMaxWaiting) +
                                " scores waiting, dropping the oldest");
                droppedLogged_ = true;
            }
        }
        if (done) {
            std::lock_guard lock(finishedMutex_);
            finished_.emplace_back(std::move(done), stored);
        }
    });
}

std::vector<LeaderboardEntry> LocalGamesService::topScores(const std::string& leaderboardId,
                                                           int count) {
    std::vector<LeaderboardEntry> out;
    if (count <= 0) return out;
    worker_.post([&, path = storePath()] {
        followDataDir(path);
        out = storedTop(leaderboardId, count);
    });
    wait();
    return out;
}

std::vector<LeaderboardEntry> LocalGamesService::storedTop(const std::string& leaderboardId,
                                                           int count) {
    std::vector<LeaderboardEntry> out;
    if (!waiting_.empty()) storeWaiting();

    // The waiting scores first, newest first: they were reported after every stored one, so
    // among equal scores and dates they are the newer.
    for (auto w = waiting_.rbegin(); w != waiting_.rend(); ++w)
        if (w->leaderboard == leaderboardId) out.push_back({0, w->player, w->score, w->reportedAt});
    const size_t waitingShown = out.size();

    if (ensureOpen()) {
        Statement st(db_, kTop);
        int rc = st.rc();
        if (st.bind(1, leaderboardId) && st.bind(2, static_cast<int64_t>(count))) {
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                LeaderboardEntry e;
                const unsigned char* name = sqlite3_column_text(st.get(), 0);
                e.playerName.assign(name ? reinterpret_cast<const char*>(name) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)));
                e.score = sqlite3_column_int64(st.get(), 1);
                e.reportedAt = sqlite3_column_int64(st.get(), 2);
                out.push_back(std::move(e));
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = st.rc();
        }
        if (rc == SQLITE_OK) {
            if (waiting_.empty()) available(0);
        } else {
            lastError_ = sqlite3_errmsg(db_);
            out.resize(waitingShown);  // what the store gave so far is not the whole list
            close();
            if (!isDamage(rc) || !replaceDamaged()) unavailable("could not read the scores");
        }
    }

    std::stable_sort(
        out.begin(), out.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
            return a.score != b.score ? a.score > b.score : a.reportedAt > b.reportedAt;
        });
    if (out.size() > static_cast<size_t>(count)) out.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < out.size(); ++i) out[i].rank = static_cast<int>(i) + 1;
    return out;
}

void LocalGamesService::showLeaderboard() {
    engine::Scene* scene = panelScene ? panelScene : engine::scenes().current();
    if (!scene) return;
    LeaderboardPanel::open(*scene, topScores(shownLeaderboardId, LeaderboardPanel::kRows));
}

void LocalGamesService::followDataDir(const std::string& path) {
    if (path == path_) return;
    // The data folder moved (tests, --data-dir): start over there, with the waiting scores.
    close();
    path_ = path;
    down_ = false;
    droppedLogged_ = false;
}

bool LocalGamesService::ensureOpen() {
    if (db_) return true;
    int rc = openAndPrepare();
    if (isDamage(rc) && replaceDamaged()) rc = openAndPrepare();
    if (rc == SQLITE_OK) return true;
    unavailable("could not open the store");
    return false;
}

int LocalGamesService::openAndPrepare() {
    close();
    if (foreignFile(path_)) {
        lastError_ = sqlite3_errstr(SQLITE_NOTADB);
        return SQLITE_NOTADB;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
        // Another copy of the game may be writing; wait a moment rather than fail at once.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // A page cache of a few dozen pages holds the index's top; SQLite's default of 2 MB
        // would let a long run's memory creep up with every score stored.
        sqlite3_exec(db_, "PRAGMA cache_size = -128", nullptr, nullptr, nullptr);
        Statement check(db_, kQuickCheck);
        rc = check.rc();
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check.get());
            if (rc == SQLITE_ROW) {
                const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
                const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
                if (text == "ok") {
                    rc = SQLITE_OK;
                } else {
                    lastError_ = text;
                    close();
                    return SQLITE_CORRUPT;
                }
            }
        }
    }
    // The tables and the index in one transaction: a fresh store is made with one journal's
    // syncs rather than three, and a store that has them all writes nothing here. A failure
    // halfway is undone as the connection closes below.
    if (rc == SQLITE_OK) rc = exec(db_, kBeginDeferred);
    if (rc == SQLITE_OK) rc = exec(db_, kCreate);
    if (rc == SQLITE_OK) rc = exec(db_, kIndex);
    if (rc == SQLITE_OK) rc = exec(db_, kCreateReports);
    if (rc == SQLITE_OK) rc = exec(db_, kCommit);
    if (rc != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
    }
    return rc;
}

bool LocalGamesService::replaceDamaged() {
    close();
    const std::string kept = keptName(path_);
    if (!moveKeeping(path_, kept)) {
        lastError_ = "damaged (" + lastError_ + ") and could not be moved aside";
        return false;
    }
    for (const char* c : kCompanions) {
        std::error_code ec;
        if (fs::exists(path_ + c, ec) && !moveKeeping(path_ + c, kept + c)) {
            // Left beside a fresh store, a journal would be played into it.
            lastError_ =
                "damaged, and its " + std::string(c + 1) + " file could not be moved aside";
            return false;
        }
    }
    engine::logLine("Leaderboard store: damaged (" + lastError_ + "), kept as " +
                    fs::path(kept).filename().string() + ", starting a fresh one");
    return true;
}

bool LocalGamesService::storeWaiting() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool openedEarlier = db_ != nullptr;
        if (!ensureOpen()) return false;
        const int rc = insertWaiting();
        if (rc == SQLITE_OK) {
            const size_t stored = waiting_.size();
            waiting_.clear();
            available(stored);
            return true;
        }
        close();
        // A connection opened earlier may be left on a file that was replaced or moved since:
        // one fresh open settles it. Waiting out a lock again would only double the hitch.
        const int primary = rc & 0xff;
        const bool retry =
            attempt == 0 &&
            (isDamage(rc) ? replaceDamaged()
                          : openedEarlier && primary != SQLITE_BUSY && primary != SQLITE_LOCKED);
        if (!retry) break;
    }
    unavailable("could not store a score");
    return false;
}

int LocalGamesService::insertWaiting() {
    int rc = exec(db_, kBegin);
    if (rc == SQLITE_OK) {
        Statement st(db_, kInsert);
        Statement report(db_, kInsertReport);
        for (const Waiting& w : waiting_) {
            if (!st.bind(1, w.leaderboard) || !st.bind(2, w.player) || !st.bind(3, w.score) ||
                !st.bind(4, w.reportedAt))
                break;
            if (const int step = sqlite3_step(st.get()); step != SQLITE_DONE) {
                rc = step;
                break;
            }
            sqlite3_reset(st.get());
            if (w.reportId.empty()) continue;
            if (!report.bind(1, w.reportId) || !report.bind(2, w.leaderboard) ||
                !report.bind(3, w.score) || !report.bind(4, w.reportedAt))
                break;
            if (const int step = sqlite3_step(report.get()); step != SQLITE_DONE) {
                rc = step;
                break;
            }
            sqlite3_reset(report.get());
        }
        if (rc == SQLITE_OK) rc = st.rc();
        if (rc == SQLITE_OK) rc = report.rc();
        if (rc == SQLITE_OK) rc = exec(db_, kCommit);
    }
    // A committed store is whole: in the browser, that is the moment to copy it to storage.
    if (rc == SQLITE_OK) engine::persistFiles();
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) exec(db_, kRollback);
    }
    return rc;
}

void LocalGamesService::unavailable(const char* what) {
    close();
    if (down_) return;
    engine::logLine(std::string("Leaderboard store unavailable: ") + what + " (" + lastError_ +
                    "); scores wait in memory and go in at a later report");
    down_ = true;
}

void LocalGamesService::available(size_t stored) {
    if (!down_) return;
    engine::logLine("Leaderboard store back: " + std::to_string(stored) + " waiting score" +
                    (stored == 1 ? "" : "s") + " stored");
    down_ = false;
    droppedLogged_ = false;
}

void LocalGamesService::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}
