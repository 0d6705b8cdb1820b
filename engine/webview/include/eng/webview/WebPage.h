#pragma once
// The readable form of a web page: its title and blocks of text runs, some of them links.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct WebRun {
    std::string text;
    std::string href;  // empty: plain text
};

struct WebBlock {
    enum class Kind { Paragraph, Heading, ListItem };
    Kind kind = Kind::Paragraph;
    int level = 0;  // headings: 1..6
    std::vector<WebRun> runs;
};

struct WebPage {
    std::string title;
    std::vector<WebBlock> blocks;
};

// Parses HTML (UTF-8) into blocks: scripts, styles and the head are dropped, white space is
// collapsed, block elements start new blocks, and images inside links show as their alt text
// (or "[image]") so that picture links stay tappable.
WebPage parseHtml(std::string_view html);
// Plain text: one paragraph per blank-line separated chunk.
WebPage parsePlainText(std::string_view text);
// Resolves a link against the page's address; empty if either cannot be understood.
std::string resolveUrl(const std::string& base, const std::string& reference);

}  // namespace eng
