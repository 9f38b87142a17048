/*
 * Checks a laid-out tree of controls against the layout rules, and reads .po files to compare how
 * long two languages' texts are. For the first, a walker goes down from the root and hands each
 * child the frame, the clip and the scrolling state that hold for it, testing controls with
 * content on the way and then siblings against each other. Faults gather as lines of text in one
 * vector that the walker holds by reference. Nothing here runs a layout, so the caller must have
 * done that first. The .po half is separate: one function turns a file into a map, the other
 * weighs two such maps.
 */
#include "layout_rules.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/scroll_container.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text_field.h"
#include "game/world/world_view.h"

namespace hx::game::test {

using engine::Control;
using engine::Rect;

namespace {

// Layout works in fractions of a pixel; a hair of rounding is no fault.
constexpr float SLACK = 1.5f;

// Picks the controls the rules judge. Plain containers and panels are not judged themselves, so
// they may overlap or stick out; what they hold is still walked.
bool is_content(const Control* c) {
    // An empty label shows nothing that could be cut or stray.
    if (const auto* l = dynamic_cast<const engine::Label*>(c)) return !l->text().empty();
    return dynamic_cast<const engine::Button*>(c) || dynamic_cast<const engine::Slider*>(c) ||
           dynamic_cast<const engine::TextField*>(c);
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
           inner.x + inner.w <= outer.x + outer.w + SLACK && inner.y + inner.h <= outer.y + outer.h + SLACK;
}

// Zero unless the shared part is more than SLACK both ways, so controls that merely touch do not
// count. The test comes before the product because rectangles apart in both directions give two
// negative sides, whose product would be positive.
float overlap_area(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > SLACK && h > SLACK ? w * h : 0;
}

// Climbs from the control to the root, putting each part in front. A node without a name is shown
// by its type.
std::string describe(const Control* c) {
    std::string path;
    for (const engine::Node* n = c; n != nullptr; n = n->parent()) {
        std::string part = n->name();
        if (part.empty()) {
            int status = 0;
            char* plain = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
            part = status == 0 && plain ? plain : typeid(*n).name();
            // __cxa_demangle allocates its result with malloc, so it is ours to free; on failure
            // it is null, which free accepts.
            std::free(plain);
            // The class's own name is enough.
            if (auto colon = part.rfind("::"); colon != std::string::npos) part = part.substr(colon + 2);
        }
        path = path.empty() ? part : part + "/" + path;
        // A long path loses its topmost ancestors, keeping the end nearest the control.
        if (path.size() > 120) break;
    }
    if (const auto* l = dynamic_cast<const engine::Label*>(c)) path += " \"" + l->text().substr(0, 60) + "\"";
    return path;
}

std::string rect_text(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}

struct Walker {
    Rect safe;
    std::vector<std::string>& out;

    void fault(const Control* c, const std::string& what) { out.push_back(describe(c) + ": " + what); }

    // frame: the panel, button or scrolled list the control must stay in; clip: the rectangle drawing is
    // cut to (empty: none); scrolled: inside a scrolling list, where out of view is not out of place.
    void walk(Control* c, const Rect* frame, const Rect* clip, bool scrolled) {
        // Returns before the children, so a hidden or dying control takes its whole subtree out of
        // the sweep.
        if (!c->is_visible() || c->is_queued_for_deletion()) return;
        if (dynamic_cast<WorldView*>(c) != nullptr) return;
        const Rect r = c->global_rect();
        const bool has_area = r.w > 0.5f && r.h > 0.5f;
        // Checked before the frame changes below: a button is held to its parent's frame, and its
        // children to the button. A faded control is skipped here, but its children are still
        // walked.
        if (has_area && is_content(c) && c->opacity() > 0.01f) check(c, r, frame, clip, scrolled);

        // frame and clip may point at these locals, which live until the children have been
        // walked.
        Rect own_frame, own_clip;
        if (auto* scroll = dynamic_cast<engine::ScrollContainer*>(c)) {
            // A list's content may run past its view; its width may not.
            if (Control* content = scroll->content()) {
                own_frame = content->global_rect();
                // A content 800 wide in a view 600 wide gives a frame 600 wide, so a control
                // reaching 800 is a fault. The height stays the content's own.
                own_frame.w = std::min(own_frame.w, r.w);
                frame = &own_frame;
            }
            // Stays set for everything below, which switches off the safe window rule there.
            scrolled = true;
        } else if ((dynamic_cast<engine::Panel*>(c) != nullptr ||
                    dynamic_cast<engine::Button*>(c) != nullptr) &&
                   has_area) {
            own_frame = r;
            frame = &own_frame;
        }
        if (c->clip_contents() && dynamic_cast<engine::ScrollContainer*>(c) == nullptr) {
            // Nested clips narrow to their common part. A scroll container adds none of its own,
            // but a clip from further out still passes through it.
            own_clip = clip ? r.intersect(*clip) : r;
            clip = &own_clip;
        }
        std::vector<std::pair<Control*, Rect>> siblings;
        for (std::size_t i = 0; i < c->child_count(); ++i) {
            auto* child = dynamic_cast<Control*>(c->child(i));
            if (child == nullptr) continue;
            walk(child, frame, clip, scrolled);
            if (child->is_visible() && !child->is_queued_for_deletion() && is_content(child) &&
                child->opacity() > 0.01f)
                siblings.emplace_back(child, child->global_rect());
        }
        // Compares each pair once and reports it under the earlier child. Controls with different
        // parents are not compared.
        for (std::size_t i = 0; i < siblings.size(); ++i)
            for (std::size_t j = i + 1; j < siblings.size(); ++j)
                if (overlap_area(siblings[i].second, siblings[j].second) > 0)
                    fault(siblings[i].first, "overlaps its sibling " + describe(siblings[j].first) + " " +
                                                 rect_text(siblings[i].second) + " " +
                                                 rect_text(siblings[j].second));
    }

    void check(Control* c, const Rect& r, const Rect* frame, const Rect* clip, bool scrolled) {
        if (!scrolled && !inside(r, safe)) fault(c, "leaves the safe window " + rect_text(r));
        if (frame != nullptr && !inside(r, *frame))
            fault(c, "leaves its panel " + rect_text(r) + " of " + rect_text(*frame));
        auto* label = dynamic_cast<engine::Label*>(c);
        if (label == nullptr || label->text().empty()) return;
        const auto& layout = label->text_layout();
        const Vec2 size = label->size();
        // The text as laid out is measured against the label's own box, whatever the frame.
        if (layout.content_width > size.x + SLACK || layout.height > size.y + SLACK) {
            std::ostringstream s;
            s << "text " << layout.content_width << "x" << layout.height << " larger than its box " << size.x
              << "x" << size.y;
            fault(c, s.str());
        }
        // Judged by the label's whole rectangle, not by its text, so a short text in a wide label
        // can be reported too.
        if (clip != nullptr && !inside(r, *clip))
            fault(c, "text clipped " + rect_text(r) + " by " + rect_text(*clip));
    }
    using Vec2 = engine::Vec2;
};

// A quoted .po string with its escapes undone.
std::string unquote(const std::string& line) {
    // Takes what lies between the first and the last quote; a line without two quotes gives an
    // empty string.
    const auto a = line.find('"'), b = line.rfind('"');
    if (a == std::string::npos || b <= a) return {};
    std::string out;
    for (std::size_t i = a + 1; i < b; ++i) {
        if (line[i] == '\\' && i + 1 < b) {
            const char e = line[++i];
            // An escaped quote or backslash stands for itself.
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            out += line[i];
        }
    }
    return out;
}

// Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx.
std::size_t code_points(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

}  // namespace

Rect safe_window(const engine::SceneTree& tree) {
    const engine::Vec2 canvas = tree.canvas_size();
    const float top = tree.safe_area_top();
    // The height shrinks by the top inset, so the bottom edge stays the canvas's: 1920 x 1080 with
    // an inset of 40 gives {0, 40, 1920, 1040}.
    return {0, top, canvas.x, canvas.y - top};
}

std::vector<std::string> layout_faults(Control* root, const Rect& safe) {
    std::vector<std::string> out;
    Walker w{safe, out};
    w.walk(root, nullptr, nullptr, false);
    return out;
}

// An entry is stored when the next msgid begins. current points at the string that following
// quoted lines extend, or is null while they are to be skipped. A file that cannot be opened gives
// an empty map.
std::map<std::string, std::string> po_texts(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    std::string line, id, text, *current = nullptr;
    bool first_form = false;
    auto flush = [&] {
        // An empty id is the header and an empty text an untranslated entry; neither is stored.
        if (!id.empty() && !text.empty()) out[id] = text;
        id.clear();
        text.clear();
        current = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgid ", 0) == 0) {
            flush();
            id = unquote(line);
            current = &id;
        } else if (line.rfind("msgid_plural", 0) == 0) {
            current = nullptr;
        } else if (line.rfind("msgstr[", 0) == 0) {
            first_form = line.rfind("msgstr[0]", 0) == 0;
            if (first_form) text = unquote(line);
            current = first_form ? &text : nullptr;
        } else if (line.rfind("msgstr ", 0) == 0) {
            text = unquote(line);
            current = &text;
        } else if (!line.empty() && line[0] == '"' && current != nullptr) {
            *current += unquote(line);
        }
    }
    // No further msgid follows the last entry, so it is stored here.
    flush();
    return out;
}

// Divides the summed lengths, so long texts weigh more than short ones. With no shared text the
// result is 0, not a division by zero.
double length_ratio(const std::map<std::string, std::string>& texts,
                    const std::map<std::string, std::string>& reference) {
    std::size_t mine = 0, theirs = 0;
    for (const auto& [key, text] : texts) {
        auto found = reference.find(key);
        if (found == reference.end()) continue;
        mine += code_points(text);
        theirs += code_points(found->second);
    }
    return theirs == 0 ? 0 : static_cast<double>(mine) / static_cast<double>(theirs);
}

}  // namespace hx::game::test
