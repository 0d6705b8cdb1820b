#pragma once
// The table of every picture the generator makes. Each group of recipes (one source file per
// scene under scenes/) adds its pictures with PICTURE_GROUP; groups run in name order, so the
// table and with it the packs come out the same on every run.

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "words/WordsTable.h"

namespace pic {

using DrawFn = std::function<void(cairo_t*, int w, int h)>;
using TextDrawFn = std::function<void(cairo_t*, int w, int h, Language)>;

struct Picture {
    std::string name;  // frame name, or path under the asset root for loose files
    int w = 0, h = 0;
    DrawFn draw;
    std::string pack;  // "" = one of the game packs, else a named pack
    bool loose = false;
    std::string group;
};

// A skeleton file set written verbatim (json, atlas text) plus its atlas page drawn like a picture.
struct TextFile {
    std::string path;
    std::function<std::string()> make;
    std::string group;
};

// A picture's name in a language: the language's prefix before the last path component
// ("SceneMenu/ButtonX.png" -> "SceneMenu/EN_ButtonX.png" in English).
std::string pictureName(const std::string& name, Language language);

// A skeletal animation: parts drawn like pictures onto one atlas page, and the skeleton text that
// places them on bones. Written as <base>.json, <base>.atlas and <base>.png.
struct SkeletonPart {
    std::string name;
    int w = 0, h = 0;
    DrawFn draw;
};
struct Skeleton {
    std::string base;  // e.g. "spine/CowokMenu"
    std::vector<SkeletonPart> parts;
    std::string json;
    DrawFn preview;  // a few poses side by side, for the contact sheets
    int previewW = 0, previewH = 0;
};

class Registry {
public:
    static Registry& instance();

    // A frame of the game packs.
    void frame(const std::string& name, int w, int h, DrawFn fn);
    // A frame with text: one picture in each language of the table, under pictureName(name, language).
    void frameText(const std::string& name, int w, int h, TextDrawFn fn);
    // A frame of the splash's own pack.
    void splash(const std::string& name, int w, int h, DrawFn fn);
    // A loose PNG file at path under the asset root (not packed).
    void file(const std::string& path, int w, int h, DrawFn fn);
    void fileText(const std::string& path, int w, int h, TextDrawFn fn);
    // A generated text file (skeleton json, atlas description).
    void text(const std::string& path, std::function<std::string()> make);

    void skeleton(Skeleton s) { skeletons_.push_back(std::move(s)); }
    const std::vector<Skeleton>& skeletons() const { return skeletons_; }

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<TextFile>& texts() const { return texts_; }

    using GroupFn = void (*)(Registry&);
    void addGroup(const char* name, GroupFn fn);
    // Runs every group once, in name order.
    void build();

private:
    std::vector<Picture> pictures_;
    std::vector<TextFile> texts_;
    std::vector<Skeleton> skeletons_;
    std::vector<std::pair<std::string, GroupFn>> groups_;
    std::string current_;
    bool built_ = false;
};

struct GroupRegistrar {
    GroupRegistrar(const char* name, Registry::GroupFn fn) { Registry::instance().addGroup(name, fn); }
};

}  // namespace pic

#define PICTURE_GROUP(Name)                                                     \
    static void Name##_pictures(pic::Registry&);                                \
    static const pic::GroupRegistrar Name##_registrar(#Name, &Name##_pictures); \
    static void Name##_pictures(pic::Registry& reg)
