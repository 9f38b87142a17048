// The page table: one entry per key and kind, and its flags only where the router and the window can
// act on them.
#include "core/screens/page_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace hx {
namespace {

TEST(PageTable, every_key_names_one_page_of_its_kind_and_is_found_by_it) {
    std::set<std::pair<PageKind, std::string_view>> seen;
    for (const PageEntry& e : page_table()) {
        EXPECT_FALSE(e.key.empty());
        EXPECT_TRUE(seen.insert({e.kind, e.key}).second) << e.key << " is in the table twice";
        EXPECT_EQ(find_page(e.kind, e.key), &e) << e.key;
    }
    EXPECT_EQ(find_screen_page("no_such_page"), nullptr);
    EXPECT_EQ(find_overlay_page("game"), nullptr) << "a screen's key is no overlay";
    EXPECT_NE(find_screen_page("game"), nullptr);
}

TEST(PageTable, only_overlays_have_a_place_and_a_queue_and_the_queued_stand_over_every_screen) {
    for (const PageEntry& e : page_table()) {
        if (e.kind == PageKind::SCREEN) {
            EXPECT_EQ(e.place, OverlayPlace::ROOT) << e.key;
            EXPECT_FALSE(e.queued) << e.key;
        }
        // A notice waiting in the queue must outlive the change of screen that follows a won settlement.
        if (e.queued) EXPECT_EQ(e.place, OverlayPlace::ROOT) << e.key;
    }
}

}  // namespace
}  // namespace hx
