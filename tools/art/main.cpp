// tg_artgen <authored assets folder> <output folder> [--sheet <prefix> <scale> <file>] [--icons <folder>]
// Paints every sprite the game names, packs them into PNG atlases with a JSON index, and
// writes a contact sheet for looking the art over. Fails if the authored names and the
// painted sprites disagree. --icons also writes the web page's icons into the folder.
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../common/Files.h"
#include "../common/Png.h"
#include "AppIcon.h"
#include "Painters.h"

namespace {

using tg::art::Canvas;

nlohmann::json readJson(const std::string& path) {
    // A file that will not open throws here and malformed JSON throws in parse; main catches both
    // and exits with 1.
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read " + path);
    return nlohmann::json::parse(f);
}

// Flattens the picture row by row from the top into r, g, b, a bytes, four per pixel, so a 32 x 32
// sprite gives 4096.
std::vector<std::uint8_t> rgbaBytes(const Canvas& c) {
    std::vector<std::uint8_t> out;
    out.reserve(c.pixels().size() * 4);
    for (const auto& p : c.pixels()) out.insert(out.end(), {p.r, p.g, p.b, p.a});
    return out;
}

void writePng(const std::string& path, const Canvas& c) {
    tg::tools::writeFile(path, tg::tools::encodePng(c.width(), c.height(), rgbaBytes(c)));
}

// Every declared name must be painted, at the declared size, and nothing painted may be
// left undeclared (it would be dead art nobody can find).
int crossCheck(const tg::art::SpriteBook& book, const nlohmann::json& anims, const nlohmann::json& sprites) {
    // Mistakes are counted and not thrown, so one run reports them all. A missing JSON key is
    // different: at() throws and ends the check.
    int errors = 0;
    std::set<std::string> declared;
    for (const auto& a : anims.at("animations"))
        for (const auto& f : a.at("Frames")) {
            // A frame is just a name here, with no size to compare. Several animations may share a
            // frame; the set keeps it once.
            const std::string name = f.get<std::string>();
            declared.insert(name);
            if (!book.has(name)) {
                std::cerr << "tg_artgen: error: frame '" << name << "' of animation '"
                          << a.at("name").get<std::string>() << "' (assets/animations.json) is not painted\n";
                ++errors;
            }
        }
    for (const auto& s : sprites.at("sprites")) {
        const std::string name = s.at("name").get<std::string>();
        declared.insert(name);
        if (!book.has(name)) {
            std::cerr << "tg_artgen: error: sprite '" << name << "' (assets/sprites.json) is not painted\n";
            // The sizes are compared in the else branch, so get is asked just for names that has()
            // confirmed.
            ++errors;
        } else if (book.get(name).width() != s.at("w").get<int>() || book.get(name).height() != s.at("h").get<int>()) {
            std::cerr << "tg_artgen: error: sprite '" << name << "' is painted " << book.get(name).width() << "x"
                      << book.get(name).height() << " but assets/sprites.json says " << s.at("w") << "x" << s.at("h")
                      << "\n";
            ++errors;
        }
    }
    // The reverse direction has to wait until both lists have been gathered, or sprites declared
    // in the second would be reported as undeclared.
    for (const auto& [name, c] : book.all())
        if (!declared.count(name)) {
            std::cerr << "tg_artgen: error: painted sprite '" << name
                      << "' is declared neither in assets/sprites.json nor as an animation frame\n";
            ++errors;
        }
    return errors;
}

}  // namespace

// Exit codes: 0 for success, 1 for a failed check or an exception, 2 for a wrong command line.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tg_artgen <assets folder> <output folder> [--sheet <prefix> <scale> <file>]"
                     " [--icons <folder>]\n";
        return 2;
    }
    try {
        const std::string in = argv[1], out = argv[2];
        tg::art::SpriteBook book;
        tg::art::paintTiles(book);
        tg::art::paintHero(book);
        tg::art::paintMonsters(book);
        tg::art::paintThings(book);
        tg::art::paintEffects(book);
        tg::art::paintUi(book);

        // The check runs before anything is written, so a mismatch leaves the output folder as it
        // was.
        if (crossCheck(book, readJson(in + "/animations.json"), readJson(in + "/sprites.json")) != 0) return 1;

        std::map<std::string, tg::art::AtlasRect> rects;
        const auto atlases = book.pack(1024, rects);
        nlohmann::json index;
        index["pixelsPerUnit"] = 32;
        index["atlases"] = nlohmann::json::array();
        for (std::size_t i = 0; i < atlases.size(); ++i) {
            // Paths in the index are relative to the output folder. Files are listed in the order
            // pack returned them, so a sprite's atlas number can be used as a position in this
            // list.
            const std::string rel = "gfx/atlas" + std::to_string(i) + ".png";
            writePng(out + "/" + rel, atlases[i]);
            index["atlases"].push_back(rel);
        }
        for (const auto& [name, r] : rects)
            index["sprites"][name] = {{"atlas", r.atlas}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
        tg::tools::writeTextFile(out + "/gfx/sprites_index.json", index.dump(1) + "\n");
        writePng(out + "/gfx/contact_sheet.png", book.contactSheet(2, 1600));
        // Options are read after the atlases and index are written, so a bad option returns 2 with
        // those files already in place.
        for (int i = 3; i < argc; ++i) {
            const std::string flag = argv[i];
            // The flag needs three values after it. With i = 3 the last is argv[6], so argc must
            // be at least 7. i += 3 steps over the values and the loop's ++i over the flag.
            if (flag == "--sheet" && i + 3 < argc) {
                // stoi throws on a scale that is not a number, which ends the run with 1.
                writePng(argv[i + 3], book.contactSheet(std::stoi(argv[i + 2]), 1600, argv[i + 1]));
                i += 3;
            } else if (flag == "--icons" && i + 1 < argc) {
                // Home-screen icons at the sizes a phone asks for, each pixel a square block.
                const std::string dir = argv[++i];
                // The factors follow from the icon sizes: 64 x 3 = 192, 64 x 8 = 512, and for the
                // maskable one 128 x 4 = 512. appIcon paints from the book, so the painters must
                // have run by now.
                writePng(dir + "/icon-192.png", tg::art::appIcon(book, false).scaled(3));
                writePng(dir + "/icon-512.png", tg::art::appIcon(book, false).scaled(8));
                writePng(dir + "/icon-maskable-512.png", tg::art::appIcon(book, true).scaled(4));
            } else {
                // A known flag with too few values ends up here as well, because its length test
                // failed above.
                std::cerr << "tg_artgen: error: unknown or incomplete option '" << flag << "'\n";
                return 2;
            }
        }
        std::cout << "tg_artgen: " << book.all().size() << " sprites in " << atlases.size() << " atlas(es)\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tg_artgen: error: " << e.what() << "\n";
        return 1;
    }
}
