/*
 * Checks the HTML and plain-text parsers and the URL resolver as plain functions, with no view,
 * server or event loop. Parsed pages are flattened into one string, so a single comparison covers
 * block order, block kinds, link targets and picture sizes. Two of the later tests repeat markup
 * 20,000 times or more and compare the result with the kMaxHtml limits instead of exact text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "eng/webview/WebPage.h"

using namespace eng;

namespace {

// "text" for plain runs, "[text](href)" for links; blocks separated by " | ".
std::string flatten(const WebPage& page) {
    // The separator is empty for the first block and a bar from then on, so a page without blocks
    // flattens to an empty string and no bar trails at the end.
    std::ostringstream out;
    const char* sep = "";
    for (const auto& b : page.blocks) {
        out << sep;
        sep = " | ";
        if (b.kind == WebBlock::Kind::Heading) out << 'h' << b.level << ':';
        if (b.kind == WebBlock::Kind::ListItem) out << "li:";
        if (b.kind == WebBlock::Kind::Image) {
            out << "img(" << b.src;
            // The size is printed only when a width was parsed, so a height given alone would not
            // show in the result.
            if (b.width) out << ' ' << b.width << 'x' << b.height;
            out << "):";
        }
        for (const auto& r : b.runs) {
            // Runs are joined with nothing between them, so the expected strings also pin down on
            // which side of a link a space was kept.
            if (r.href.empty())
                out << r.text;
            else
                out << '[' << r.text << "](" << r.href << ')';
        }
    }
    return out.str();
}

}  // namespace

TEST(WebPage, ReadableBlocksFromHtml) {
    // Two rows differ in what a picture without alt text becomes. Inside a link it gets the run
    // "[image]", which gives the href something to hang on. Outside a link it gets no run at all,
    // hence the bare "img(deco.png):". An img without a source makes no block.
    struct Case {
        const char* html;
        const char* blocks;
        const char* why;
    } cases[] = {
        {"<p>Hello   \n  world</p><p>again</p>", "Hello world | again",
         "white space collapses, paragraphs split"},
        {"<head><style>p{}</style><script>x()</script></head><body><script>y()</script>Text</body>", "Text",
         "head, style and scripts are dropped"},
        {"<p>Go <a href='/next'>to the next</a> page</p>", "Go [to the next](/next) page",
         "the space before a link stays plain"},
        {"<h2>Games</h2><ul><li>One</li><li><a href='a.html'>Two</a></li></ul>",
         "h2:Games | li:One | li:[Two](a.html)", "headings and list items"},
        {"<a href='store'><img src='icon.png' alt='Our app' width='64' height='32'></a><img src='deco.png' "
         "alt='x'>",
         "img(icon.png 64x32):[Our app](store) | img(deco.png):x", "pictures stand in with their alt text"},
        {"<a href='store'><img src='icon.png'></a><img src='deco.png'><img alt='no source'>",
         "img(icon.png):[[image]](store) | img(deco.png):", "a picture link without alt stays tappable"},
        {"<p>See <img src='a.png'> here</p>", "See | img(a.png): | here", "a picture splits its paragraph"},
        {"line one<br>line two", "line one | line two", "a break starts a new line"},
        {"<p>caf&eacute; &amp; t&#233;</p>", "caf\xC3\xA9 & t\xC3\xA9", "entities decoded"},
    };
    for (const auto& c : cases) EXPECT_EQ(flatten(parseHtml(c.html)), c.blocks) << c.why;
}

TEST(WebPage, TitleFromTheHead) {
    WebPage page = parseHtml("<html><head><title>  More\n games </title></head><body><p>x</p></body></html>");
    // The title's white space is collapsed and trimmed like paragraph text, and the title does not
    // turn up among the blocks.
    EXPECT_EQ(page.title, "More games");
    EXPECT_EQ(flatten(page), "x");
}

TEST(WebPage, PlainTextParagraphs) {
    // A single newline only becomes a space; it takes an empty line to start a new block.
    EXPECT_EQ(flatten(parsePlainText("first\nline\n\nsecond")), "first line | second");
}

TEST(WebPage, ResolvesLinksAgainstThePage) {
    // A relative reference replaces what follows the base's last slash, so "../d" from /a/b/c
    // drops c, then b, and gives /a/d. A bare query keeps the path and replaces the old query. A
    // leading "//" borrows just the scheme. A reference with its own scheme comes back unchanged,
    // and an unusable base gives an empty string.
    struct Case {
        const char* base;
        const char* ref;
        const char* want;
    } cases[] = {
        {"http://h.test/brand/kelvara", "apps/one", "http://h.test/brand/apps/one"},
        {"http://h.test/brand/kelvara", "/store?id=2", "http://h.test/store?id=2"},
        {"http://h.test/a/b/c", "../d", "http://h.test/a/d"},
        {"http://h.test/a/b?x=1", "?lang=en", "http://h.test/a/b?lang=en"},
        {"http://h.test/a", "https://other.test/x", "https://other.test/x"},
        {"https://h.test/a", "//cdn.test/p", "https://cdn.test/p"},
        {"http://h.test/a", "market://details?id=app", "market://details?id=app"},
        {"not a url", "x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveUrl(c.base, c.ref), c.want) << c.base << " + " << c.ref;
}

namespace {

std::string repeated(const char* piece, size_t times) {
    std::string s;
    // The inputs reach megabytes (700,000 times the five bytes of "<div>"), so the full size is
    // reserved before appending.
    s.reserve(std::strlen(piece) * times);
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// Counts bytes, not characters, and only run text: link targets and picture sources are left out.
size_t textBytes(const WebPage& page) {
    size_t n = 0;
    for (const auto& b : page.blocks)
        for (const auto& r : b.runs) n += r.text.size();
    return n;
}

}  // namespace

// Pages a hostile server could send: none may exhaust the stack, and what survives is bounded.
TEST(WebPage, HostileNestingIsFlattenedNotFatal) {
    struct Case {
        const char* name;
        std::string html;
        // Null where a row makes no claim about its text; such a row checks the two limits alone.
        const char* mustKeep;  // text that survives the limits
    };
    const Case cases[] = {
        {"50,000 nested divs", repeated("<div>", 50000) + "deep text" + repeated("</div>", 50000),
         "deep text"},
        {"700,000 unclosed divs", repeated("<div>", 700000) + "deepest", "deepest"},
        {"nested links", repeated("<a href='/x'>", 30000) + "link text", "link text"},
        {"nested list items", repeated("<ul><li>", 20000) + "item", nullptr},
        {"nested tables", repeated("<table><tr><td>", 20000) + "cell", nullptr},
    };
    for (const auto& c : cases) {
        WebPage page = parseHtml(c.html);
        EXPECT_LE(page.blocks.size(), kMaxHtmlBlocks) << c.name;
        // The bound leaves room for one extra byte per block on top of the text limit. The single
        // long paragraph in the next test gets no such allowance.
        EXPECT_LE(textBytes(page), kMaxHtmlTextBytes + kMaxHtmlBlocks) << c.name;
        if (c.mustKeep) {
            EXPECT_NE(flatten(page).find(c.mustKeep), std::string::npos) << c.name;
        }
    }
}

TEST(WebPage, ElementBlockAndTextCountsAreCapped) {
    WebPage many = parseHtml(repeated("<p>para</p>", 50000));
    // Equality, not just an upper bound: the parser must fill the page up to the cap and stop
    // there, not give up on the whole page.
    EXPECT_EQ(many.blocks.size(), kMaxHtmlBlocks);
    EXPECT_EQ(many.blocks.front().runs.front().text, "para");

    WebPage longText = parseHtml("<p>" + repeated("word ", 200000) + "</p>");
    EXPECT_LE(textBytes(longText), kMaxHtmlTextBytes);
    // The input is 1,000,000 bytes of words in one paragraph. The lower bound makes sure that
    // over-long text is cut and not dropped whole.
    EXPECT_GT(textBytes(longText), kMaxHtmlTextBytes / 2);

    WebPage plain = parsePlainText(repeated("line\n\n", 50000));
    EXPECT_EQ(plain.blocks.size(), kMaxHtmlBlocks);
}

TEST(WebPage, OrdinaryListsKeepEveryItemUnderTheDepthLimit) {
    // Unclosed items close their predecessors, so a long list never counts as deep.
    WebPage page = parseHtml("<ul>" + repeated("<li>item", 500) + "</ul>");
    ASSERT_EQ(page.blocks.size(), 500u);
    for (const auto& b : page.blocks) EXPECT_EQ(b.kind, WebBlock::Kind::ListItem);
    // Script text that looks like markup stays out of the page.
    EXPECT_EQ(flatten(parseHtml("<p>a</p><script>if (a<b) document.write('<div>')</script><p>b</p>")),
              "a | b");
}
