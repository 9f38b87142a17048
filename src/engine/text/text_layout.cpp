/*
 * Lays tagged text out as positioned runs and pictures. Each paragraph becomes a flat list of
 * items, one per character or picture, with a face and script chosen for each character; lines are
 * ranges of that list, and neighbouring items that draw alike are grouped into pieces that are
 * measured and emitted whole. Line breaking and the final runs use the same grouping and
 * measuring, so their widths agree. Vertical places are settled as the lines are made, but
 * horizontal ones wait for a second pass, because without a fixed width the widest line decides
 * the box.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/unicode.h"

namespace hx::engine::text {

namespace {

constexpr char32_t OBJECT = 0xFFFC;  // where a picture sits in the character stream

// Scripts that may share one shaping run.
Script run_script(Script s) {
    // Japanese switches between kana and Han every few characters; one shared value keeps such a
    // sentence in one piece instead of many.
    switch (s) {
        case Script::HIRAGANA:
        case Script::KATAKANA:
        case Script::CJK_SYMBOL:
            return Script::HAN;
        default:
            return s;
    }
}

// Characters that hang on the one before them. cuttable() uses this to keep a mark on its letter's
// line when a long word is cut.
bool is_mark(char32_t cp) {
    return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
           (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0x3099 && cp <= 0x309A) || is_invisible(cp);
}

// One character or one picture, with the index of the span it came from. Line ranges, pieces and
// cuts all count in these items, not in bytes of UTF-8.
struct Item {
    char32_t cp = 0;
    int span = 0;
    FaceId face = NO_FACE;
    Script script = Script::COMMON;  // after common characters took their neighbours' script
    bool image = false;
    int width = 0;  // pictures only
    int height = 0;
};

// The range is half-open. width is filled in for pictures only; that of text comes from
// piece_width().
struct Piece {  // a run before it is placed
    std::size_t from = 0;
    std::size_t to = 0;
    bool image = false;
    int width = 0;
};

// Breaks one paragraph into lines. run() must come first and only once, since it appends the items
// that the other methods index. Paragraph, style, sizer and output are held by reference and must
// outlive the object.
class ParagraphLayout {
  public:
    ParagraphLayout(FontCache& fonts, const RichParagraph& p, const TextStyle& style, const ImageSizer& sizer,
                    int fallback_image_side, int min_image_height, TextLayout& out)
        : fonts_(fonts),
          p_(p),
          style_(style),
          sizer_(sizer),
          fallback_side_(fallback_image_side),
          min_height_(min_image_height),
          out_(out) {}

    // Lines as ranges of items, trailing spaces left out.
    std::vector<std::pair<std::size_t, std::size_t>> run() {
        build_items();
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        if (items_.empty()) {
            lines.emplace_back(0, 0);
            return lines;
        }
        std::vector<char32_t> cps;
        cps.reserve(items_.size());
        for (const Item& it : items_) cps.push_back(it.cp);
        // breaks[e] says that a line may start at item e, so [s, e) below is one word together
        // with the spaces after it.
        const std::vector<bool> breaks = break_opportunities(cps);

        const bool wrap = style_.wrap && style_.width > 0;
        std::size_t line_start = 0, line_end = 0;
        bool line_has_word = false;
        std::size_t s = 0;
        while (s < items_.size()) {
            std::size_t e = s + 1;
            while (e < items_.size() && !breaks[e]) ++e;
            // Trailing spaces do not count in the fit test, so a space at the edge never pushes
            // its word to the next line. They count again once another word follows, as that test
            // measures from line_start.
            std::size_t content_end = e;
            while (content_end > s && !items_[content_end - 1].image && is_space(items_[content_end - 1].cp))
                --content_end;
            if (line_has_word) {
                // The line is measured afresh with the new word instead of adding up word widths,
                // because text is shaped across words and a sum could differ. Without wrapping
                // nothing is measured and each word simply joins.
                if (!wrap || width_of(line_start, content_end) <= style_.width) {
                    line_end = content_end;
                    s = e;
                    continue;
                }
                // The line closes without the current word, which then goes through the steps
                // below as the start of a new line.
                lines.emplace_back(line_start, line_end);
                line_has_word = false;
            }
            line_start = s;
            // A word wider than the line is cut between characters, as many as fit on each line.
            constexpr std::size_t SHORT_WORD = 64;
            // Above 64 items the word is not measured in one go: fits is false at once, and
            // widest_fit() finds out by probing, returning content_end if the word fits after all.
            const bool fits =
                content_end - line_start <= SHORT_WORD && width_of(line_start, content_end) <= style_.width;
            while (wrap && !fits && content_end - line_start > 1) {
                const std::size_t cut = widest_fit(line_start, content_end);
                // What is left fits or cannot be parted. It becomes the start of an open line that
                // later words may still join.
                if (cut >= content_end) break;
                lines.emplace_back(line_start, cut);
                line_start = cut;
            }
            line_end = content_end;
            line_has_word = true;
            s = e;
        }
        // The last line is still open when the loop ends.
        lines.emplace_back(line_start, line_end);
        return lines;
    }

    const std::vector<Item>& items() const { return items_; }

    // Consecutive items of one span, face and script form one piece; each picture is its own.
    std::vector<Piece> pieces(std::size_t from, std::size_t to) const {
        std::vector<Piece> out;
        for (std::size_t i = from; i < to; ++i) {
            const Item& it = items_[i];
            if (it.image) {
                out.push_back({i, i + 1, true, it.width});
                continue;
            }
            if (!out.empty() && !out.back().image) {
                // Comparing with the first item of the piece is enough, since each item that
                // joined matched its face, script and colour.
                const Item& prev = items_[out.back().from];
                // Spans that differ only in a tag that chose no other face (a [font] naming no
                // file, [b] inside [b]) draw as one run.
                if (prev.face == it.face && prev.script == it.script &&
                    (prev.span == it.span || p_.spans[static_cast<std::size_t>(prev.span)].rgba ==
                                                 p_.spans[static_cast<std::size_t>(it.span)].rgba)) {
                    out.back().to = i + 1;
                    continue;
                }
            }
            out.push_back({i, i + 1, false, 0});
        }
        return out;
    }

    std::string utf8(const Piece& piece) const {
        std::string s;
        for (std::size_t i = piece.from; i < piece.to; ++i) append_utf8(s, items_[i].cp);
        return s;
    }

    int piece_width(const Piece& piece) {
        if (piece.image) return piece.width;
        const Item& first = items_[piece.from];
        // Measured as one string, so shaping between its characters counts. The first item speaks
        // for the face and script of the whole piece.
        return fonts_.measure(first.face, style_.size, first.script, utf8(piece));
    }

    int width_of(std::size_t from, std::size_t to) {
        int w = 0;
        for (const Piece& piece : pieces(from, to)) w += piece_width(piece);
        return w;
    }

  private:
    // The first place after i where a line may be cut without parting a mark from its letter, a
    // closing mark from what it closes or an opening one from what it opens.
    std::size_t next_cut(std::size_t i, std::size_t to) const {
        // Stepping first makes the result greater than i, so loops over cuts advance. Callers keep
        // i below to, and get to itself when no inner cut is left.
        ++i;
        while (i < to && !cuttable(i)) ++i;
        return i;
    }
    // Reads the item before i, so i must be at least 1. A picture can be parted from its
    // neighbours on either side.
    bool cuttable(std::size_t i) const {
        const Item& it = items_[i];
        const Item& before = items_[i - 1];
        if (it.image || before.image) return true;
        return !is_mark(it.cp) && !never_starts_line(it.cp) && !never_ends_line(before.cp);
    }

    // The longest start of [from, to) that fits the line (to itself when all of it does), at least
    // one character so that every line makes progress. Galloping first: a word of thousands of
    // characters is only ever measured a line or two at a time.
    std::size_t widest_fit(std::size_t from, std::size_t to) {
        // Suppose 10 of 1000 plain characters fit. Probes at 2, 4 and 8 succeed and the one at 16
        // fails, which leaves 9 to 15 as candidates; halving tries 12, 10 and 11 and settles on
        // 10. This relies on the width growing with the length.
        std::size_t good = next_cut(from, to);
        if (good >= to || width_of(from, good) > style_.width) return std::min(good, to);
        // to itself can turn out too wide, so the marker for "unknown" has to lie beyond it.
        std::size_t bad = to + 1;  // none known yet
        for (std::size_t step = 1; bad > to; step *= 2) {
            std::size_t probe = good;
            for (std::size_t k = 0; k < step && probe < to; ++k) probe = next_cut(probe, to);
            if (width_of(from, probe) > style_.width) {
                bad = probe;
            } else if (probe >= to) {
                return to;
            } else {
                good = probe;
            }
        }
        std::vector<std::size_t> cuts;
        for (std::size_t c = next_cut(good, to); c < bad; c = next_cut(c, to)) cuts.push_back(c);
        std::size_t lo = 0, hi = cuts.size();  // cuts[lo - 1] fits; find the last that does
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (width_of(from, cuts[mid]) <= style_.width)
                lo = mid + 1;
            else
                hi = mid;
        }
        // With lo at 0 none of the cuts in between fits, and the last good probe stands.
        return lo == 0 ? good : cuts[lo - 1];
    }

    void build_items() {
        const std::string& lang = style_.language;
        for (std::size_t si = 0; si < p_.spans.size(); ++si) {
            const RichSpan& span = p_.spans[si];
            const int span_index = static_cast<int>(si);
            if (span.kind == RichSpan::Kind::IMAGE) {
                Item it{OBJECT, span_index, NO_FACE, Script::COMMON, true, 0, 0};
                image_size(span, it.width, it.height);
                items_.push_back(it);
                continue;
            }
            // A span can add bold or italic to the label's own style but cannot take it away.
            const FaceStyle fs{style_.face.family, style_.face.bold || span.bold,
                               style_.face.italic || span.italic};
            const FaceId custom =
                span.font.empty() ? NO_FACE : fonts_.named_face(span.font, fs.bold, fs.italic);
            // Characters without a strong script, when no [font] face applies, prefer the face of
            // the character before them, so they do not split a run needlessly. The memory starts
            // empty in each span.
            FaceId previous = NO_FACE;
            for (char32_t cp : decode_utf8(span.text)) {
                const Script script = script_of(cp);
                FaceId preferred = custom;
                if (preferred == NO_FACE && !is_strong(script)) preferred = previous;
                const FontCache::Choice choice = fonts_.face_for(cp, fs, lang, preferred);
                // The character still gets its item, so it takes up room on the line like the
                // others.
                if (choice.missing) note_missing(cp);
                items_.push_back({cp, span_index, choice.face, run_script(script), false, 0, 0});
                previous = choice.face;
            }
        }
        // Has to wait until all spans are in, because neighbours are looked up across span
        // borders.
        settle_common_scripts();
    }

    // Digits, spaces and punctuation join the script of the text before them (or, at the start, after
    // them) when the same face draws both, so that they shape in one run with it.
    void settle_common_scripts() {
        // In "abc, 12" the comma takes the script of c, the space that of the comma, and so on, as
        // last already holds the settled value. The backward pass does the same for common
        // characters at the front, as in "12 abc". Pictures are stepped over and do not interrupt
        // the chain.
        const Item* last = nullptr;
        for (Item& it : items_) {
            if (it.image) continue;
            if (it.script == Script::COMMON && last && last->face == it.face) it.script = last->script;
            last = &it;
        }
        const Item* next = nullptr;
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->image) continue;
            if (it->script == Script::COMMON && next && next->face == it->face) it->script = next->script;
            next = &*it;
        }
    }

    void image_size(const RichSpan& span, int& w, int& h) const {
        std::optional<ImageSize> natural;
        // The sizer is asked only when a side is open, so a full [img=WxH] never needs the
        // picture.
        if ((span.width == 0 || span.height == 0) && sizer_) natural = sizer_(span.text);
        // A natural size with a side of zero or less counts as unknown, which also keeps the
        // division below from dividing by zero.
        if (natural && (natural->width <= 0 || natural->height <= 0)) natural.reset();
        w = span.width;
        h = span.height;
        if (w > 0 && h == 0) {
            // With [img=64] and a picture of 200 by 100 the height is 64 * 100 / 200 = 32. If the
            // natural size is unknown the picture becomes a square.
            h = natural
                    ? static_cast<int>(std::lround(static_cast<double>(w) * natural->height / natural->width))
                    : w;
        } else if (w == 0) {
            w = natural ? natural->width : fallback_side_;
            h = natural ? natural->height : fallback_side_;
        }
        // An icon in running text is never shorter than the text's capitals, whatever size it was
        // written for: it grows with the text, keeping its proportions.
        if (h > 0 && h < min_height_) {
            // With capitals 15 pixels high, an icon of 20 by 10 becomes 30 by 15.
            w = static_cast<int>(std::lround(static_cast<double>(w) * min_height_ / h));
            h = min_height_;
        }
        // Comes last because the scaling above can push a width past the limit. The lower bound
        // catches the height of a very wide picture that was rounded to 0.
        w = std::clamp(w, 1, MAX_IMAGE_SIDE);
        h = std::clamp(h, 1, MAX_IMAGE_SIDE);
    }

    // missing_glyphs counts each occurrence, while missing lists a character once. Both add up
    // over all paragraphs, as they share one output.
    void note_missing(char32_t cp) {
        ++out_.missing_glyphs;
        if (std::find(out_.missing.begin(), out_.missing.end(), cp) == out_.missing.end())
            out_.missing.push_back(cp);
    }

    FontCache& fonts_;
    const RichParagraph& p_;
    const TextStyle& style_;
    const ImageSizer& sizer_;
    int fallback_side_;
    int min_height_;
    TextLayout& out_;
    std::vector<Item> items_;
};

}  // namespace

TextLayout layout_text(FontCache& fonts, const RichText& text, const TextStyle& style_in,
                       const ImageSizer& sizer) {
    TextLayout out;
    TextStyle style = style_in;
    // The style is brought into range in this copy before anything uses it: a negative width turns
    // into 0, which means no wrapping, and a spacing that is NaN, infinite, zero or negative turns
    // into 1.
    style.size = std::clamp(style.size, 1, 1000);
    if (style.language.empty()) style.language = fonts.language();
    if (!std::isfinite(style.line_spacing) || style.line_spacing <= 0) style.line_spacing = 1;
    style.width = std::max(0, style.width);

    const FaceRole base_role = is_cjk_language(style.language) ? FaceRole::CJK : FaceRole::WESTERN;
    FaceId base = fonts.face(base_role, style.face, style.language);
    // Without a CJK font on the machine the western face sets the line height.
    if (base == NO_FACE) base = fonts.face(FaceRole::WESTERN, style.face, style.language);
    const FontCache::Metrics base_metrics = fonts.metrics(base, style.size);
    // The least height of each line, whatever faces it uses; at least 1, so that even without a
    // usable font the lines do not collapse onto each other.
    const int base_line =
        std::max(1, static_cast<int>(std::lround(base_metrics.line_skip * style.line_spacing)));
    const int fallback_side = base_metrics.height > 0 ? base_metrics.height : style.size;

    // A finished line whose x values still count from its own left edge; y values are already
    // those of the whole layout.
    struct PendingLine {
        std::size_t paragraph;
        std::vector<GlyphRun> runs;
        std::vector<InlineImage> images;
        int width = 0;
        int height = 0;
        int baseline = 0;
    };
    std::vector<PendingLine> lines;
    int y = 0;
    for (std::size_t pi = 0; pi < text.paragraphs.size(); ++pi) {
        const RichParagraph& para = text.paragraphs[pi];
        ParagraphLayout pl(fonts, para, style, sizer, fallback_side, base_metrics.cap_height, out);
        // The call to run() is complete before the loop body starts, so items and pieces are ready
        // to be used there.
        for (auto [from, to] : pl.run()) {
            PendingLine line{pi, {}, {}, 0, 0, 0};
            int ascent = 0, descent = 0, image_h = 0, x = 0;
            for (const auto& piece : pl.pieces(from, to)) {
                const Item& first = pl.items()[piece.from];
                const RichSpan& span = para.spans[static_cast<std::size_t>(first.span)];
                const int w = pl.piece_width(piece);
                if (piece.image) {
                    line.images.push_back({span.text, x, 0, first.width, first.height, span.rgba, 0});
                    image_h = std::max(image_h, first.height);
                } else {
                    const FontCache::Metrics m = fonts.metrics(first.face, style.size);
                    line.runs.push_back({first.face, style.size, first.script, pl.utf8(piece), x, 0, w,
                                         m.height, m.ascent, span.rgba, 0});
                    ascent = std::max(ascent, m.ascent);
                    descent = std::max(descent, m.height - m.ascent);
                }
                x += w;
            }
            // An empty line or one with only pictures takes the base face's metrics, so blank
            // lines keep their height.
            if (line.runs.empty()) {
                ascent = base_metrics.ascent;
                descent = base_metrics.height - base_metrics.ascent;
            }
            const int text_h = ascent + descent;
            line.width = x;
            // Take ascent 15, descent 5, spacing 1, a base line of 22 and a picture 32 high: the
            // height is max(22, 20, 32) = 32 and the baseline lies at (32 - 20) / 2 + 15 = 21.
            line.height =
                std::max({base_line, static_cast<int>(std::lround(text_h * style.line_spacing)), image_h});
            line.baseline = (line.height - text_h) / 2 + ascent;
            // Runs of different faces share one baseline, so a run with a smaller ascent starts
            // lower. Pictures ignore the baseline and are centred in the line's height.
            for (GlyphRun& r : line.runs) r.y = y + line.baseline - r.ascent;
            for (InlineImage& im : line.images) im.y = y + (line.height - im.height) / 2;
            y += line.height;
            out.content_width = std::max(out.content_width, line.width);
            lines.push_back(std::move(line));
        }
    }

    // Known only now when no width was given, which is why alignment needs this second pass.
    out.width = style.width > 0 ? style.width : out.content_width;
    out.height = y;
    int line_top = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        PendingLine& line = lines[li];
        const Align align = text.paragraphs[line.paragraph].align;
        // A line wider than the box gets a negative shift when centred or right-aligned: 120 in a
        // box of 100 starts at -10 when centred.
        int dx = 0;
        if (align == Align::CENTER) dx = (out.width - line.width) / 2;
        if (align == Align::RIGHT) dx = out.width - line.width;
        for (GlyphRun& r : line.runs) {
            r.x += dx;
            r.line = static_cast<int>(li);
            out.runs.push_back(std::move(r));
        }
        for (InlineImage& im : line.images) {
            im.x += dx;
            im.line = static_cast<int>(li);
            out.images.push_back(std::move(im));
        }
        // line_top adds up the same heights as y did in the first pass, so these tops agree with
        // the y values of the runs and pictures. Line numbers run on across paragraphs.
        out.lines.push_back({dx, line_top, line.width, line.height, line_top + line.baseline, align});
        line_top += line.height;
    }
    return out;
}

// The alignment must go into the paragraphs here, because layout_text() reads theirs and not
// style.align. Plain text yields no pictures, so no sizer is handed over.
TextLayout layout_plain_text(FontCache& fonts, std::string_view text, const TextStyle& style) {
    return layout_text(fonts, plain_rich_text(text, style.align), style);
}

}  // namespace hx::engine::text
