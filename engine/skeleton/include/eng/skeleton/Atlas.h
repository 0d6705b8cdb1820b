#pragma once
// Text atlas of a skeleton: named regions on one or more PNG pages (format in
// docs/skeleton-format.md).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/render/Renderer.h"

namespace eng {

struct AtlasPage {
    std::string file;  // path of the PNG as found (atlas folder + name)
    int width = 0, height = 0;
    Image image;
    // Texture made from `image` for the renderer that last drew it.
    std::shared_ptr<Texture> texture;
    uint64_t textureOwner = 0;  // Renderer::id()
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left pixel in the page
    int width = 0, height = 0;  // stored picture, before rotation
    bool rotated = false;       // stored turned 90 degrees clockwise
    float originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;  // trimmed picture inside the original, from its lower-left
};

class Atlas {
public:
    // Parses atlas text; page files are resolved against `folder` ("" or ending without '/').
    // Returns null on a malformed file (error says why). Pages are not loaded.
    static std::shared_ptr<Atlas> parse(std::string_view text, std::string_view folder,
                                        std::string* error = nullptr);
    // Reads and parses an atlas asset and decodes its pages; null if the atlas or a page is missing.
    static std::shared_ptr<Atlas> load(const std::string& path, std::string* error = nullptr);

    const AtlasRegion* findRegion(std::string_view name) const;
    std::vector<AtlasPage>& pages() { return pages_; }
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // The page's texture for this renderer, made on first use (null if the page has no pixels).
    Texture* textureFor(int page, Renderer& renderer);

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, size_t> byName_;
};

}  // namespace eng
