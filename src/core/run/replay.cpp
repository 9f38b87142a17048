/*
 * Plays a recorded run again without a window and reads the result from the score submission the
 * game itself sends. ReplaySession builds a fresh game on memory storage and turns each recorded
 * JSON request into the matching command. RunPlayer feeds it the commands due at each frame and
 * then the recorded time step, one frame per step(), while replay_run() drives the player to its
 * end within a time budget. A refused command ends the replay at once; otherwise it ends when the
 * steps run out, and the captured requests are searched for a result.
 */
#include "core/run/replay.h"

#include "core/run/run_player.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "core/backend/backend.h"
#include "core/commands/home_commands.h"
#include "core/commands/menu_commands.h"
#include "core/commands/mode_commands.h"
#include "core/commands/tile_commands.h"
#include "core/commands/winter_commands.h"
#include "core/io/storage.h"
#include "core/model/notation.h"
#include "core/rng.h"
#include "core/run/run_tap.h"
#include "core/screens/gauntlet_select.h"
#include "core/screens/ingame_menu.h"
#include "core/session.h"
#include "core/util.h"

namespace hx {

namespace {

using Json = nlohmann::ordered_json;

// Keeps what the replayed game sends; nothing is answered, so nothing is retried.
class CaptureTransport final : public Transport {
  public:
    // Keeps a reference to the caller's list, which must outlive the transport.
    explicit CaptureTransport(std::vector<HttpRequest>& sent) : sent_(sent) {}
    // The answer handler is dropped without being called, so to the game the request stays
    // unanswered.
    void send(HttpRequest request, AnswerHandler) override { sent_.push_back(std::move(request)); }
    void poll() override {}
    std::size_t in_flight() const override { return 0; }

  private:
    std::vector<HttpRequest>& sent_;
};

// The first submission to a daily or gauntlet board among the requests, read back from its body.
bool read_submission(const std::vector<HttpRequest>& sent, ReplayResult& result) {
    // The requests are in sending order and the first one to a matching path decides: if its body
    // is unusable the answer is false, and later ones are not tried.
    for (const HttpRequest& r : sent) {
        if (r.method != HttpMethod::POST) continue;
        for (Board board : {Board::DAILY, Board::GAUNTLET}) {
            const std::string path = board_info(board).submit_path;
            // Comparing only the end of the address makes the result independent of the host the
            // settings name.
            if (!r.url.ends_with(path)) continue;
            // With exceptions turned off, text that is not JSON gives a discarded value, which
            // fails is_object(). A missing key below reads as null and fails the integer test.
            Json body = Json::parse(r.body, nullptr, false);
            if (!body.is_object() || !body["score"].is_number_integer() || !body["won"].is_number_integer())
                return false;
            result.board = board;
            result.score = body["score"].get<std::int64_t>();
            result.won = body["won"].get<int>();
            // Attempt and uuid are optional: when absent or of another type, the result keeps the
            // values it came with.
            if (body.contains("attempt") && body["attempt"].is_number_integer())
                result.attempt = body["attempt"].get<int>();
            if (body.contains("uuid") && body["uuid"].is_string())
                result.uuid = body["uuid"].get<std::string>();
            return true;
        }
    }
    return false;
}

// One headless game: a session on files in memory, its clock fixed at the run's start, its
// leaderboard client writing into `sent`.
class ReplaySession {
  public:
    // The order matters. The clock is set before the session is made from it, and the backend is
    // in place before boot(). The recorded profile and settings go in after boot(), so they
    // override whatever it set up.
    ReplaySession(const RunRecord& run, std::vector<HttpRequest>& sent) : transport_(sent) {
        clock_.unix = run.now;
        clock_.local_seconds = 0;
        session_ = std::make_unique<Session>(std::make_unique<MemoryStorage>(), clock_);
        BackendHooks hooks;
        // The hooks capture this and look up session_ when called, so the object has to stay where
        // it was made.
        hooks.profile = [this] { return &session_->data.profile; };
        hooks.day_string = [this] { return Util::get_day_string(clock_); };
        // Draws from the cosmetic source, which leaves the settlement's own stream where it is.
        hooks.randi_range = [](int lo, int hi) { return process_rng().randi_range(lo, hi); };
        backend_ = std::make_unique<Backend>(transport_, default_leaderboard_settings(), std::move(hooks));
        session_->logic.backend = backend_.get();
        session_->boot();
        session_->dismiss_title();
        if (run.profile.is_object()) notation::read(run.profile, session_->data.profile);
        // Set after the profile is read, so the run's own tutorial value wins over the one in the
        // profile.
        session_->data.profile.tutorial = run.tutorial;
        session_->settings.user.gameplay = run.gameplay;
        // A gauntlet's missions are chosen on its set-up screen.
        if (run.mode == "gauntlet") {
            session_->logic.change_screen("gauntlet_select", PAGE_NEXT);
            // Constructing the screen is all that is needed; the object itself goes at the end of
            // the block.
            GauntletSelect screen(session_->data, session_->logic, clock_);
        }
    }
    // The menu acts on parts of the session, so it goes first. Members are destroyed in reverse
    // order, the backend before the session, so the session's pointer to it is cleared here or it
    // would dangle while the session is torn down.
    ~ReplaySession() {
        menu_.reset();
        session_->logic.backend = nullptr;
    }

    Session& session() { return *session_; }

    // Where the game stands, for a replay that ends without a result.
    std::string standing() const {
        const GameRecord* game = session_->data.game();
        return "on screen " + session_->logic.screen() +
               (game ? " at moon " + std::to_string(game->turn) : "") + " with " +
               std::to_string(session_->router.overlays().size()) + " overlays";
    }

    void frame(double dt) {
        session_->logic.frame(dt);
        // The clock moves after the frame, so a frame sees the time at which it began. Each step
        // is rounded to whole milliseconds: 1/60 s adds 17.
        clock_.msec += static_cast<std::uint64_t>(std::llround(dt * 1000.0));
    }

    // Plays one recorded request; false when the game refuses it (then it is not a run of this game).
    bool play(const Json& op);

  private:
    template <class Scope, class Command>
    bool submitted(Scope& scope, const Command& command) {
        // submit() answers with a refusal when there is one, so the negation reads as accepted.
        return !submit(scope, command);
    }
    std::optional<MapScope> map() {
        // Without tile actions there is no map to act on, and the caller treats the command as
        // refused.
        TileActions* actions = session_->game_screen.tile_actions();
        if (actions == nullptr) return std::nullopt;
        return MapScope{session_->logic, session_->data, *actions};
    }
    static std::optional<Cube> cube_of(const Json& op) {
        Cube c;
        // A cube that is missing, unreadable or not valid gives no value, so a bad position never
        // reaches a command.
        if (!op.contains("cube") || !notation::read(op["cube"], c) || !c.valid()) return std::nullopt;
        return c;
    }
    static bool integer(const Json& op, const char* key, int& out) {
        auto it = op.find(key);
        if (it == op.end() || !it->is_number_integer()) return false;
        // Accepts -1000000 to 1000000. The library keeps signed and unsigned numbers apart, and a
        // huge unsigned one could turn negative when read as signed: 18446744073709551615 would
        // become -1. So -1 only stands in here to pass the signed test, and the unsigned value is
        // compared as it is.
        const std::int64_t v = it->is_number_unsigned() ? -1 : it->get<std::int64_t>();
        if (v < -1000000 || v > 1000000 || (it->is_number_unsigned() && it->get<std::uint64_t>() > 1000000))
            return false;
        out = it->get<int>();
        return true;
    }
    bool map_command(const std::string& kind, const Json& op);

    // Clock and transport are declared before the session and backend built on them, so they are
    // destroyed after them.
    FixedClock clock_;
    CaptureTransport transport_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<Backend> backend_;
    // The in-game menu whose question is open: its answer acts through it.
    std::unique_ptr<IngameMenu> menu_;
};

bool ReplaySession::map_command(const std::string& kind, const Json& op) {
    std::optional<Cube> cube = cube_of(op);
    std::optional<MapScope> scope = map();
    if (!cube || !scope) return false;
    if (kind == "activate") {
        ActivateCommand c{*cube};
        // check() gives a reason when the command is not allowed; apply_checked() relies on that
        // test having passed just before.
        if (c.check(*scope)) return false;
        apply_checked(*scope, c);
        return true;
    }
    if (kind == "explore") {
        ExploreCommand c{*cube};
        if (c.check(*scope)) return false;
        apply_checked(*scope, c);
        return true;
    }
    if (kind == "cancel") {
        CancelCommand c{*cube};
        if (c.check(*scope)) return false;
        // Takes the session's confirm dialog along, the same one that confirm_yes and confirm_back
        // act on.
        apply_checked(*scope, c, session_->confirm);
        return true;
    }
    if (kind == "build") {
        auto building = op.find("building");
        if (building == op.end() || !building->is_string()) return false;
        return submitted(*scope, BuildCommand{*cube, building->get<std::string>()});
    }
    // Only raze is left here: play() passes on five kinds, and the other four have returned above.
    return submitted(*scope, RazeCommand{*cube});
}

// Expects a string under "op". Missing or mistyped arguments and unknown kinds return false, which
// the player reports as a refusal. Operations whose call gives no answer count as accepted.
bool ReplaySession::play(const Json& op) {
    Session& s = *session_;
    const std::string kind = op["op"].get<std::string>();
    ModeScope mode{s.data, s.logic, clock_};
    if (kind == "activate" || kind == "explore" || kind == "cancel" || kind == "build" || kind == "raze")
        return map_command(kind, op);
    if (kind == "winter_roll") return submitted(s.winter_overlay, WinterRollCommand{});
    if (kind == "winter_save") return submitted(s.winter_overlay, WinterSaveCommand{});
    if (kind == "winter_continue") return submitted(s.winter_overlay, WinterContinueCommand{});
    if (kind == "winter_entered") {
        s.winter_overlay.entry_finished();
        return true;
    }
    if (kind == "home_page") {
        s.home_overlay.switch_page();
        return true;
    }
    if (kind == "home_end") return submitted(s.home_overlay, HomeEndCommand{});
    if (kind == "home_close") return submitted(s.home_overlay, HomeCloseCommand{});
    if (kind == "end_settlement") return submitted(s.settlement_over, EndSettlementCommand{});
    if (kind == "confirm_yes") return submitted(s.confirm, ConfirmYesCommand{});
    if (kind == "confirm_back") return submitted(s.confirm, ConfirmBackCommand{});
    // Shared by the branches below. The && chains read the numbers from left to right before the
    // command is built, so a missing one stops the command from being submitted.
    int a = 0, b = 0, c = 0;
    if (kind == "choose_mastery")
        return integer(op, "index", a) && submitted(s.home_overlay, ChooseMasteryCommand{a});
    if (kind == "start_daily")
        return integer(op, "clan", a) && integer(op, "region", b) && integer(op, "setup", c) &&
               submitted(mode, StartDailyCommand{a, b, c});
    if (kind == "start_gauntlet")
        return integer(op, "quest", a) && integer(op, "region", b) && integer(op, "clan", c) &&
               submitted(mode, StartGauntletCommand{a, b, c});
    // A run saved and continued: the main menu shows once the run was left.
    if (kind == "continue_run") {
        if (!integer(op, "type", a)) return false;
        if (s.logic.screen() != "menu") s.logic.change_screen("menu", PAGE_BACK);
        return submitted(mode, ContinueRunCommand{a});
    }
    if (kind == "menu") {
        MenuAction action{};
        auto name = op.find("action");
        if (name == op.end() || !name->is_string() ||
            !menu_action_from_name(name->get<std::string>(), action))
            return false;
        Router& router = s.router;
        // Kept in a member because the menu must live on after this call; a later menu operation
        // replaces it. The closure refers to the session's router, which outlives the menu.
        menu_ = std::make_unique<IngameMenu>(s.data, s.logic, s.confirm, clock_,
                                             [&router] { router.close("menu"); });
        return submitted(*menu_, MenuCommand{action});
    }
    if (kind == "close") {
        auto key = op.find("key");
        // Closing an overlay counts as accepted only when the router reports success.
        return key != op.end() && key->is_string() && s.router.close(key->get<std::string>());
    }
    if (kind == "open") {
        auto key = op.find("key");
        if (key == op.end() || !key->is_string()) return false;
        s.logic.open_overlay(key->get<std::string>(), op.value("params", Json()));
        return true;
    }
    if (kind == "pause") {
        auto hard = op.find("hard");
        if (hard == op.end() || !hard->is_boolean()) return false;
        // A pause recorded without "by_player" counts as the player's own.
        s.logic.clock().set_paused_hard(hard->get<bool>(), op.value("by_player", true));
        return true;
    }
    if (kind == "select") {
        std::optional<Cube> cube = cube_of(op);
        if (!cube) return false;
        s.logic.tile_select(*cube);
        return true;
    }
    if (kind == "time_pause") {
        s.logic.clock().toggle_paused_time_only();
        return true;
    }
    if (kind == "screen") {
        auto key = op.find("key");
        if (key == op.end() || !key->is_string() || !integer(op, "animation", a)) return false;
        s.logic.change_screen(key->get<std::string>(), a);
        return true;
    }
    if (kind == "gameplay") {
        // Read into a fresh value first, so a failed read leaves the session's settings as they
        // were.
        GameplaySettings gameplay;
        if (!notation::read(op, gameplay)) return false;
        s.settings.user.gameplay = gameplay;
        return true;
    }
    return false;
}

}  // namespace

struct RunPlayer::Game {
    Game(const RunRecord& run, std::vector<HttpRequest>& sent) : session(run, sent) {}
    ReplaySession session;
};

// The replayed session takes this thread's requests only while it plays: a window showing it goes on
// recording (or not) for its own session in between.
class RunPlayer::Tap {
  public:
    // Attaches for one scope; the destructor detaches on each way out of step(), early returns
    // included. Copying is deleted because a copy would detach a second time.
    explicit Tap(Data* data) : data_(data) { run_tap::attach(data); }
    ~Tap() { run_tap::detach(data_); }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

  private:
    Data* data_;
};

RunPlayer::RunPlayer(const RunRecord& run) : run_(run) {
    // The session attaches itself as it is made: the thread is given back at once.
    game_ = std::make_unique<Game>(run_, sent_);
    run_tap::detach(&game_->session.session().data);
    total_frames_ = run_.frames();
    // A run may begin with a step of count 0, so the position is settled before the first frame is
    // asked for.
    skip_empty_steps();
}

RunPlayer::~RunPlayer() {
    // Its session was taken off at once; it leaves the thread's recorder as it found it.
    game_.reset();
}

Session& RunPlayer::session() {
    return game_->session.session();
}

void RunPlayer::skip_empty_steps() {
    // Must loop, not test once: with counts 2, 0, 3 the second frame moves the position from step
    // 0 past the empty step 1 to step 2. Otherwise the empty step would be played for one frame.
    while (steps_at_ < run_.steps.size() && done_in_step_ >= run_.steps[steps_at_].count) {
        ++steps_at_;
        done_in_step_ = 0;
    }
}

double RunPlayer::next_step() const {
    return steps_at_ < run_.steps.size() ? run_.steps[steps_at_].dt : 0;
}

bool RunPlayer::play_commands_due() {
    // Several commands may share a frame and play in recorded order. The list must be sorted by
    // frame, as the loop stops at the first command for another one. On refusal next_command_
    // stays on the refused command.
    while (next_command_ < run_.commands.size() && run_.commands[next_command_].frame == frame_) {
        if (!game_->session.play(run_.commands[next_command_].op)) {
            result_.outcome = ReplayResult::Outcome::REFUSED;
            result_.error = "command " + std::to_string(next_command_) + " (" +
                            run_.commands[next_command_].op.dump() + ") refused";
            return false;
        }
        ++next_command_;
        ++result_.commands;
    }
    return true;
}

bool RunPlayer::step() {
    if (ended_) return false;
    // Attached before the commands and until return, so commands and frame both run with this
    // session as the thread's recorder.
    Tap tap(&session().data);
    if (!play_commands_due()) {
        ended_ = true;
        return false;
    }
    // Tested after the commands, so one recorded after the last frame still plays: with 100 frames
    // in all, a command at frame 100 runs before the result is looked for.
    if (steps_at_ == run_.steps.size()) {
        ended_ = true;
        result_.outcome = read_submission(sent_, result_) ? ReplayResult::Outcome::SUBMITTED
                                                          : ReplayResult::Outcome::UNFINISHED;
        if (result_.outcome == ReplayResult::Outcome::UNFINISHED)
            result_.error = "no result " + game_->session.standing();
        return false;
    }
    game_->session.frame(run_.steps[steps_at_].dt);
    // Counted after the frame has run, so a command numbered n plays before the frame with index
    // n, counting from 0.
    ++frame_;
    ++result_.frames;
    ++done_in_step_;
    skip_empty_steps();
    return true;
}

ReplayResult replay_run(const RunRecord& run, const ReplayBudget& budget) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                              std::chrono::duration<double>(budget.max_seconds));
    RunPlayer player(run);
    // The deadline is looked at on frames 0, 1024, 2048 and so on, and not for a player already at
    // its end, so a finished run keeps its result even when late.
    for (;;) {
        // The clock is asked only now and then: it costs more than a frame of a quiet map.
        if ((player.frame() & 1023) == 0 && !player.at_end() && Steady::now() > deadline) {
            // A copy: it keeps the counts reached so far, and the player's own result stays
            // unchanged.
            ReplayResult over = player.result();
            over.outcome = ReplayResult::Outcome::OVER_BUDGET;
            over.error = "replay over its time budget";
            return over;
        }
        if (!player.step()) break;
    }
    return player.result();
}

}  // namespace hx
