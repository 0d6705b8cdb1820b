#pragma once
// A small texture pack written by the test: an atlas with upright, trimmed, turned and format-3
// frames, and its property list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PixelFixtures.h"
#include "eng/render/Png.h"
#include "eng/sprite/SpriteFrameCache.h"
#include "support/ScratchDir.h"

namespace eng::testing {

inline std::string plistFrame2(const std::string& name, const std::string& frame, const std::string& offset,
                               bool rotated, const std::string& colourRect, const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>" + colourRect +
           "</string><key>sourceSize</key><string>" + source + "</string></dict>\n";
}

inline std::string plistDocument(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Frames of the standard fixture pack (atlas 64 x 64):
//   "plain.png"          20 x 10 quadrants, upright at (1,1), untrimmed;
//   "Scene/trim.png"     original 30 x 20, visible 20 x 10 quadrants 4 px from the left, 3 from the top;
//   "Scene/trimrot.png"  the same picture stored turned at (30,1);
//   "three.png"          format-3 entry (alias "three-alias.png"), upright at (1,40), untrimmed.
class PackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Image atlas = Image::blank(64, 64);
        putQuadrants(atlas, 1, 1, 20, 10, false);
        putQuadrants(atlas, 1, 20, 20, 10, false);
        putQuadrants(atlas, 30, 1, 20, 10, true);
        putQuadrants(atlas, 1, 40, 20, 10, false);
        ASSERT_TRUE(savePng(atlas, dir + "/Fixture.png"));
        const std::string frames =
            plistFrame2("plain.png", "{{1,1},{20,10}}", "{0,0}", false, "{{0,0},{20,10}}", "{20,10}") +
            plistFrame2("Scene/trim.png", "{{1,20},{20,10}}", "{-1,2}", false, "{{4,3},{20,10}}", "{30,20}") +
            plistFrame2("Scene/trimrot.png", "{ {30, 1}, {20, 10} }", "{-1, 2}", true, "{{4,3},{20,10}}",
                        "{30,20}") +
            "<key>three.png</key><dict><key>aliases</key><array><string>three-alias.png</string></array>"
            "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{20,10}</string>"
            "<key>spriteSourceSize</key><string>{20,10}</string><key>textureRect</key>"
            "<string>{{1,40},{20,10}}</string><key>textureRotated</key><false/></dict>\n";
        writeText(dir + "/Fixture.plist",
                  plistDocument(frames,
                                "<key>format</key><integer>2</integer><key>size</key><string>{64,64}"
                                "</string><key>textureFileName</key><string>Fixture.png</string>"));
        plist = dir + "/Fixture.plist";
        SpriteFrameCache::instance().removeAll();
    }
    void TearDown() override { SpriteFrameCache::instance().removeAll(); }
    support::ScratchDir scratch{"pack"};
    std::string dir = scratch.path, plist;
};

}  // namespace eng::testing
