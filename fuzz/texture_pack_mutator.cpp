// Mutations of a texture pack's list as a property list rather than bytes: values, keys and
// entries change while the XML stays well-formed, so the reader gets past the XML parser to the
// frames, their geometry and their places in the atlas.
#include <pugixml.hpp>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzMutator.h"

namespace {

using Rng = std::minstd_rand;

// The keys the reader knows (and one it does not).
const char* const kKeys[] = {
    "frames",     "metadata",    "frame",        "offset",          "rotated",          "sourceColorRect",
    "sourceSize", "textureRect", "spriteOffset", "textureRotated",  "spriteSourceSize", "spriteSize",
    "aliases",    "format",      "size",         "textureFileName", "unknown"};
// Renaming an element keeps its children, so a dict turned into a string still holds its entries,
// and a true turned into a dict is an empty one.
const char* const kTags[] = {"string", "true",  "false", "integer", "real",
                             "dict",   "array", "key",   "data",    "date"};
// The texture_pack target's atlas is 64 x 64: numbers around its edges matter most.
const char* const kNumbers[] = {"0",   "1",  "-1",          "2",    "31",   "32",     "63",   "64",  "65",
                                "0.5", "-0", "1e9",         "-1e9", "3e38", "1e40",   "nan",  "inf", "+7",
                                "1.",  ".5", "99999999999", "4096", "-64",  "63.999", "1e-40"};
// Of these, atlas.png and pack.png are the names under which the texture_pack target writes its
// atlas beside the list.
const char* const kAtlasNames[] = {"atlas.png",     "",        "absent.png", "../atlas.png", "/atlas.png",
                                   "sub/atlas.png", "pack.png"};

// Zero for an empty range avoids a division by zero, but it is no valid index then: callers that
// index with the result must have at least one element.
uint32_t pick(Rng& rng, size_t n) {
    return n == 0 ? 0 : uint32_t(rng() % n);
}

// One time in three a whole number from -8 to 71, which crosses both edges of a 64-wide atlas;
// otherwise an entry of kNumbers.
std::string number(Rng& rng) {
    if (pick(rng, 3) == 0) return std::to_string(int(pick(rng, 80)) - 8);
    return kNumbers[pick(rng, std::size(kNumbers))];
}

// "{a,b}" or "{{a,b},{c,d}}", with a wrong count or stray characters now and then.
std::string geometry(Rng& rng) {
    // Chosen once for the whole text, so either each comma of the first form is followed by a
    // space or none is.
    const char* space = pick(rng, 4) == 0 ? " " : "";
    auto pair = [&] { return "{" + number(rng) + "," + space + number(rng) + "}"; };
    std::string g = pick(rng, 2) ? pair() : "{" + pair() + "," + space + pair() + "}";
    switch (pick(rng, 12)) {
        case 0:
            g += "," + number(rng);
            break;
        case 1:
            // The position is below the length, so the stray character lands before an existing
            // one and is never appended.
            g.insert(pick(rng, g.size()), 1, "x{} \t"[pick(rng, 5)]);
            break;
        case 2:
            g = "{" + number(rng) + "}";
            break;
        default:
            break;
    }
    return g;
}

std::string mutateText(const std::string& s) {
    std::string out = s;
    // LLVMFuzzerMutate works in place and needs the room beforehand: a text of 5 bytes gets a
    // buffer of 21, and the second resize cuts it to the length returned.
    out.resize(s.size() + 16);
    out.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(out.data()), s.size(), out.size()));
    return out;
}

// Gathers elements in document order, each parent before its descendants; text nodes are left out,
// and so is the document node itself.
void collect(pugi::xml_node n, std::vector<pugi::xml_node>& all) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) {
            all.push_back(c);
            collect(c, all);
        }
}

// The children go first because setting the text replaces only a text node and would leave nested
// elements beside it. The text ends at its first zero byte, since it is passed as a C string.
void setText(pugi::xml_node n, const std::string& text) {
    while (n.first_child()) n.remove_child(n.first_child());
    n.text().set(text.c_str());
}

// A frame entry of either format with geometry around the atlas.
void addFrame(pugi::xml_node frames, Rng& rng) {
    // No frames key, or one with nothing after it, gives a null node, and the mutation then does
    // nothing.
    if (!frames) return;
    frames.append_child("key").text().set(("F" + std::to_string(pick(rng, 1000)) + ".png").c_str());
    pugi::xml_node f = frames.append_child("dict");
    // One choice for the whole entry, so its keys all come from the same format and are not mixed.
    const bool three = pick(rng, 2);
    auto add = [&](const char* key, const char* tag, const std::string& text) {
        f.append_child("key").text().set(key);
        pugi::xml_node v = f.append_child(tag);
        if (!text.empty()) v.text().set(text.c_str());
    };
    auto rect = [&] {
        // Always well formed and never negative, but it can leave the atlas: {{40,10},{40,20}}
        // reaches x = 80 where the atlas ends at 64.
        return "{{" + std::to_string(pick(rng, 70)) + "," + std::to_string(pick(rng, 70)) + "},{" +
               std::to_string(pick(rng, 70)) + "," + std::to_string(pick(rng, 70)) + "}}";
    };
    add(three ? "textureRect" : "frame", "string", rect());
    add(three ? "textureRotated" : "rotated", pick(rng, 2) ? "true" : "false", "");
    if (pick(rng, 2)) add(three ? "spriteOffset" : "offset", "string", geometry(rng));
    if (pick(rng, 2)) add(three ? "spriteSourceSize" : "sourceSize", "string", geometry(rng));
    if (three && pick(rng, 2)) {
        f.append_child("key").text().set("aliases");
        pugi::xml_node a = f.append_child("array");
        // Up to three aliases out of only eight names, so different frames soon claim the same
        // one.
        for (uint32_t i = pick(rng, 4); i > 0; --i)
            a.append_child("string").text().set(("A" + std::to_string(pick(rng, 8)) + ".png").c_str());
    }
}

// Makes one change at most: a case that does not suit the picked element leaves the document as it
// was. The elements are collected anew on each call, because a removal in an earlier round would
// leave old handles dangling.
void mutate(pugi::xml_document& doc, Rng& rng) {
    std::vector<pugi::xml_node> all;
    collect(doc, all);
    // An earlier round may have removed the root element.
    if (all.empty()) return;
    pugi::xml_node n = all[pick(rng, all.size())];
    const std::string name = n.name();
    pugi::xml_node frames;
    // In a property list a key's value is the element after it. The loop does not stop at a match,
    // so the last frames key counts.
    for (auto k : doc.child("plist").child("dict").children("key"))
        if (std::string_view(k.text().get()) == "frames") frames = k.next_sibling();
    switch (pick(rng, 10)) {
        case 0:
        case 1:
        case 2:  // a value
            if (name == "string")
                setText(n, pick(rng, 4) ? geometry(rng) : mutateText(n.text().get()));
            else if (name == "true" || name == "false")
                n.set_name(name == "true" ? "false" : "true");
            else if (name == "integer")
                n.text().set(number(rng).c_str());
            else if (name == "key")
                setText(n, kKeys[pick(rng, std::size(kKeys))]);
            break;
        case 3:
            n.set_name(kTags[pick(rng, std::size(kTags))]);
            break;
        case 4:
            addFrame(frames, rng);
            break;
        case 5:
            // Copying a key or a value alone also breaks the pairing: key, key, value or key,
            // value, value.
            n.parent().insert_copy_after(n, n);
            break;  // twice the same entry or key
        case 6:
            // The whole subtree goes; a removed key leaves its value without a name.
            n.parent().remove_child(n);
            break;
        case 7:
            if (name == "key") setText(n, mutateText(n.text().get()));  // a frame name
            break;
        case 8: {  // where the atlas is
            pugi::xml_node root = doc.child("plist").child("dict");
            pugi::xml_node meta;
            for (auto k : root.children("key"))
                if (std::string_view(k.text().get()) == "metadata") meta = k.next_sibling();
            if (!meta) {
                // Without a plist and dict at the top, root is null and pugixml turns these calls
                // into no-ops.
                root.append_child("key").text().set("metadata");
                meta = root.append_child("dict");
            }
            // Added after what is already there, so a key may occur twice. Key and value are
            // picked separately, so a size can be given a file name.
            meta.append_child("key").text().set(pick(rng, 2) ? "textureFileName" : "size");
            meta.append_child("string").text().set(
                pick(rng, 2) ? kAtlasNames[pick(rng, std::size(kAtlasNames))] : geometry(rng).c_str());
            break;
        }
        default: {  // an entry moved
            pugi::xml_node other = all[pick(rng, all.size())];
            // If other lay inside n, the move would put n into its own subtree. The first search
            // also rules out moving n in front of an element that encloses it.
            if (other != n && !other.find_node([&](pugi::xml_node x) { return x == n; }) &&
                !n.find_node([&](pugi::xml_node x) { return x == other; }))
                other.parent().insert_move_before(n, other);
            break;
        }
    }
}

// pugixml may hand over the output in several pieces, so each call appends.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

// The input buffer stays untouched until the final copy, so every fallback to plain mutation still
// starts from the original bytes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    Rng rng(seed);
    pugi::xml_document doc;
    // Text that is no XML, and now and then text that is, takes libFuzzer's plain mutations.
    if (pick(rng, 16) == 0 || !doc.load_buffer(data, size)) return LLVMFuzzerMutate(data, size, maxSize);
    for (uint32_t i = 1 + pick(rng, 3); i > 0; --i) mutate(doc, rng);
    StringWriter w;
    // Raw output adds no indentation or line breaks, which would use up maxSize and put whitespace
    // between the elements.
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
    if (w.out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(w.out.begin(), w.out.end(), data);
    return w.out.size();
}
