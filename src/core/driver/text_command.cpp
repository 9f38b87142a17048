/*
 * Renders game texts on request, so that a client can read what the screens would show without
 * opening them. cmd_text picks one of four handlers by `what`, sets the language and passes the
 * whole command on; the handler checks its arguments, finds the record or key, and lets Stringify
 * or the translation write the text. Effect records are passed as pointers into the configuration
 * or the running game, or into a scratch record owned by the caller. Apart from the language of
 * the shared translation, the code here changes no state.
 */
#include "core/driver/text_command.h"

#include <cmath>
#include <limits>

#include "core/config/buildings.h"
#include "core/config/challenges.h"
#include "core/config/clans.h"
#include "core/config/constants.h"
#include "core/config/curiosities.h"
#include "core/config/events.h"
#include "core/config/terrain.h"
#include "core/driver/args.h"
#include "core/text/stringify.h"
#include "core/text/translation.h"

namespace hx::driver {

namespace {

// Far above any text of the game; a key from outside may repeat a placeholder a million times.
constexpr std::size_t max_text_bytes = 1u << 20;

Reply text_reply(std::string text) {
    Reply r;
    r.fields["text"] = std::move(text);
    return r;
}

// An index argument of an object into a table of `size` rows.
bool index_of(Args& args, const char* key, std::size_t size, std::size_t& out, std::string& error) {
    std::int64_t i = 0;
    // The size is made signed before 1 is subtracted, so an empty table gives the range 0 to -1,
    // which no index fits, instead of wrapping round. A table of 5 rows takes 0 to 4.
    if (!args.integer(key, i, 0, static_cast<std::int64_t>(size) - 1)) {
        error = args.error();
        return false;
    }
    out = static_cast<std::size_t>(i);
    return true;
}

// Returns nullptr in every case, so a caller can set the message and leave in one statement.
const EffectRecord* fail(std::string& error, std::string why) {
    error = std::move(why);
    return nullptr;
}

// The effect record an `object` argument names; nullptr with `error` set when it names none. Objects
// that have no effects (an arrival event) give an empty record, which renders as the empty text.
const EffectRecord* object_effects(Driver& d, const Json& object, EffectRecord& scratch, std::string& error) {
    // Static, because its address is returned and must stay valid after the call.
    static const EffectRecord none;
    if (!object.is_object() || object.empty()) {
        return fail(error, "argument object must name one thing, such as {\"building\": \"kiln\"}");
    }
    // The keys are tried in the order below and the first one present decides: an object with both
    // "building" and "clan" is read as a building, and the clan is ignored.
    Args args(object);
    std::size_t i = 0;
    std::string key;
    if (object.contains("building")) {
        if (!args.string("building", key)) return fail(error, args.error());
        if (const auto* b = Config::building_of(key)) return &b->effects;
        return fail(error, "no building " + key);
    }
    if (object.contains("clan"))
        return index_of(args, "clan", Config::clans.size(), i, error) ? &Config::clans[i].effects : nullptr;
    if (object.contains("difficulty"))
        return index_of(args, "difficulty", Config::difficulty.size(), i, error)
                   ? &Config::difficulty[i].effects
                   : nullptr;
    if (object.contains("perk")) {
        if (!index_of(args, "perk", Config::perks.size(), i, error)) return nullptr;
        // As the renown screen shows it: at the rank bought, or rank 1 while none is.
        const auto& ranks = d.session().data.profile.perks;
        // The profile's list may be shorter than the table of perks; a missing entry counts like
        // rank 0 and shows rank 1.
        int rank = i < ranks.size() && ranks[i] > 0 ? ranks[i] : 1;
        // This record is computed for the rank and stored nowhere else, so it goes into the
        // caller's scratch. The pointer returned is good only as long as that scratch is.
        scratch = Config::perk_effects(Config::perks[i], rank);
        return &scratch;
    }
    if (object.contains("mastery")) {
        std::size_t tier = 0;
        if (!index_of(args, "mastery", Config::masteries.size(), i, error)) return nullptr;
        const auto& tiers = Config::masteries[i].tiers;
        // The limit is the number of tiers of this one mastery, so its index has to be checked
        // first.
        if (!index_of(args, "tier", tiers.size(), tier, error)) return nullptr;
        return &tiers[tier].effects;
    }
    if (object.contains("curiosity"))
        return index_of(args, "curiosity", Config::curiosities.size(), i, error)
                   ? &Config::curiosities[i].effects
                   : nullptr;
    // A landmark has no table of its own: the index is that of the region it belongs to.
    if (object.contains("landmark"))
        return index_of(args, "landmark", Config::regions.size(), i, error)
                   ? &Config::regions[i].landmark.effects
                   : nullptr;
    if (object.contains("event")) {
        if (!args.string("event", key)) return fail(error, args.error());
        const Event* e = Config::events.find(key);
        if (!e) return fail(error, "no event " + key);
        // Takes the address of the value inside the optional, so nothing is copied. An event
        // without effects gives the empty record and not an error.
        return e->effects ? &*e->effects : &none;
    }
    if (object.contains("daily")) {
        if (!index_of(args, "daily", Config::daily.size(), i, error)) return nullptr;
        return Config::daily[i].effects ? &*Config::daily[i].effects : &none;
    }
    if (object.contains("gauntlet")) {
        bool on = false;
        // The value carries no choice, so false is refused just like a value of the wrong type.
        if (!args.boolean("gauntlet", on) || !on) return fail(error, "argument gauntlet must be true");
        return &Config::gauntlet().effects;
    }
    if (object.contains("artifact")) {
        if (!args.string("artifact", key)) return fail(error, args.error());
        // Artifacts are looked up in the running game, not in the configuration. The pointer leads
        // into the game's record, so it should be used before anything changes that game.
        const GameRecord* game = d.session().data.game();
        if (!game) return fail(error, "no game running");
        const Artifact* a = game->artifacts.find(key);
        if (!a) return fail(error, "the game holds no artifact " + key);
        return a->effects ? &*a->effects : &none;
    }
    return fail(error, "argument object names nothing the game renders");
}

Reply text_effects(Driver& d, const Json& command) {
    Args args(command);
    const Json* object = args.value("object");
    if (!object) return refuse(args.error());
    bool wrap = false, type = false;
    if (args.has("wrap") && !args.boolean("wrap", wrap)) return refuse(args.error());
    if (args.has("type") && !args.boolean("type", type)) return refuse(args.error());
    // Declared here because fx may point to it; it has to live until the text has been rendered.
    EffectRecord scratch;
    std::string error;
    const EffectRecord* fx = object_effects(d, *object, scratch, error);
    // Null means that no record was found. A thing without effects arrives as an empty record
    // instead and gets an accepted answer.
    if (!fx) return refuse(error);
    return text_reply(Stringify::effects(fx, wrap, type));
}

// Accepts exactly three integers whose cube is valid, and false covers a missing argument as well.
// Floats are refused, even 1.0. On false, out may already have been overwritten.
bool read_cube(const Json* v, Cube& out) {
    if (!v || !v->is_array() || v->size() != 3) return false;
    int c[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const Json& n = (*v)[i];
        if (!n.is_number_integer()) return false;
        auto x = n.get<std::int64_t>();
        // Within these bounds each value fits an int and the sum of three stays within 3000000
        // either way, so adding them cannot overflow.
        if (x < -1000000 || x > 1000000) return false;
        c[i] = static_cast<int>(x);
    }
    out = Cube{c[0], c[1], c[2]};
    return out.valid();
}

Reply text_requirements(Driver& d, const Json& command) {
    Args args(command);
    std::string key;
    if (!args.string("building", key)) return refuse(args.error());
    Cube cube;
    if (!read_cube(args.value("cube"), cube))
        return refuse("argument cube must be [x, y, z] with x + y + z = 0");
    const auto* b = Config::building_of(key);
    if (!b) return refuse("no building " + key);
    // Requirements are rendered against a game and a place on its map, so a known building alone
    // is not enough.
    const GameRecord* game = d.session().data.game();
    if (!game) return refuse("no game running");
    return text_reply(Stringify::requirements(&b->requirements, *game, cube));
}

Reply text_global(Driver&, const Json& command) {
    Args args(command);
    std::string key;
    double value = 0;
    if (!args.string("key", key) || !args.number("value", value)) return refuse(args.error());
    return text_reply(Stringify::global(key, value));
}

// A placeholder value as the texts show it: strings as they are, whole numbers without a fraction.
bool arg_text(const Json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
    } else if (v.is_number_integer()) {
        // Unsigned values take their own path, because one such as 18446744073709551615 does not
        // fit a signed 64-bit integer.
        out = v.is_number_unsigned() ? std::to_string(v.get<std::uint64_t>())
                                     : std::to_string(v.get<std::int64_t>());
    } else if (v.is_number_float()) {
        double x = v.get<double>();
        if (!std::isfinite(x)) return false;
        // The JSON writer gives the shortest digits that read back as the same double, so 0.1
        // stays "0.1", and it uses a point in any locale.
        out = Json(x).dump();
    } else if (v.is_boolean()) {
        out = v.get<bool>() ? "true" : "false";
    } else {
        return false;
    }
    return true;
}

Reply text_key(Driver&, const Json& command) {
    Args args(command);
    std::string key;
    if (!args.string("key", key)) return refuse(args.error());
    // Icons fill in as the screens fill them; args may give other values for them.
    TextArgs values{
        {"heart", std::string(Stringify::ICON_HEART)},  {"quality", std::string(Stringify::ICON_QUALITY)},
        {"home", std::string(Stringify::ICON_HOME)},    {"time", std::string(Stringify::ICON_TIME)},
        {"saga", std::string(Stringify::ICON_SAGA_FX)}, {"landmark", std::string(Stringify::ICON_LANDMARK)},
        {"winter", std::string(Stringify::ICON_WINTER)}};
    if (args.has("args")) {
        const Json* a = args.value("args");
        if (!a->is_object()) return refuse("argument args must be an object of placeholder values");
        for (const auto& [name, v] : a->items()) {
            std::string text;
            if (!arg_text(v, text))
                return refuse("argument args." + name + " must be a string, number or flag");
            // Replaces an icon of the same name set above and adds other names, so a caller can
            // override single icons and keep the rest.
            values.set(name, std::move(text));
        }
    }
    // A text of counts takes the form of `count` (its args still name the count).
    std::optional<std::int64_t> count;
    // An absent count and a count of 0 are different: 0 still asks for the counted form of the
    // text.
    if (args.has("count")) {
        std::int64_t n = 0;
        if (!args.integer("count", n, -1'000'000'000, 1'000'000'000)) return refuse(args.error());
        count = n;
    }
    // The size is worked out from the template and the values before the text is built, so an
    // oversized one is never allocated. A template with 1000 uses of a 2000-byte value would come
    // to 2000000 bytes and is refused. The same key and count are passed as below, so the measured
    // template is the one that gets filled.
    if (formatted_size(translation().template_of(key, count), values) > max_text_bytes)
        return refuse("the text would be too long: at most 1048576 bytes");
    // Tests whether a count was given, not whether it is other than zero.
    return text_reply(count ? tr_n(key, *count, values) : tr(key, values));
}

}  // namespace

// A locale setting of 0 means that the user chose no language, and the one from the driver's
// options applies; any other value lets the settings name it.
std::string text_locale(Driver& d) {
    const Settings& settings = d.session().settings;
    if (settings.user.general.locale == 0) return d.options().locale;
    return settings.current_locale();
}

Reply cmd_text(Driver& d, const Json& command) {
    Args args(command);
    std::string what;
    if (!args.string("what", what)) return refuse(args.error());
    Reply (*handler)(Driver&, const Json&) = nullptr;
    if (what == "effects") handler = text_effects;
    if (what == "requirements") handler = text_requirements;
    if (what == "global") handler = text_global;
    if (what == "key") handler = text_key;
    if (!handler) return refuse("argument what must be effects, requirements, global or key");
    // The translation is shared, so the language is set for each request, as a setting may have
    // changed since the last one. It comes after the check of `what`, so a refused kind of text
    // leaves the language as it was.
    translation().set_locale(text_locale(d));
    return handler(d, command);
}

}  // namespace hx::driver
