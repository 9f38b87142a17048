/*
 * Parses a language's plural expression into a flat list of nodes and evaluates it for a count.
 * PluralRule::parse cuts the two fields out of the header text, then PluralParser descends through
 * one method per precedence level and appends each node after its operands. form() walks the nodes
 * from root_ by index. Errors travel up as negative indices, and parse returns no rule when the
 * root is one.
 */
#include "core/text/plural_forms.h"

#include <string>

namespace hx {

// Recursive descent over the expression, in C's precedence; builds the node list bottom-up.
class PluralParser {
  public:
    // Keeps a view of the text and a reference to the rule, so both must outlive the parser. It is
    // good for one parse, as position and depth are not reset.
    PluralParser(std::string_view text, PluralRule& rule) : s_(text), rule_(rule) {}

    // The whole text as one expression; -1 when anything is left over or malformed.
    int parse_all() {
        // Blanks at the end are skipped before the check, so "n != 1 " passes, while "n 1" leaves
        // a rest and fails.
        int root = ternary();
        skip();
        return (root >= 0 && i_ == s_.size()) ? root : -1;
    }

  private:
    using Op = PluralRule::Op;
    static constexpr int MAX_DEPTH = 64;  // a hostile file must not blow the stack

    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // Consumes tok only on a full match. On a miss only the blanks are gone, so the caller can go
    // on to try another token.
    bool eat(std::string_view tok) {
        skip();
        if (s_.substr(i_, tok.size()) != tok) return false;
        i_ += tok.size();
        return true;
    }
    // Returns the index of the new node; its operands must be in the list already. For "n != 1"
    // the list becomes VAR at 0, NUM at 1 and NE with operands 0 and 1 at 2.
    int add(Op op, int a = -1, int b = -1, int c = -1, std::uint64_t value = 0) {
        rule_.nodes_.push_back({op, value, a, b, c});
        return static_cast<int>(rule_.nodes_.size()) - 1;
    }
    // Each level returns a node index, or a negative number on error.
    int ternary() {
        // Parentheses come back through here, so this counts their nesting too. Leaving depth_
        // raised on this return does no harm, because an error ends the whole parse.
        if (++depth_ > MAX_DEPTH) return -1;
        int cond = logical_or();
        if (cond >= 0 && eat("?")) {
            int yes = ternary();
            if (yes < 0 || !eat(":")) return --depth_, -1;
            // The last branch is a full ternary again, so a ? b : c ? d : e groups to the right as
            // in C.
            int no = ternary();
            if (no < 0) return --depth_, -1;
            cond = add(Op::COND, cond, yes, no);
        }
        --depth_;
        return cond;
    }
    // This and the binary levels below loop instead of calling themselves, so operators group to
    // the left: 7 - 2 - 1 is (7 - 2) - 1. A bad right operand sets left to -1, which ends the
    // loop.
    int logical_or() {
        int left = logical_and();
        while (left >= 0 && eat("||")) {
            int right = logical_and();
            left = right < 0 ? -1 : add(Op::OR, left, right);
        }
        return left;
    }
    int logical_and() {
        int left = equality();
        while (left >= 0 && eat("&&")) {
            int right = equality();
            left = right < 0 ? -1 : add(Op::AND, left, right);
        }
        return left;
    }
    int equality() {
        int left = relation();
        while (left >= 0) {
            Op op;
            if (eat("=="))
                op = Op::EQ;
            else if (eat("!="))
                op = Op::NE;
            else
                break;
            int right = relation();
            left = right < 0 ? -1 : add(op, left, right);
        }
        return left;
    }
    int relation() {
        int left = additive();
        while (left >= 0) {
            Op op;
            // The two-character operators are tried first; "<" would match the start of "<=" and
            // leave a stray "=".
            if (eat("<="))
                op = Op::LE;
            else if (eat(">="))
                op = Op::GE;
            else if (eat("<"))
                op = Op::LT;
            else if (eat(">"))
                op = Op::GT;
            else
                break;
            int right = additive();
            left = right < 0 ? -1 : add(op, left, right);
        }
        return left;
    }
    int additive() {
        int left = multiplicative();
        while (left >= 0) {
            Op op;
            if (eat("+"))
                op = Op::ADD;
            else if (eat("-"))
                op = Op::SUB;
            else
                break;
            int right = multiplicative();
            left = right < 0 ? -1 : add(op, left, right);
        }
        return left;
    }
    int multiplicative() {
        int left = unary();
        while (left >= 0) {
            Op op;
            if (eat("*"))
                op = Op::MUL;
            else if (eat("/"))
                op = Op::DIV;
            else if (eat("%"))
                op = Op::MOD;
            else
                break;
            int right = unary();
            left = right < 0 ? -1 : add(op, left, right);
        }
        return left;
    }
    int unary() {
        skip();
        // "!=" is no negation: equality() takes it.
        if (s_.substr(i_, 1) == "!" && s_.substr(i_, 2) != "!=") {
            ++i_;
            // A run of "!" recurses here without passing through ternary(), so it has to be
            // counted as well.
            if (++depth_ > MAX_DEPTH) return -1;
            int operand = unary();
            --depth_;
            return operand < 0 ? -1 : add(Op::NOT, operand);
        }
        return primary();
    }
    int primary() {
        skip();
        if (i_ >= s_.size()) return -1;
        char c = s_[i_];
        if (c == 'n') {
            ++i_;
            return add(Op::VAR);
        }
        if (c >= '0' && c <= '9') {
            std::uint64_t v = 0;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
                // Checked before each further digit, so v ends at 10,000,000,000,009 at most and
                // cannot overflow.
                if (v > 1'000'000'000'000ULL) return -1;
                v = v * 10 + static_cast<std::uint64_t>(s_[i_++] - '0');
            }
            return add(Op::NUM, -1, -1, -1, v);
        }
        if (c == '(') {
            ++i_;
            // Parentheses add no node of their own; the index of the inner expression stands for
            // the group.
            int inner = ternary();
            if (inner < 0 || !eat(")")) return -1;
            return inner;
        }
        return -1;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int depth_ = 0;
    PluralRule& rule_;
};

// Lays out by hand what the parser would build for n != 1. A count of 1 gives 0, the first form;
// other counts, zero included, give 1, the second.
PluralRule::PluralRule() {
    nodes_ = {{Op::VAR}, {Op::NUM, 1}, {Op::NE, 0, 0, 1}};
    root_ = 2;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The text after "name=" in "a=1; name=...;", up to the next ';' (or the end); nullopt when absent.
std::optional<std::string_view> field(std::string_view text, std::string_view name) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = trim(text.substr(at, end - at));
        // Splits at the first '=', so those inside an expression such as n==1 stay in the value.
        std::size_t eq = part.find('=');
        if (eq != std::string_view::npos && trim(part.substr(0, eq)) == name)
            return trim(part.substr(eq + 1));
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PluralRule> PluralRule::parse(std::string_view plural_forms) {
    auto count = field(plural_forms, "nplurals");
    auto expr = field(plural_forms, "plural");
    if (!count || !expr || count->size() != 1 || (*count)[0] < '1' || (*count)[0] > '6') return std::nullopt;
    PluralRule rule;
    rule.nplurals_ = (*count)[0] - '0';
    // The constructor has already put the default rule in the list; clearing it leaves only this
    // expression's nodes.
    rule.nodes_.clear();
    rule.root_ = PluralParser(*expr, rule).parse_all();
    if (rule.root_ < 0) return std::nullopt;
    return rule;
}

int PluralRule::form(std::uint64_t n) const {
    std::uint64_t f = eval(root_, n);
    // The range is checked on the unsigned 64-bit result, before it is narrowed to int.
    return f < static_cast<std::uint64_t>(nplurals_) ? static_cast<int>(f) : 0;
}

// Arithmetic is unsigned and wraps: n - 2 for a count of 1 is a huge number, not -1, and so
// compares as greater than 0.
std::uint64_t PluralRule::eval(int node, std::uint64_t n) const {
    const Node& x = nodes_[static_cast<std::size_t>(node)];
    // The operands are evaluated only when called, so AND, OR and COND skip what they do not need,
    // and the -1 of an unused operand is not followed.
    auto a = [&] { return eval(x.a, n); };
    auto b = [&] { return eval(x.b, n); };
    switch (x.op) {
        case Op::NUM:
            return x.value;
        case Op::VAR:
            return n;
        case Op::NOT:
            return a() == 0;
        case Op::MUL:
            return a() * b();
        case Op::DIV: {
            std::uint64_t d = b();
            return d == 0 ? 0 : a() / d;  // a broken rule picks a form, never traps
        }
        case Op::MOD: {
            std::uint64_t d = b();
            return d == 0 ? 0 : a() % d;
        }
        case Op::ADD:
            return a() + b();
        case Op::SUB:
            return a() - b();
        case Op::LT:
            return a() < b();
        case Op::GT:
            return a() > b();
        case Op::LE:
            return a() <= b();
        case Op::GE:
            return a() >= b();
        case Op::EQ:
            return a() == b();
        case Op::NE:
            return a() != b();
        case Op::AND:
            return a() != 0 && b() != 0;
        case Op::OR:
            return a() != 0 || b() != 0;
        case Op::COND:
            return a() != 0 ? b() : eval(x.c, n);
    }
    return 0;
}

}  // namespace hx
