// HTML from a web server into the page the web view shows.
#include <string_view>

#include "FuzzTarget.h"
#include "eng/webview/WebPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::WebPage page = eng::parseHtml(text);
    if (page.blocks.size() > eng::kMaxHtmlBlocks) __builtin_trap();
    for (const auto& b : page.blocks)
        if (b.kind == eng::WebBlock::Kind::Image) (void)eng::resolveUrl("http://127.0.0.1/a/b.html", b.src);
    (void)eng::parsePlainText(text);
    return 0;
}
