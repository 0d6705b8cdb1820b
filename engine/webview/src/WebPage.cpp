#include "eng/webview/WebPage.h"

#include <curl/curl.h>
#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace eng {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

struct Builder {
    WebPage page;
    WebBlock current;
    bool pendingSpace = false;

    void flush() {
        // Trailing space of the block goes.
        while (!current.runs.empty()) {
            auto& t = current.runs.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            current.runs.pop_back();
        }
        if (!current.runs.empty()) page.blocks.push_back(std::move(current));
        current = WebBlock{};
        pendingSpace = false;
    }
    void start(WebBlock::Kind kind, int level) {
        flush();
        current.kind = kind;
        current.level = level;
    }
    // Appends text with white space collapsed; a run per change of link.
    void text(std::string_view s, const std::string& href) {
        for (char c : s) {
            if (isSpace(c)) {
                pendingSpace = true;
                continue;
            }
            bool newRun = current.runs.empty() || current.runs.back().href != href;
            if (newRun) {
                // A gap next to a link belongs to the plain text beside it, never to the link.
                bool spaceInNew = pendingSpace && !current.runs.empty() && href.empty();
                if (pendingSpace && !current.runs.empty() && !spaceInNew) current.runs.back().text += ' ';
                current.runs.push_back({spaceInNew ? " " : "", href});
            } else if (pendingSpace) {
                current.runs.back().text += ' ';
            }
            pendingSpace = false;
            current.runs.back().text += c;
        }
    }
};

const char* attribute(const GumboNode* node, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a ? a->value : nullptr;
}

std::string textOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA)
        return node->v.text.text;
    if (node->type != GUMBO_NODE_ELEMENT) return {};
    std::string s;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        s += textOf(static_cast<const GumboNode*>(children.data[i]));
    return s;
}

std::string collapse(const std::string& s);

void walk(const GumboNode* node, Builder& b, const std::string& href) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
        b.text(node->v.text.text, href);
        return;
    }
    if (node->type == GUMBO_NODE_WHITESPACE) {
        b.text(" ", href);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
    GumboTag tag = node->v.element.tag;
    switch (tag) {
        case GUMBO_TAG_HEAD:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_NOSCRIPT:
        case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_SVG:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_OBJECT:
        case GUMBO_TAG_SELECT:
        case GUMBO_TAG_TITLE:
            return;
        default:
            break;
    }
    std::string linkHref = href;
    if (tag == GUMBO_TAG_A) {
        const char* h = attribute(node, "href");
        if (h) linkHref = h;
    }
    if (tag == GUMBO_TAG_IMG) {
        // A picture is a block of its own. Its runs stand in for it until (or unless) it loads:
        // the alt text, or "[image]" for a picture link, so that link stays tappable.
        const char* src = attribute(node, "src");
        if (!src || !*src) return;
        WebBlock::Kind outer = b.current.kind;
        int outerLevel = b.current.level;
        b.flush();
        WebBlock img;
        img.kind = WebBlock::Kind::Image;
        img.src = src;
        img.width = std::max(0, std::atoi(attribute(node, "width") ? attribute(node, "width") : "0"));
        img.height = std::max(0, std::atoi(attribute(node, "height") ? attribute(node, "height") : "0"));
        const char* alt = attribute(node, "alt");
        std::string text = alt ? collapse(alt) : std::string();
        if (text.empty() && !href.empty()) text = "[image]";
        if (!text.empty()) img.runs.push_back({text, href});
        img.href = href;
        b.page.blocks.push_back(std::move(img));
        b.start(outer, outerLevel);
        return;
    }
    if (tag == GUMBO_TAG_BR) {
        b.start(b.current.kind, b.current.level);
        return;
    }

    bool block = false;
    WebBlock::Kind kind = WebBlock::Kind::Paragraph;
    int level = 0;
    switch (tag) {
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
            block = true;
            kind = WebBlock::Kind::Heading;
            level = 1 + static_cast<int>(tag - GUMBO_TAG_H1);
            break;
        case GUMBO_TAG_LI:
            block = true;
            kind = WebBlock::Kind::ListItem;
            break;
        case GUMBO_TAG_P:
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_SECTION:
        case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER:
        case GUMBO_TAG_FOOTER:
        case GUMBO_TAG_NAV:
        case GUMBO_TAG_MAIN:
        case GUMBO_TAG_ASIDE:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_DL:
        case GUMBO_TAG_DT:
        case GUMBO_TAG_DD:
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_TR:
        case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_PRE:
        case GUMBO_TAG_FORM:
        case GUMBO_TAG_FIGURE:
        case GUMBO_TAG_FIGCAPTION:
        case GUMBO_TAG_HR:
            block = true;
            break;
        default:
            break;
    }
    if (block) b.start(kind, level);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        walk(static_cast<const GumboNode*>(children.data[i]), b, linkHref);
    if (block) b.flush();
}

const GumboNode* findTag(const GumboNode* node, GumboTag tag) {
    if (node->type != GUMBO_NODE_ELEMENT) return nullptr;
    if (node->v.element.tag == tag) return node;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        if (auto* f = findTag(static_cast<const GumboNode*>(children.data[i]), tag)) return f;
    return nullptr;
}

std::string collapse(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (isSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

WebPage parseHtml(std::string_view html) {
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    Builder b;
    if (const GumboNode* title = findTag(out->root, GUMBO_TAG_TITLE)) b.page.title = collapse(textOf(title));
    walk(out->root, b, {});
    b.flush();
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return std::move(b.page);
}

WebPage parsePlainText(std::string_view text) {
    Builder b;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\n\n", pos);
        if (end == std::string_view::npos) end = text.size();
        b.start(WebBlock::Kind::Paragraph, 0);
        b.text(text.substr(pos, end - pos), {});
        pos = end + 2;
    }
    b.flush();
    return std::move(b.page);
}

std::string resolveUrl(const std::string& base, const std::string& reference) {
    // Addresses of other schemes (market:, mailto:, intent:) are handed on exactly as written.
    size_t colon = reference.find(':');
    if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(reference[0]))) {
        std::string scheme = reference.substr(0, colon);
        bool isScheme = std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (isScheme && scheme != "http" && scheme != "https") return reference;
    }
    CURLU* u = curl_url();
    if (!u) return {};
    std::string result;
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* s = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &s, 0) == CURLUE_OK && s) result = s;
        curl_free(s);
    }
    curl_url_cleanup(u);
    return result;
}

}  // namespace eng
