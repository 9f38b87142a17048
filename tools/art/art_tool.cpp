// Build-time helper of the art pipeline (tools/art/render_art.py renders the SVG sources):
//
//   art_tool jpeg IN.png OUT.jpeg          flattens a rendered picture into a JPEG (fixed quality)
//   art_tool review ASSETS_DIR OUT_DIR     writes the review sheets (see review_sheet.h)
//   art_tool strip ASSETS_DIR OUT.png NAME...   one picture in every region, summer and snow
#include <cstdio>
#include <string>
#include <vector>

#include "image.h"
#include "review_sheet.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "jpeg" && argc == 4) {
        const hx::art::Image image = hx::art::load_png(argv[2]);
        if (image.empty() || !hx::art::save_jpeg(image, argv[3], 92)) {
            std::fprintf(stderr, "art_tool: cannot convert %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (command == "review" && argc == 4) {
        const int missing = hx::art::write_review_sheets(argv[2], argv[3]);
        if (missing > 0) std::fprintf(stderr, "art_tool: %d pictures missing\n", missing);
        return missing > 0 ? 1 : 0;
    }
    if (command == "strip" && argc >= 5) {
        return hx::art::write_strip(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc)) ? 0
                                                                                                       : 1;
    }
    std::fprintf(stderr, "usage: art_tool jpeg IN.png OUT.jpeg | art_tool review ASSETS_DIR OUT_DIR\n");
    return 2;
}
