/*
 * Turns atlas text into page and region tables, decodes the page pictures and hands out a texture
 * for each page on demand. load() reads the text, lets parse() build the tables, then fills each
 * page's image; parse() on its own leaves the images empty, and textureFor() then returns null.
 * The parser goes line by line and keeps a current page and a current region, which decide where a
 * property line belongs. Regions refer to their page by index, and the name lookup is built once
 * all regions are in place.
 */
#include "eng/skeleton/Atlas.h"

#include <cstdlib>

#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/render/Png.h"

namespace eng {

namespace {

// Stripping '\r' lets files with CRLF line ends parse like LF ones, and a line of only blanks
// counts as empty.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "a, b, c" -> numbers; returns how many were read.
int numbers(std::string_view s, float* out, int max) {
    int n = 0;
    while (n < max) {
        s = trim(s);
        if (s.empty()) break;
        size_t comma = s.find(',');
        // strtof needs a terminated string, which a string_view does not guarantee, hence the
        // copy. Reading stops at the first part that does not start with a number, so "4, x, 9"
        // gives 1.
        std::string part(trim(s.substr(0, comma)));
        char* end = nullptr;
        float v = std::strtof(part.c_str(), &end);
        if (end == part.c_str()) break;
        out[n++] = v;
        if (comma == std::string_view::npos) break;
        s = s.substr(comma + 1);
    }
    return n;
}

bool fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

// One "key: value" line of a region (index, split and pad are not used); empty when it was read,
// else what was wrong with it. "orig" and "offsets" give the untrimmed size (`origSeen`).
std::string readRegionProperty(AtlasRegion& region, std::string_view key, std::string_view value,
                               bool& origSeen) {
    float v[4] = {};
    if (key == "rotate") {
        region.rotated = value == "true" || value == "90";
    } else if (key == "xy" || key == "size" || key == "orig" || key == "offset") {
        if (numbers(value, v, 2) != 2) return "expected two numbers";
        if (key == "xy") {
            region.x = static_cast<int>(v[0]);
            region.y = static_cast<int>(v[1]);
        } else if (key == "size") {
            region.width = static_cast<int>(v[0]);
            region.height = static_cast<int>(v[1]);
        } else if (key == "orig") {
            region.originalWidth = v[0];
            region.originalHeight = v[1];
            // Tells finishRegion to keep this size rather than fall back to the stored one.
            origSeen = true;
        } else {
            region.offsetX = v[0];
            region.offsetY = v[1];
        }
    } else if (key == "bounds" || key == "offsets") {
        if (numbers(value, v, 4) != 4) return "expected four numbers";
        if (key == "bounds") {
            region.x = static_cast<int>(v[0]);
            region.y = static_cast<int>(v[1]);
            region.width = static_cast<int>(v[2]);
            region.height = static_cast<int>(v[3]);
        } else {
            // The order is offset first, then original size: "2, 3, 40, 50" is a 40 x 50 original
            // with the trimmed picture at (2, 3).
            region.offsetX = v[0];
            region.offsetY = v[1];
            region.originalWidth = v[2];
            region.originalHeight = v[3];
            origSeen = true;
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<Atlas> Atlas::parse(std::string_view text, std::string_view folder, std::string* error) {
    auto atlas = std::make_shared<Atlas>();
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool origSeen = false;
    bool expectPage = true;
    int lineNo = 0;

    // Closes the current region, if there is one. Without an original size the picture counts as
    // untrimmed: a stored size of 30 x 20 also becomes the original size. It must run before
    // regions_ grows, because `region` points into that vector.
    auto finishRegion = [&] {
        if (region && !origSeen) {
            region->originalWidth = static_cast<float>(region->width);
            region->originalHeight = static_cast<float>(region->height);
        }
        region = nullptr;
        origSeen = false;
    };

    size_t pos = 0;
    // The <= lets a last line without '\n' through: for "a\nb" (size 3) pos goes 0, 2, 4 and the
    // loop ends. Empty text yields one blank line and then fails with "no page".
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty()) {
            finishRegion();
            expectPage = true;
            continue;
        }
        size_t colon = line.find(':');
        // A line without a colon is a name. The first one at the start or after a blank line opens
        // a page, later ones open regions, so a blank line between two regions would turn the
        // second into a page.
        if (colon == std::string_view::npos) {
            finishRegion();
            if (expectPage) {
                AtlasPage p;
                p.file = folder.empty() ? std::string(line) : std::string(folder) + "/" + std::string(line);
                atlas->pages_.push_back(std::move(p));
                page = &atlas->pages_.back();
                expectPage = false;
            } else {
                AtlasRegion r;
                r.name = std::string(line);
                // At least one page exists here, since expectPage starts out true and the first
                // name therefore becomes a page.
                r.page = static_cast<int>(atlas->pages_.size()) - 1;
                atlas->regions_.push_back(std::move(r));
                region = &atlas->regions_.back();
            }
            continue;
        }
        if (!page) {
            fail(error, "line " + std::to_string(lineNo) + ": a property outside any page");
            return nullptr;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        float v[4] = {};
        if (!region) {
            // A malformed page size is skipped without an error, unlike a malformed region
            // property; load() replaces it with the decoded picture's size anyway.
            if (key == "size" && numbers(value, v, 2) == 2) {
                page->width = static_cast<int>(v[0]);
                page->height = static_cast<int>(v[1]);
            }
            continue;  // format, filter, repeat, pma: not needed
        }
        if (std::string why = readRegionProperty(*region, key, value, origSeen); !why.empty()) {
            fail(error, "line " + std::to_string(lineNo) + ": " + why);
            return nullptr;
        }
    }
    // The last region has no following line to close it when the text ends without a newline.
    finishRegion();
    if (atlas->pages_.empty()) {
        fail(error, "no page");
        return nullptr;
    }
    // emplace keeps the first entry, so of two regions with the same name findRegion returns the
    // earlier one.
    for (size_t i = 0; i < atlas->regions_.size(); ++i) atlas->byName_.emplace(atlas->regions_[i].name, i);
    return atlas;
}

std::shared_ptr<Atlas> Atlas::load(const std::string& path, std::string* error) {
    auto text = Files::readText(path);
    if (!text) {
        fail(error, "cannot read " + path);
        return nullptr;
    }
    size_t slash = path.find_last_of('/');
    // "ui/hero.atlas" gives "ui"; a path without a slash gives an empty folder, and page names are
    // then used as they stand.
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    auto atlas = parse(*text, folder, error);
    if (!atlas) return nullptr;
    for (auto& page : atlas->pages_) {
        auto bytes = Files::readBytes(page.file);
        if (!bytes) {
            fail(error, "missing page " + page.file);
            return nullptr;
        }
        auto image = loadPng(*bytes);
        if (!image) {
            fail(error, "undecodable page " + page.file);
            return nullptr;
        }
        page.image = std::move(*image);
        page.width = page.image.width;
        page.height = page.image.height;
    }
    return atlas;
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

Texture* Atlas::textureFor(int index, Renderer& renderer) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    AtlasPage& page = pages_[static_cast<size_t>(index)];
    if (page.image.pixels.empty()) return nullptr;
    // Each page caches one texture, for the renderer that last asked. A request from another
    // renderer replaces it and drops the page's hold on the old one, so callers should ask again
    // rather than keep the plain pointer.
    if (!page.texture || page.textureOwner != renderer.id()) {
        page.texture = renderer.createTexture(page.image);
        page.textureOwner = renderer.id();
    }
    return page.texture.get();
}

}  // namespace eng
