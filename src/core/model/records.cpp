/*
 * Fills a new record's globals from the configuration table, and reads or writes a single one by
 * turning its rule id into the text key it is stored under.
 */
#include "core/model/records.h"

#include "core/config/constants.h"

namespace hx {

GlobalChanges default_globals() {
    GlobalChanges g;
    for (const Config::RuleValueRow& row : Config::globals) g.set(std::string(row.key), row.value);
    return g;
}

double* find_rule(GlobalChanges& globals, RuleValue id) {
    return globals.find(Config::key_text_of(id));
}

const double* find_rule(const GlobalChanges& globals, RuleValue id) {
    return globals.find(Config::key_text_of(id));
}

void set_rule(GlobalChanges& globals, RuleValue id, double value) {
    globals.set(Config::key_text_of(id), value);
}

}  // namespace hx
