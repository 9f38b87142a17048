#pragma once
// A language's plural rule, as a .po file's Plural-Forms header gives it: "nplurals=3; plural=EXPR;".
// EXPR is the small C-like expression gettext uses (n, whole numbers, ! * / % + - < > <= >= == != && ||,
// ?: and parentheses); we evaluate it ourselves, so no libintl is needed at run time.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hx {

class PluralRule {
  public:
    // "nplurals=2; plural=(n != 1);" (English, German and most others).
    PluralRule();

    // Parses a Plural-Forms value; nullopt when it is malformed or nplurals is not 1 to 6.
    static std::optional<PluralRule> parse(std::string_view plural_forms);

    int nplurals() const { return nplurals_; }
    // The form a count takes, 0 to nplurals - 1. A result out of that range gives 0, as gettext does.
    int form(std::uint64_t n) const;

  private:
    enum class Op : std::uint8_t {
        NUM,
        VAR,
        NOT,
        MUL,
        DIV,
        MOD,
        ADD,
        SUB,
        LT,
        GT,
        LE,
        GE,
        EQ,
        NE,
        AND,
        OR,
        COND
    };
    struct Node {
        Op op = Op::NUM;
        std::uint64_t value = 0;
        int a = -1, b = -1, c = -1;  // operands, as indices into nodes_
    };
    friend class PluralParser;

    std::uint64_t eval(int node, std::uint64_t n) const;

    int nplurals_ = 2;
    std::vector<Node> nodes_;
    int root_ = -1;
};

}  // namespace hx
