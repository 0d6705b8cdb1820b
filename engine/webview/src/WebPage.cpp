#include "eng/webview/WebPage.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "eng/net/CurlLibrary.h"

namespace eng {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

struct Builder {
    WebPage page;
    WebBlock current;
    bool pendingSpace = false;
    size_t textBytes = 0;

    // The page holds as many blocks or as much text as it may: the rest of the page is dropped.
    bool full() const { return page.blocks.size() >= kMaxHtmlBlocks || textBytes >= kMaxHtmlTextBytes; }
    void add(WebBlock block) {
        if (page.blocks.size() < kMaxHtmlBlocks) page.blocks.push_back(std::move(block));
    }
    void flush() {
        // Trailing space of the block goes.
        while (!current.runs.empty()) {
            auto& t = current.runs.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            current.runs.pop_back();
        }
        if (!current.runs.empty()) add(std::move(current));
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
            if (full()) return;
            ++textBytes;  // spaces too: a page of blanks is text to wade through as well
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

// --- nesting limit before the HTML parser -----------------------------------------------------
// The HTML parser keeps every open element and scans them for most tags, so a page of deeply
// nested elements costs it time in the square of the depth. Start tags beyond kMaxHtmlDepth open
// elements (and their end tags) are left out before it sees the page, so their text is flattened
// into the element around them; the page ends after kMaxHtmlElements start tags kept.

bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_';
}

std::string lowerName(std::string_view html, size_t from) {
    std::string name;
    for (size_t i = from; i < html.size() && nameChar(html[i]) && name.size() < 32; ++i)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
    return name;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

bool isVoid(const std::string& name) {
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                          "source", "track", "wbr"});
}

// Elements whose content is not markup: copied as they are up to their end tag.
bool isRawText(const std::string& name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

// Elements that a new one of the same name closes (so a list of unclosed items stays shallow).
bool closesItsLike(const std::string& name) {
    return isOneOf(name, {"p", "li", "dt", "dd", "option", "tr", "td", "th"});
}

size_t findNoCase(std::string_view html, std::string_view what, size_t from) {
    for (size_t i = from; i + what.size() <= html.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && std::tolower(static_cast<unsigned char>(html[i + k])) == what[k]) ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

std::string limitNesting(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::vector<std::string> open;
    std::map<std::string, size_t> skippedOpen;  // left-out start tags waiting for their end tags
    size_t starts = 0;
    size_t pos = 0;
    while (pos < html.size()) {
        size_t lt = html.find('<', pos);
        if (lt == std::string_view::npos) lt = html.size();
        out.append(html.substr(pos, lt - pos));
        if (lt >= html.size()) break;
        if (html.compare(lt, 4, "<!--") == 0) {
            size_t end = html.find("-->", lt + 4);
            end = end == std::string_view::npos ? html.size() : end + 3;
            out.append(html.substr(lt, end - lt));
            pos = end;
            continue;
        }
        size_t gt = html.find('>', lt + 1);
        size_t tagEnd = gt == std::string_view::npos ? html.size() : gt + 1;
        bool closing = lt + 1 < html.size() && html[lt + 1] == '/';
        std::string name = lowerName(html, lt + (closing ? 2 : 1));
        std::string_view tag = html.substr(lt, tagEnd - lt);
        pos = tagEnd;
        if (name.empty()) {  // "<!doctype", "<?", a lone "<"
            out.append(tag);
            continue;
        }
        if (closing) {
            auto skipped = skippedOpen.find(name);
            if (skipped != skippedOpen.end() && skipped->second > 0) {
                --skipped->second;
                continue;
            }
            auto it = std::find(open.rbegin(), open.rend(), name);
            if (it != open.rend()) open.erase(std::next(it).base(), open.end());
            out.append(tag);
            continue;
        }
        if (starts >= kMaxHtmlElements) break;
        bool selfClosing = tag.size() >= 2 && tag[tag.size() - 2] == '/';
        if (isRawText(name)) {
            size_t end = findNoCase(html, "</" + name, pos);
            if (end == std::string_view::npos) end = html.size();
            ++starts;
            out.append(tag);
            out.append(html.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (isVoid(name) || selfClosing) {
            ++starts;
            out.append(tag);
            continue;
        }
        if (closesItsLike(name) && !open.empty() && open.back() == name) open.pop_back();
        if (open.size() >= kMaxHtmlDepth) {
            ++skippedOpen[name];
            continue;
        }
        ++starts;
        open.push_back(name);
        out.append(tag);
    }
    return out;
}

const char* attribute(const GumboNode* node, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a ? a->value : nullptr;
}

const GumboVector* childrenOf(const GumboNode* node) {
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
        return &node->v.element.children;
    return nullptr;
}

const GumboNode* child(const GumboVector& v, unsigned i) {
    return static_cast<const GumboNode*>(v.data[i]);
}

// Visits a subtree in document order without recursion; `visit` answers whether to go inside a node.
template <typename Visit>
void forEachNode(const GumboNode* root, Visit visit) {
    std::vector<std::pair<const GumboNode*, unsigned>> stack;
    if (!visit(root)) return;
    stack.push_back({root, 0});
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const GumboVector* children = childrenOf(node);
        if (!children || next >= children->length) {
            stack.pop_back();
            continue;
        }
        const GumboNode* c = child(*children, next++);
        if (visit(c)) stack.push_back({c, 0});
    }
}

bool isText(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
           node->type == GUMBO_NODE_CDATA;
}

std::string textOf(const GumboNode* node, size_t limit) {
    std::string s;
    forEachNode(node, [&](const GumboNode* n) {
        if (s.size() >= limit) return false;
        if (isText(n)) s.append(n->v.text.text, std::min(std::strlen(n->v.text.text), limit - s.size()));
        return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_DOCUMENT;
    });
    return s;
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

bool isDropped(GumboTag tag) {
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
            return true;
        default:
            return false;
    }
}

// Does the element start a block of its own? Headings also give their level.
bool blockKind(GumboTag tag, WebBlock::Kind& kind, int& level) {
    kind = WebBlock::Kind::Paragraph;
    level = 0;
    switch (tag) {
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
            kind = WebBlock::Kind::Heading;
            level = 1 + static_cast<int>(tag - GUMBO_TAG_H1);
            return true;
        case GUMBO_TAG_LI:
            kind = WebBlock::Kind::ListItem;
            return true;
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
            return true;
        default:
            return false;
    }
}

int sizeAttribute(const GumboNode* node, const char* name) {
    const char* v = attribute(node, name);
    return std::clamp(v ? std::atoi(v) : 0, 0, 100000);
}

// A picture is a block of its own. Its runs stand in for it until (or unless) it loads: the alt
// text, or "[image]" for a picture link, so that link stays tappable.
void addPicture(const GumboNode* node, Builder& b, const std::string& href) {
    const char* src = attribute(node, "src");
    if (!src || !*src) return;
    WebBlock::Kind outer = b.current.kind;
    int outerLevel = b.current.level;
    b.flush();
    WebBlock img;
    img.kind = WebBlock::Kind::Image;
    img.src = src;
    img.width = sizeAttribute(node, "width");
    img.height = sizeAttribute(node, "height");
    const char* alt = attribute(node, "alt");
    std::string text = alt ? collapse(alt) : std::string();
    if (text.empty() && !href.empty()) text = "[image]";
    if (!text.empty()) img.runs.push_back({text, href});
    img.href = href;
    b.add(std::move(img));
    b.start(outer, outerLevel);
}

// The page's blocks, walked with an explicit stack so that no nesting can exhaust the thread's
// stack. Elements deeper than kMaxHtmlDepth are flattened into their text; after
// kMaxHtmlElements elements, or once the page holds its most blocks or text, the rest is dropped.
void walk(const GumboNode* root, Builder& b) {
    struct Open {
        const GumboNode* node;
        unsigned next;
        std::string href;
        bool block;
    };
    std::vector<Open> stack;
    size_t elements = 0;
    auto enter = [&](const GumboNode* node, const std::string& href) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
            b.text(node->v.text.text, href);
            return;
        }
        if (node->type == GUMBO_NODE_WHITESPACE) {
            b.text(" ", href);
            return;
        }
        if (node->type == GUMBO_NODE_DOCUMENT) {
            stack.push_back({node, 0, href, false});
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT) return;
        ++elements;
        GumboTag tag = node->v.element.tag;
        if (isDropped(tag)) return;
        std::string linkHref = href;
        if (tag == GUMBO_TAG_A) {
            if (const char* h = attribute(node, "href")) linkHref = h;
        }
        if (tag == GUMBO_TAG_IMG) {
            addPicture(node, b, href);
            return;
        }
        if (tag == GUMBO_TAG_BR) {
            b.start(b.current.kind, b.current.level);
            return;
        }
        if (stack.size() >= kMaxHtmlDepth) {
            b.text(textOf(node, kMaxHtmlTextBytes), linkHref);
            return;
        }
        WebBlock::Kind kind;
        int level;
        bool block = blockKind(tag, kind, level);
        if (block) b.start(kind, level);
        stack.push_back({node, 0, std::move(linkHref), block});
    };
    enter(root, {});
    while (!stack.empty()) {
        Open& top = stack.back();
        const GumboVector* children = childrenOf(top.node);
        if (b.full() || elements >= kMaxHtmlElements || !children || top.next >= children->length) {
            if (top.block) b.flush();
            stack.pop_back();
            continue;
        }
        const GumboNode* c = child(*children, top.next++);
        enter(c, top.href);  // may grow the stack: `top` is not used after this
    }
}

const GumboNode* findTag(const GumboNode* root, GumboTag tag) {
    const GumboNode* found = nullptr;
    forEachNode(root, [&](const GumboNode* n) {
        if (found || n->type != GUMBO_NODE_ELEMENT) return false;
        if (n->v.element.tag == tag) {
            found = n;
            return false;
        }
        return true;
    });
    return found;
}
}  // namespace

WebPage parseHtml(std::string_view html) {
    const std::string limited = limitNesting(html);
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, limited.data(), limited.size());
    Builder b;
    if (const GumboNode* title = findTag(out->root, GUMBO_TAG_TITLE))
        b.page.title = collapse(textOf(title, kMaxHtmlTextBytes));
    walk(out->root, b);
    b.flush();
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return std::move(b.page);
}

WebPage parsePlainText(std::string_view text) {
    Builder b;
    size_t pos = 0;
    while (pos < text.size() && !b.full()) {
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
    // Only shown pages have links, and their fetch on a worker has opened the library already.
    const net::Curl* c = net::curl();
    CURLU* u = c ? c->url() : nullptr;
    if (!u) return {};
    std::string result;
    if (c->url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        c->url_set(u, CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* s = nullptr;
        if (c->url_get(u, CURLUPART_URL, &s, 0) == CURLUE_OK && s) result = s;
        c->free(s);
    }
    c->url_cleanup(u);
    return result;
}

}  // namespace eng
