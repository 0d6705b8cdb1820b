#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "eng/webview/WebPage.h"

using namespace eng;

namespace {

// "text" for plain runs, "[text](href)" for links; blocks separated by " | ".
std::string flatten(const WebPage& page) {
    std::ostringstream out;
    const char* sep = "";
    for (const auto& b : page.blocks) {
        out << sep;
        sep = " | ";
        if (b.kind == WebBlock::Kind::Heading) out << 'h' << b.level << ':';
        if (b.kind == WebBlock::Kind::ListItem) out << "li:";
        if (b.kind == WebBlock::Kind::Image) {
            out << "img(" << b.src;
            if (b.width) out << ' ' << b.width << 'x' << b.height;
            out << "):";
        }
        for (const auto& r : b.runs) {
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
    EXPECT_EQ(page.title, "More games");
    EXPECT_EQ(flatten(page), "x");
}

TEST(WebPage, PlainTextParagraphs) {
    EXPECT_EQ(flatten(parsePlainText("first\nline\n\nsecond")), "first line | second");
}

TEST(WebPage, ResolvesLinksAgainstThePage) {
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
