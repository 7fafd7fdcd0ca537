#include "services/OnlineGamesService.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "services/BoardPlayerFile.h"
#include "services/LeaderboardId.h"
#include "services/LeaderboardPanel.h"
#include "services/OnlineBoard.h"

namespace {
using Clock = std::chrono::steady_clock;

// What the screen asked for and what came back; the screen reads it in a frame.
struct Fetch {
    explicit Fetch(std::string b) : board(std::move(b)) {}
    const std::string board;
    std::mutex mutex;
    bool done = false;
    bool online = false;
    std::vector<LeaderboardEntry> rows;
    std::optional<OwnPlace> own;
};
}  // namespace

// Everything the sender thread touches. It is shared with the thread, so a thread that quitting
// could not wait for still has what it needs; after `stopping` it touches nothing else (the
// local store and the log belong to the run) and only ends.
struct OnlineGamesService::Worker {
    Worker(engine::HttpUrl url, const Tuning& t, LocalGamesService& store)
        : board(std::move(url), t.timeouts),
          tuning(t),
          sink(engine::currentLogSink()),
          local(store),
          retryMs(t.firstRetryMs) {}

    OnlineBoard board;
    const Tuning tuning;
    engine::LogSink& sink;
    LocalGamesService& local;  // only while !stopping, and only through askLocal
    std::string playerPath;
    // False in a second copy of the game on the same data folder: the copy that holds the folder
    // keeps the player file.
    bool mayKeepPlayer = true;

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool ended = false;
    bool sendWanted = true;  // an earlier run may have left reports
    int localCalls = 0;
    Clock::time_point notBefore{};
    std::shared_ptr<Fetch> fetch;

    // The sender's own.
    std::optional<BoardPlayer> player;
    int retryMs;
    bool down = false;
    bool signInRefusalLogged = false;

    bool stopped() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Log lines stop with the service: the run's log may be gone after it.
    void log(const std::string& line) {
        std::lock_guard lock(mutex);
        if (!stopping) engine::logLineTo(sink, line);
    }

    // One call into the local store, answered on its worker; nothing once stopping.
    template <class T, class Ask>
    std::optional<T> askLocal(Ask ask) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return std::nullopt;
            ++localCalls;
        }
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> answer = promise->get_future();
        ask(local, [promise](T value) { promise->set_value(std::move(value)); });
        T value = answer.get();
        {
            std::lock_guard lock(mutex);
            --localCalls;
        }
        changed.notify_all();
        return value;
    }

    void run() {
        std::string problem;
        std::optional<BoardPlayer> kept = online::loadPlayer(playerPath, problem);
        if (!problem.empty())
            log("Online board: " + std::string(online::kPlayerFile) + " cannot be used (" +
                problem + "); signing in as a new player");
        // A player of another board is not one of this board's.
        if (kept && kept->url == board.url().text()) player = std::move(kept);

        std::unique_lock lock(mutex);
        for (;;) {
            const auto sendDue = [&] { return sendWanted && Clock::now() >= notBefore; };
            while (!stopping && !fetch && !sendDue()) {
                if (sendWanted) changed.wait_until(lock, notBefore);
                else changed.wait(lock);
            }
            if (stopping) break;
            std::shared_ptr<Fetch> wanted = std::move(fetch);
            fetch.reset();
            const bool send = sendDue();
            if (send) sendWanted = false;
            lock.unlock();
            // The reports first: the board the screen shows then has the player's last games.
            if (send) sendPending();
            if (wanted) fetchBoard(*wanted);
            lock.lock();
        }
        ended = true;
        changed.notify_all();
    }

    // --- on the sender thread

    void reachable() {
        retryMs = tuning.firstRetryMs;
        if (!down) return;
        down = false;
        log("Online board back at " + board.url().text() + "; sending the scores kept for it");
    }

    // The pending reports wait for the next try: when the board said, else after a delay that
    // doubles with every failure in a row.
    void later(const BoardAnswer& a) {
        if (a.unreachable() && !down) {
            down = true;
            log("Online board unreachable at " + board.url().text() + " (" + a.reason +
                "); scores are kept and sent when it is back");
        }
        int delayMs = retryMs;
        if (a.retryAfterSeconds >= 0) delayMs = std::clamp(a.retryAfterSeconds, 1, 3600) * 1000;
        else retryMs = std::min(retryMs * 2, tuning.lastRetryMs);
        std::lock_guard lock(mutex);
        sendWanted = true;
        notBefore = Clock::now() + std::chrono::milliseconds(delayMs);
    }

    bool ensurePlayer() {
        if (player) return true;
        BoardPlayer fresh;
        const std::string name = newDuckName();
        const BoardAnswer a = board.signIn(name, fresh);
        if (a.kind != BoardAnswer::Kind::Done) {
            if (a.kind == BoardAnswer::Kind::Refused)
                log("Online board refused a sign-in (" + std::to_string(a.status) + " " + a.reason +
                    "); trying again later");
            later(a);
            return false;
        }
        reachable();
        if (stopped()) return false;
        std::string error;
        if (!mayKeepPlayer)
            log("Online board: another copy of the game holds the data folder; this run plays on "
                "as a player of its own");
        else if (!online::savePlayer(playerPath, fresh, error))
            log("Online board: could not keep the player in " + std::string(online::kPlayerFile) +
                " (" + error + "); this run plays on as them");
        log("Online board: signed in as " + name);
        player = std::move(fresh);
        return true;
    }

    void sendPending() {
        if (!ensurePlayer()) return;
        bool signedInAgain = false;
        for (;;) {
            std::optional<std::optional<LocalGamesService::Report>> next =
                askLocal<std::optional<LocalGamesService::Report>>(
                    [](LocalGamesService& l, auto answer) { l.oldestReport(std::move(answer)); });
            if (!next || !*next) return;  // quitting, or nothing left to send
            const LocalGamesService::Report& r = **next;
            const BoardAnswer a =
                board.report(*player, r.leaderboard, r.reportId, r.score, r.playedAt,
                             static_cast<int64_t>(std::time(nullptr)));
            if (stopped()) return;  // the report stays pending; its id keeps a resend single
            switch (a.kind) {
                case BoardAnswer::Kind::Done: reachable(); break;
                case BoardAnswer::Kind::Refused:
                    log("Online board refused a score of " + std::to_string(r.score) + " (" +
                        std::to_string(a.status) + " " + a.reason + "); it is dropped");
                    break;
                case BoardAnswer::Kind::SignInAgain:
                    if (signedInAgain) return later(a);
                    signedInAgain = true;
                    player.reset();
                    if (!ensurePlayer()) return;
                    continue;
                case BoardAnswer::Kind::Later: return later(a);
            }
            const std::optional<bool> gone =
                askLocal<bool>([id = r.reportId](LocalGamesService& l, auto answer) {
                    l.forgetReport(id, std::move(answer));
                });
            // A report the store could not let go of would be sent again at once: wait instead
            // (the board counts it once whenever it comes).
            if (gone && !*gone) {
                BoardAnswer kept;
                kept.status = 200;  // the board has it: not a sign of the board being down
                return later(kept);
            }
            if (!gone) return;
        }
    }

    void fetchBoard(Fetch& f) {
        std::vector<LeaderboardEntry> rows;
        std::optional<OwnPlace> own;
        const BoardAnswer a = board.top(f.board, kTopCount, rows);
        const bool online = a.kind == BoardAnswer::Kind::Done;
        if (online) {
            if (player) board.place(f.board, player->playerId, own);
            const bool wasDown = down;
            reachable();
            std::lock_guard lock(mutex);
            // The board is back: what waits for it goes now rather than at the next try (a
            // board that asked for a pause while up still gets it).
            if (wasDown && sendWanted) notBefore = Clock::now();
        } else if (a.unreachable() && !down) {
            down = true;
            log("Online board unreachable at " + board.url().text() + " (" + a.reason +
                "); showing the scores on this computer");
        }
        std::lock_guard lock(f.mutex);
        f.online = online;
        f.rows = std::move(rows);
        f.own = own;
        f.done = true;
    }
};

OnlineGamesService::OnlineGamesService(engine::HttpUrl board)
    : OnlineGamesService(std::move(board), Tuning{}) {}

OnlineGamesService::OnlineGamesService(engine::HttpUrl board, Tuning tuning)
    : url_(std::move(board)), tuning_(tuning) {}

OnlineGamesService::~OnlineGamesService() {
    if (!worker_) return;
    Worker& w = *worker_;
    {
        std::lock_guard lock(w.mutex);
        w.stopping = true;
    }
    w.changed.notify_all();
    w.board.stop();
    std::unique_lock lock(w.mutex);
    // A call into the local store is disk work, soon over; it must be, before the store goes.
    w.changed.wait(lock, [&] { return w.localCalls == 0; });
    // A request broken off ends at once; a connection still being made may not: it is left to
    // end on its own, with the shared state it keeps.
    const bool ended = w.changed.wait_for(lock, std::chrono::milliseconds(tuning_.quitGraceMs),
                                          [&] { return w.ended; });
    lock.unlock();
    if (ended) thread_.join();
    else thread_.detach();
}

void OnlineGamesService::start() {
    if (worker_) return;
    worker_ = std::make_shared<Worker>(url_, tuning_, local_);
    worker_->playerPath = engine::dataDir() + "/" + online::kPlayerFile;
    worker_->mayKeepPlayer = engine::dataDirWritable();
    thread_ = std::thread([w = worker_] { w->run(); });
}

void OnlineGamesService::initialise(const GamesServiceConfig& config) {
    local_.initialise(config);
    start();
}

void OnlineGamesService::signIn(Done done) { local_.signIn(std::move(done)); }

void OnlineGamesService::reportScore(const std::string& leaderboardId, int64_t score, Done done) {
    start();
    std::string reportId = engine::randomHex(16);
    if (reportId.empty()) {
        // Without the kernel's randomness no id can be trusted to be this report's alone.
        engine::logLine("Online board: no random report id; the score stays on this computer");
        local_.reportScore(leaderboardId, score, std::move(done));
        return;
    }
    // The report goes into the store's queue before the sender hears of it, so the sender's
    // next look at the store finds it.
    local_.reportScoreToSend(leaderboardId, score, std::move(reportId), std::move(done));
    {
        std::lock_guard lock(worker_->mutex);
        worker_->sendWanted = true;
    }
    worker_->changed.notify_all();
}

void OnlineGamesService::showLeaderboard() {
    start();
    engine::Scene* scene = panelScene ? panelScene : engine::scenes().current();
    if (!scene) return;
    const std::string& board = local_.shownLeaderboardId;
    LeaderboardPanel& panel =
        LeaderboardPanel::open(*scene, local_.topScores(board, LeaderboardPanel::kRows));
    panel.showBoardLine(LeaderboardPanel::BoardLine::Loading);
    auto fetch = std::make_shared<Fetch>(board);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->fetch = fetch;
    }
    worker_->changed.notify_all();
    panel.awaiting = [fetch](LeaderboardPanel& p) {
        std::lock_guard lock(fetch->mutex);
        if (!fetch->done) return false;
        if (fetch->online) {
            p.fill(fetch->rows, LeaderboardPanel::kMostRows);
            p.showOwnPlace(fetch->own);
            p.showBoardLine(LeaderboardPanel::BoardLine::Online);
        } else {
            p.showBoardLine(LeaderboardPanel::BoardLine::ThisComputer);
        }
        return true;
    };
}
