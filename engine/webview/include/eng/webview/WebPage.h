#pragma once
// The readable form of a web page: its title and blocks of text runs, some of them links.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct WebRun {
    std::string text;
    std::string href;  // empty: plain text
};

struct WebBlock {
    enum class Kind { Paragraph, Heading, ListItem, Image };
    Kind kind = Kind::Paragraph;
    int level = 0;  // headings: 1..6
    // Text; for a picture, what stands in for it while it is not loaded (may be empty).
    std::vector<WebRun> runs;
    // Pictures: the address as written, the link around it and the size the page asks for
    // (0: the picture's own).
    std::string src, href;
    int width = 0, height = 0;
};

struct WebPage {
    std::string title;
    std::vector<WebBlock> blocks;
};

// Limits on what a page may make of the view, whoever wrote it. Deeper elements are flattened
// into their text; elements, blocks and text past the others are dropped.
inline constexpr size_t kMaxHtmlDepth = 128;
inline constexpr size_t kMaxHtmlElements = 20000;
inline constexpr size_t kMaxHtmlBlocks = 1500;
inline constexpr size_t kMaxHtmlTextBytes = 200000;

// Parses HTML (UTF-8) into blocks: scripts, styles and the head are dropped, white space is
// collapsed, block elements start new blocks, and every picture is a block of its own.
WebPage parseHtml(std::string_view html);
// Plain text: one paragraph per blank-line separated chunk.
WebPage parsePlainText(std::string_view text);
// Resolves a link against the page's address; empty if either cannot be understood.
std::string resolveUrl(const std::string& base, const std::string& reference);

}  // namespace eng
