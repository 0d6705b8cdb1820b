// Checks the generated picture tree against the lists of names the scenes ask for.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the frame lists of the texture packs once for the whole suite and compares them with the
// name lists, the real PNG sizes and the generator's lettering table. Setup fills two shared maps,
// frames by picture name and packs by pack name, and the tests look pictures up there. Frames sit
// in a multimap so that a name packed twice shows as a count of 2 instead of overwriting the
// first. Skeletons do not use these maps: their test follows names from the JSON to the atlas text
// and its page picture.
struct Frame {
    std::string pack;
    int x = 0, y = 0, w = 0, h = 0;
    int sourceW = 0, sourceH = 0;
};

// Holds what the frame list claims about its texture. The true size is read from the PNG and
// compared with this.
struct Pack {
    int w = 0, h = 0;  // from the metadata
    std::string texture;
};

// Binary mode keeps the bytes unchanged, which pngSize needs for its fixed offsets. A file that
// cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> readList(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(fs::path(PICTURE_LISTS_DIR) / file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

std::string unescape(std::string s) {
    // The ampersand comes last so that it cannot create an entity for the earlier steps:
    // "&amp;lt;" ends as the text "&lt;" and not as "<".
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::string(from).size(), to);
    return s;
}

// The frames and metadata of one frame list as our generator writes it.
void parsePlist(const std::string& packName, const std::string& text,
                std::multimap<std::string, Frame>& frames, Pack& pack) {
    size_t framesAt = text.find("<key>frames</key>");
    size_t metaAt = text.find("<key>metadata</key>");
    // A gtest ASSERT returns from the function it stands in, which must therefore be void. That is
    // why the results leave through the reference parameters.
    ASSERT_NE(framesAt, std::string::npos) << packName;
    ASSERT_NE(metaAt, std::string::npos) << packName;
    // The 6 is the length of "<dict>". The search starts inside the outer dict, so the first key
    // it meets is a picture name.
    size_t pos = text.find("<dict>", framesAt) + 6;
    while (true) {
        size_t k = text.find("<key>", pos);
        if (k == std::string::npos || k > metaAt) break;
        size_t ke = text.find("</key>", k);
        std::string name = unescape(text.substr(k + 5, ke - k - 5));
        // The first closing tag is taken as the end of the frame, which holds only while a frame's
        // dict has no dict inside it.
        size_t end = text.find("</dict>", ke);
        std::string body = text.substr(ke, end - ke);
        Frame f;
        f.pack = packName;
        // Gives the text from just behind the <string> tag that follows the key; sscanf stops by
        // itself after the numbers. Without the key the text is empty, nothing is read and the
        // fields stay 0.
        auto after = [&](const char* key) {
            size_t a = body.find(key);
            return a == std::string::npos ? std::string() : body.substr(body.find("<string>", a) + 8);
        };
        // For example, "{{2,4},{100,50}}" gives x 2, y 4, w 100 and h 50.
        std::sscanf(after("<key>frame</key>").c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
        std::sscanf(after("<key>sourceSize</key>").c_str(), "{%d,%d}", &f.sourceW, &f.sourceH);
        frames.insert({name, f});
        // Steps over "</dict>", 7 characters, so the keys inside this frame are not taken for
        // picture names.
        pos = end + 7;
    }
    std::string meta = text.substr(metaAt);
    // The %*[^{] part skips what stands between the key and the brace without storing it, so line
    // breaks and the <string> tag do not matter.
    std::sscanf(meta.substr(meta.find("<key>size</key>")).c_str(), "<key>size</key>%*[^{]{%d,%d}", &pack.w,
                &pack.h);
    size_t t = meta.find("<key>textureFileName</key>");
    size_t s = meta.find("<string>", t) + 8;
    pack.texture = meta.substr(s, meta.find("</string>", s) - s);
}

// Reads only the header: an 8-byte signature, then the length and type of the first chunk, then
// width at byte 16 and height at byte 20. That needs 24 bytes. When it returns false, w and h are
// left as they were.
bool pngSize(const fs::path& p, int& w, int& h) {
    std::string d = readAll(p);
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) return false;
    // PNG numbers are big-endian, so the bytes 00 00 05 56 give 1366. The casts matter where char
    // is signed: a byte of 0x80 or more would turn negative and spoil the higher bits.
    auto be = [&](size_t o) {
        return (static_cast<unsigned char>(d[o]) << 24) | (static_cast<unsigned char>(d[o + 1]) << 16) |
               (static_cast<unsigned char>(d[o + 2]) << 8) | static_cast<unsigned char>(d[o + 3]);
    };
    w = static_cast<int>(be(16));
    h = static_cast<int>(be(20));
    return true;
}

class PictureTree : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so what it fills has to be static.
    static void SetUpTestSuite() {
        root_ = fs::path(KELVARA_ASSET_DIR);
        std::vector<std::string> names{"SceneSplash"};
        for (int i = 0; i < 15; ++i) names.push_back("Kelvara-" + std::to_string(i));
        for (const auto& n : names) {
            fs::path plist = root_ / "tpack" / (n + ".plist");
            // A missing list is passed over here and comes to light in the pack test, which
            // expects 16.
            if (!fs::exists(plist)) continue;
            Pack p;
            parsePlist(n, readAll(plist), frames_, p);
            packs_[n] = p;
        }
    }
    static bool has(const std::string& name) { return frames_.count(name) > 0; }

    static inline fs::path root_;
    static inline std::multimap<std::string, Frame> frames_;
    static inline std::map<std::string, Pack> packs_;
};

TEST_F(PictureTree, EveryPackTheSplashLoadsExistsWithinTheAtlasLimit) {
    ASSERT_EQ(packs_.size(), 16u) << "SceneSplash and Kelvara-0 .. Kelvara-14";
    for (const auto& [name, pack] : packs_) {
        EXPECT_EQ(pack.texture, name + ".png");
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(root_ / "tpack" / pack.texture, w, h)) << name;
        EXPECT_EQ(w, pack.w) << name;
        EXPECT_EQ(h, pack.h) << name;
        EXPECT_LE(w, 2048) << name;
        EXPECT_LE(h, 2048) << name;
    }
    for (const auto& [name, f] : frames_) {
        // Setup stores a pack under the same name it gives the pack's frames, so this lookup finds
        // an existing entry and does not add an empty one.
        const Pack& p = packs_[f.pack];
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= p.w && f.y + f.h <= p.h) << name << " in " << f.pack;
        // Packing may trim a picture's clear border, so a frame can be smaller than its source but
        // not larger.
        EXPECT_TRUE(f.w <= f.sourceW && f.h <= f.sourceH) << name;
    }
}

TEST_F(PictureTree, EveryNamedFrameIsPackedOnceInTheRightPack) {
    std::vector<std::string> missing;
    for (const auto& name : readList("expected_frames.txt")) {
        auto n = frames_.count(name);
        if (n == 0) {
            // Collected so that one failure lists all the missing names. The continue is needed
            // because the lookup further down dereferences what it finds.
            missing.push_back(name);
            continue;
        }
        EXPECT_EQ(n, 1u) << name << " is in more than one pack";
        // The splash unloads its own pack, so only its pictures may live there.
        bool splash = name.rfind("SceneSplash/", 0) == 0;
        // Comparing the two booleans checks both directions: a splash picture in another pack
        // fails, and so does another scene's picture in the splash pack.
        EXPECT_EQ(frames_.find(name)->second.pack == "SceneSplash", splash) << name;
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " frames missing:" << list;
}

TEST_F(PictureTree, EnglishPicturesHaveTheirIndonesianTwin) {
    for (const auto& [name, f] : frames_) {
        auto slash = name.rfind('/');
        std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
        if (last.rfind("EN_", 0) != 0) continue;
        // The folder is kept and the three characters of "EN_" are dropped:
        // SceneMenu/EN_ButtonID.png would look for SceneMenu/ButtonID.png.
        std::string plain = (slash == std::string::npos ? "" : name.substr(0, slash + 1)) + last.substr(3);
        EXPECT_TRUE(has(plain)) << name << " has no " << plain;
        const Frame& p = frames_.find(plain)->second;
        // Both languages stand in the same place, so they share their size.
        EXPECT_EQ(p.sourceW, f.sourceW) << name;
        EXPECT_EQ(p.sourceH, f.sourceH) << name;
    }
}

TEST_F(PictureTree, EveryPictureWithLetteringHasAnEnglishTwinOrIsLanguageFree) {
    // The generator notes where it letters each picture; one with words in the first language
    // only shows an English child Indonesian (the praise headlines and the lessons' titles did).
    struct Free {
        // Matched anywhere in the name, so a short part such as "Arab" also excuses
        // ScenePilihKartuLebaran/PanelPilihArab.png. A new entry should be narrow enough not to
        // cover other pictures.
        const char* part;  // of the picture's name
        const char* why;
    } languageFree[] = {
        {"Arab", "Arabic, the same in every language"},
        {"Latin", "a transliteration"},
        {"Lafal", "a transliteration"},
        {"SceneMap/ButtonBermain", "the game's number"},
        {"Tidur", "a sleeper's z z z"},
        {"SceneBermain05/Benda", "letters on a toy and a book"},
        {"SceneInfo/ButtonMail.png", "an address sign"},
        {"SceneKhususOrangTua/TextInfo.png", "\"Info\" in both languages, as designed"},
        {"SceneMenu/ButtonEN.png", "a language's own button"},
        {"SceneMenu/ButtonID.png", "a language's own button"},
        {"SceneMore/ENHeader.png", "a language's own header"},
        {"SceneMore/IDHeader.png", "a language's own header"},
        {"SceneSplash/", "the maker's name"},
        {"internal/", "the maker's ads and promotion, one picture per language where they have words"},
    };
    std::ifstream in(KELVARA_INK_TABLE);
    ASSERT_TRUE(in) << KELVARA_INK_TABLE;
    std::set<std::string> lettered;
    for (std::string line; std::getline(in, line);) {
        std::istringstream cols(line);
        std::string name, kind;
        // Only the first two tab-separated columns count. Rows of another kind, or with fewer than
        // two columns, are left out.
        if (std::getline(cols, name, '\t') && std::getline(cols, kind, '\t') && kind == "text")
            lettered.insert(name);
    }
    // A table that was read wrongly would leave the set nearly empty, and the search below would
    // then pass with nothing to look at.
    ASSERT_GT(lettered.size(), 100u);
    std::vector<std::string> indonesianOnly;
    for (const std::string& name : lettered) {
        const size_t slash = name.rfind('/') + 1;  // 0 without a folder
        if (name.compare(slash, 3, "EN_") == 0) continue;
        const std::string english = name.substr(0, slash) + "EN_" + name.substr(slash);
        // The twin must be marked as lettered itself; one that is merely packed does not count.
        if (lettered.count(english)) continue;
        if (std::none_of(std::begin(languageFree), std::end(languageFree),
                         [&](const Free& f) { return name.find(f.part) != std::string::npos; }))
            indonesianOnly.push_back(name);
    }
    // Compared with an empty vector, not by size, so that gtest prints the offending names.
    EXPECT_EQ(indonesianOnly, std::vector<std::string>{});
    // The loop above only sees names the generator noted. These lettered pictures must be among
    // them, or their missing twins would go unreported.
    for (const char* shared : {"SceneResult/LuarBiasa.png", "SceneResult/Gagal.png",
                               "SceneBelajar/TextBelajar2DoaBerbukaPuasaTitle.png",
                               "SceneBelajar/TextBelajar2DoaBerbukaPuasaArti.png"})
        EXPECT_TRUE(lettered.count(shared)) << shared << ": the check above does not see it";
}

TEST_F(PictureTree, BackdropsCoverTheWidestScreen) {
    for (const char* name : {"BackgroundAtas.png", "BackgroundTengah.png", "BackgroundBawah.png",
                             "SceneBelajar/BackgroundBelajar.png", "SceneBermain01/BackgroundBermain01.png",
                             "SceneSplash/Splash.jpg"}) {
        // Fatal, because the next line dereferences the lookup.
        ASSERT_TRUE(has(name)) << name;
        const Frame& f = frames_.find(name)->second;
        // The source size is the one to check, as the packed part may have been trimmed.
        EXPECT_GE(f.sourceW, 1366) << name;
        EXPECT_GE(f.sourceH, 768) << name;
    }
}

TEST_F(PictureTree, LooseFilesFontsAndSkeletonsAreOnDisk) {
    for (const auto& rel : readList("expected_files.txt")) {
        fs::path p = root_ / rel;
        // Stops before file_size, which throws for a file that does not exist.
        ASSERT_TRUE(fs::exists(p)) << rel;
        EXPECT_GT(fs::file_size(p), 0u) << rel;
        // Only there to receive pngSize's output; the check below uses nothing but its result.
        int w, h;
        if (p.extension() == ".png") {
            EXPECT_TRUE(pngSize(p, w, h)) << rel << " is not a PNG";
        }
    }
}

// What the scenes play on each skeleton.
struct SkeletonUse {
    // A path without extension: the test adds .atlas and .json to it.
    const char* base;
    std::vector<const char*> animations;
};
// The engine load test has a table of its own for the same skeletons and animations, so a change
// here usually belongs there too.
const SkeletonUse kSkeletons[] = {
    {"spine/CowokMenu", {"Idle", "Klik", "Auto"}},
    {"spine/CewekMenu", {"Idle", "Klik", "Auto"}},
    {"spine/bye", {"Bye"}},
    {"spine/Ayah", {"Idle"}},
    {"spine/Ibu", {"Idle"}},
    {"spine/Cowok", {"Idle"}},
    {"spine/Cewek", {"Idle"}},
    {"internal/data/ScenePromo/ButtonPromo", {"Idle_ID", "Idle_EN", "Klik"}},
};

// Region names of a text atlas, and its first page's file name and size.
std::set<std::string> atlasRegions(const std::string& text, std::string& page, int& w, int& h) {
    std::set<std::string> out;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (first) {
            page = line;
            first = false;
            continue;
        }
        // Only an unindented size line before the first region is the page's own. Regions have
        // size lines as well, but theirs are indented.
        if (line.rfind("size:", 0) == 0 && out.empty()) std::sscanf(line.c_str(), "size: %d,%d", &w, &h);
        // A region name is known by what it lacks: its properties start with a space, and the
        // page's properties contain a colon.
        if (line[0] != ' ' && line.find(':') == std::string::npos) out.insert(line);
    }
    return out;
}

TEST_F(PictureTree, SkeletonsHaveTheirAnimationsAndEveryRegion) {
    for (const SkeletonUse& use : kSkeletons) {
        SCOPED_TRACE(use.base);
        std::string page;
        int pw = 0, ph = 0;
        auto regions = atlasRegions(readAll(root_ / (std::string(use.base) + ".atlas")), page, pw, ph);
        int w = 0, h = 0;
        // The atlas names its page relative to its own folder, so for spine/Ayah the picture is
        // looked for in spine.
        fs::path pagePath = (root_ / use.base).parent_path() / page;
        ASSERT_TRUE(pngSize(pagePath, w, h)) << pagePath;
        EXPECT_EQ(w, pw);
        EXPECT_EQ(h, ph);
        rapidjson::Document d;
        std::string text = readAll(root_ / (std::string(use.base) + ".json"));
        d.Parse(text.c_str());
        // Must come before the lookups below, which expect a parsed object with these members.
        ASSERT_FALSE(d.HasParseError());
        std::set<std::string> bones, attachments;
        for (const auto& b : d["bones"].GetArray()) {
            // The set holds just the bones met so far, so a parent listed later counts as unknown.
            // A bone without a parent, such as the root, passes.
            bool parentKnown = !b.HasMember("parent") || bones.count(b["parent"].GetString()) > 0;
            EXPECT_TRUE(parentKnown) << b["name"].GetString() << " comes before its parent";
            bones.insert(b["name"].GetString());
        }
        const auto& skin = d["skins"][0]["attachments"];
        for (auto slot = skin.MemberBegin(); slot != skin.MemberEnd(); ++slot) {
            for (auto a = slot->value.MemberBegin(); a != slot->value.MemberEnd(); ++a) {
                attachments.insert(a->name.GetString());
                // An attachment may name its region separately; otherwise its own key is the
                // region name. Slots and animations refer to the key, so the key is what goes into
                // attachments.
                std::string region =
                    a->value.HasMember("name") ? a->value["name"].GetString() : a->name.GetString();
                EXPECT_TRUE(regions.count(region)) << "region " << region << " not in the atlas";
            }
        }
        for (const auto& s : d["slots"].GetArray()) {
            // A slot may start with nothing shown, so a missing attachment is accepted and only a
            // given name is looked up.
            bool known = !s.HasMember("attachment") || attachments.count(s["attachment"].GetString()) > 0;
            EXPECT_TRUE(known) << "slot " << s["name"].GetString();
        }
        const auto& anims = d["animations"];
        for (const char* name : use.animations) {
            ASSERT_TRUE(anims.HasMember(name)) << "animation " << name;
            const auto& a = anims[name];
            std::vector<std::string> movedBones, shown;
            if (a.HasMember("bones")) {
                for (auto b = a["bones"].MemberBegin(); b != a["bones"].MemberEnd(); ++b)
                    movedBones.push_back(b->name.GetString());
            }
            if (a.HasMember("slots")) {
                for (auto s = a["slots"].MemberBegin(); s != a["slots"].MemberEnd(); ++s) {
                    // A slot's other timelines name no attachment, so there is nothing in them to
                    // look up.
                    if (!s->value.HasMember("attachment")) continue;
                    for (const auto& k : s->value["attachment"].GetArray())
                        shown.push_back(k["name"].GetString());
                }
            }
            // The names were gathered first and are now compared with the sets built from the
            // bones and the first skin, so a renamed bone or attachment fails with the animation
            // that still uses it.
            for (const auto& b : movedBones)
                EXPECT_TRUE(bones.count(b)) << name << " moves unknown bone " << b;
            for (const auto& n : shown) EXPECT_TRUE(attachments.count(n)) << name << " shows unknown " << n;
        }
    }
}

}  // namespace
