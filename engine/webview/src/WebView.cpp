#include "eng/webview/WebView.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include "eng/core/JobThreads.h"
#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Program.h"
#include "eng/core/Trace.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/net/CurlLibrary.h"
#include "eng/net/Request.h"
#include "eng/render/Png.h"
#include "eng/render/PngHeader.h"
#include "eng/render/Renderer.h"
#include "eng/scene/ActionManager.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"
#include "eng/ui/ClippingNode.h"
#include "eng/ui/Label.h"
#include "eng/ui/LayerColor.h"

namespace eng {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kDefaultFontSize = 22;

constexpr float kDragSlop = 8;  // a touch that moves less than this is a tap

struct Fetched {
    bool ok = false;
    long status = 0;
    std::string effectiveUrl, contentType, body;
    // Where a redirect answer points (only when redirects are not followed by the fetch itself).
    std::string redirectUrl;
    // Where the chain of hops started, and whether this one was refused for leading inward.
    net::RedirectGuard guard;
};

// Borrows the body string of the running fetch, so that string must outlive easy_perform.
struct Sink {
    std::string* body;
    size_t limit;
};

}  // namespace

// Held by both the view and its worker through shared_ptr, so the flags stay valid when the view
// goes first and the thread is detached. cancelled is set by the view and read by the worker; done
// goes the other way.
struct WebView::Job {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::thread thread;
};

namespace {

// curl treats a return other than n as a write error. With a limit of 100 and 90 bytes held, a
// chunk of 10 is kept and one of 11 ends the transfer with ok false, so a cut-off body is not
// taken for a page.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Counted after decompression: a small compressed answer cannot grow past the limit either.
    if (sink->body->size() + n > sink->limit) return 0;  // too large: the transfer fails
    sink->body->append(data, n);
    return n;
}

// curl calls this while no data arrives too, so a cancelled job leaves a stalled transfer without
// waiting for the timeout.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts
}

// One GET. Pages follow no redirect here: each hop is offered to the should-start call-back first,
// and fetched as a request of its own that knows where the chain started (`origin`).
Fetched fetch(const std::string& url, std::atomic<bool>& cancelled, size_t maxBytes, bool followRedirects,
              const net::RedirectGuard& origin = {}) {
    Fetched f;
    f.guard = origin;
    if (isOffline()) return f;
    const net::Curl* c = net::curl();
    CURL* h = c ? c->easy_init() : nullptr;
    if (!h) {
        ENG_LOGI("webview: %s: %s", url.c_str(), c ? "cannot start a transfer" : net::curlFailure().c_str());
        return f;
    }
    Sink sink{&f.body, maxBytes};
    net::setUpRequest(*c, h, {url, net::kPageTimeouts, followRedirects, WebView::kMaxRedirects, &f.guard});
    c->easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    c->easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    c->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    c->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    c->easy_setopt(h, CURLOPT_XFERINFODATA, &cancelled);
    CURLcode rc = c->easy_perform(h);
    f.ok = rc == CURLE_OK;
    if (!f.ok) ENG_LOGI("webview: %s: %s", url.c_str(), c->easy_strerror(rc));
    c->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &f.status);
    char* s = nullptr;
    if (c->easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &s) == CURLE_OK && s) f.effectiveUrl = s;
    s = nullptr;
    if (c->easy_getinfo(h, CURLINFO_CONTENT_TYPE, &s) == CURLE_OK && s) f.contentType = s;
    s = nullptr;
    if (!followRedirects && f.status >= 300 && f.status < 400 &&
        c->easy_getinfo(h, CURLINFO_REDIRECT_URL, &s) == CURLE_OK && s)
        f.redirectUrl = s;
    c->easy_cleanup(h);
    if (f.effectiveUrl.empty()) f.effectiveUrl = url;
    return f;
}

// A fetched picture the page may show: a PNG whose header promises a size within the limits,
// checked before the decoder allocates anything.
std::optional<Image> decodePicture(const Fetched& f) {
    if (!f.ok || f.status >= 400) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(f.body.data());
    if (!checkOutsidePng(bytes, f.body.size(), WebView::kMaxPictureSide, WebView::kMaxPictureSide))
        return std::nullopt;
    return loadPng(std::vector<unsigned char>(f.body.begin(), f.body.end()));
}

}  // namespace

namespace {

// One picture of a page, drawn over its content size.
class WebPicture : public Node {
public:
    explicit WebPicture(std::shared_ptr<const Image> image) : image_(std::move(image)) {}
    const char* typeName() const override { return "WebPicture"; }
    void draw(RenderContext& ctx) override {
        auto texture = ctx.renderer.textureFor(image_);
        if (!texture) return;
        Size s = getContentSize();
        // The source is the whole image in pixels and the target is the node's content size, so
        // the scaling chosen by placePicture takes effect here.
        ctx.renderer.drawTexture(*texture, Rect(0, 0, float(image_->width), float(image_->height)), false,
                                 Rect(0, 0, s.width, s.height), ctx.transform,
                                 Color4B{255, 255, 255, ctx.opacity}, BlendMode::Normal);
    }

private:
    // Shared with the view's pictures_, so a new layout makes new nodes without decoding again.
    std::shared_ptr<const Image> image_;
};

}  // namespace

Ref<WebView> WebView::create() {
    auto view = Ref<WebView>(new WebView());
    view->attachInput();
    return view;
}

// The origin of content_ is the top left of the page and y grows upwards, so everything on the
// page lies at negative y and setScroll lifts the whole node into view.
WebView::WebView() : font_(kDefaultFont), fontSize_(kDefaultFontSize) {
    setAnchorPoint({0.5f, 0.5f});
    auto clip = ClippingNode::create(Rect());
    clip_ = clip;
    content_ = Node::create();
    clip_->addChild(content_);
    addChild(clip_);
}

namespace {

// The fetches of views that have gone: cancelled, they end within a moment; the last ones are
// joined in their stage at exit.
JobThreads& leftFetches() {
    static JobThreads* jobs = new JobThreads(threads::Stage::Jobs, "web page fetches");
    return *jobs;
}

}  // namespace

WebView::~WebView() {
    stopLoading();
    // A worker still fetching or parsing is handed on rather than waited for, so leaving a page
    // never holds up a frame: it touches only its own job and hands nothing to a view that is gone.
    for (auto& j : retired_) {
        if (!j->thread.joinable()) continue;
        if (j->done) {
            j->thread.join();
        } else {
            j->cancelled = true;
            leftFetches().adopt(
                std::move(j->thread), [j] { return j->done.load(); }, [j] { j->cancelled = true; });
        }
    }
}

void WebView::setFont(const std::string& fontFile, float size) {
    font_ = fontFile;
    fontSize_ = size;
    layout();
}

void WebView::setStyle(const WebStyle& style) {
    style_ = style;
    layout();
}

// The position is that of the anchor point, not of the corner. With the anchor at (0.5, 0.5), a
// rect at (10, 20) of 100 by 40 gives the position (60, 40).
void WebView::setRect(const Rect& r) {
    setContentSize(r.size);
    Vec2 a = getAnchorPoint();
    setPosition(r.origin.x + r.size.width * a.x, r.origin.y + r.size.height * a.y);
}

void WebView::setContentSize(Size s) {
    Node::setContentSize(s);
    // The cast holds because the constructor puts a ClippingNode in clip_. The stencil has to
    // follow the size, or the page would be cut at the old edges.
    static_cast<ClippingNode*>(clip_.get())->setStencilRect(Rect(0, 0, s.width, s.height));
    layout();
}

void WebView::attachInput() {
    touch_ = TouchListener::create();
    touch_->setSwallowTouches(true);
    touch_->onTouchBegan = [this](Touch* t, Event*) {
        Vec2 p = convertToNodeSpace(t->getLocation());
        Size s = getContentSize();
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        dragging_ = false;
        return true;
    };
    touch_->onTouchMoved = [this](Touch* t, Event*) {
        // The distance is taken from where the touch began, and dragging_ stays set once reached,
        // so a drag that returns to its start does not count as a tap.
        if (!dragging_ && t->getLocation().distance(t->getStartLocation()) > kDragSlop) dragging_ = true;
        if (dragging_) {
            // Dragging up shows what is further down the page.
            Vec2 now = convertToNodeSpace(t->getLocation()),
                 before = convertToNodeSpace(t->getPreviousLocation());
            setScroll(scroll_ + (now.y - before.y));
        }
    };
    touch_->onTouchEnded = [this](Touch* t, Event*) {
        if (!dragging_) tap(convertToNodeSpace(t->getLocation()));
        dragging_ = false;
    };
    touch_->onTouchCancelled = [this](Touch*, Event*) { dragging_ = false; };
    EventDispatcher::instance().addListener(touch_, this);
}

void WebView::loadURL(const std::string& url) {
    Ref<Node> keep = ref();  // the call-back may take this view out of the scene
    if (!mayStart(url)) return;
    begin(url, 0, {});
}

// Asked for first URLs and redirect targets alike; with no call-back set, everything may start.
// Callers hold a Ref across this call, since the call-back can drop the view.
bool WebView::mayStart(const std::string& url) {
    if (shouldStart_ && !shouldStart_(this, url)) {
        Trace::event("webview_refused", {{"url", url}});
        return false;
    }
    return true;
}

// Prefers the address the shown page came from, after redirects; until a page has finished, the
// last requested URL is used. The should-start call-back is asked again.
void WebView::reload() {
    loadURL(pageUrl_.empty() ? requestedUrl_ : pageUrl_);
}

void WebView::stopLoading() {
    // Makes results already queued for the main thread void. Setting cancelled would not be
    // enough, because their worker has passed its last check of that flag.
    ++generation_;
    loading_ = false;
    for (auto* job : {&job_, &pictureJob_}) {
        if (!*job) continue;
        (*job)->cancelled = true;
        retired_.push_back(std::move(*job));
        job->reset();
    }
}

// The result has arrived, but the worker may not have set done yet, so the thread is put aside for
// a later join instead of being waited for here.
void WebView::retireJob() {
    if (!job_) return;
    retired_.push_back(std::move(job_));
    job_.reset();
}

void WebView::begin(const std::string& url, int redirects, HopOrigin origin) {
    stopLoading();
    // Threads of earlier loads that have ended are joined here rather than left behind.
    std::erase_if(retired_, [](std::shared_ptr<Job>& j) {
        if (!j->done) return false;
        if (j->thread.joinable()) j->thread.join();
        return true;
    });

    uint64_t generation = generation_;
    requestedUrl_ = url;
    loading_ = true;
    Trace::event("webview_load", {{"url", url}});

    auto job = std::make_shared<Job>();
    std::weak_ptr<WebView> self = std::static_pointer_cast<WebView>(ref());
    net::RedirectGuard guard;
    guard.hopsBefore = redirects;
    guard.originIp = std::move(origin.ip);
    guard.originPort = origin.port;
    job->thread = std::thread([job, url, generation, redirects, self, guard] {
        Fetched f = fetch(url, job->cancelled, kMaxPageBytes, false, guard);
        // The page is parsed here, so that a large one never holds up a frame.
        auto page = std::make_shared<WebPage>();
        if (f.ok && f.redirectUrl.empty() && !job->cancelled) {
            bool plain = f.contentType.find("text/plain") != std::string::npos;
            *page = plain ? parsePlainText(f.body) : parseHtml(f.body);
        }
        if (!job->cancelled) {
            main_thread::post([self, generation, url, redirects, page, f = std::move(f)]() mutable {
                auto view = self.lock();
                if (!view || generation != view->generation_) return;  // superseded or stopped
                if (f.guard.refused)
                    view->refusedHop(url);
                else if (!f.redirectUrl.empty())
                    view->redirected(url, f.redirectUrl, redirects, {f.guard.originIp, f.guard.originPort});
                else
                    view->finished(url, f.ok, f.effectiveUrl, std::move(*page));
            });
        }
        job->done = true;
    });
    job_ = std::move(job);
}

void WebView::redirected(const std::string& url, const std::string& target, int redirects, HopOrigin origin) {
    Ref<Node> keep = ref();
    loading_ = false;
    retireJob();
    Trace::event("webview_redirect", {{"url", url}, {"to", target}});
    if (redirects >= kMaxRedirects) {
        ENG_LOGI("webview: %s: more than %d redirects", url.c_str(), kMaxRedirects);
        failed(url);
        return;
    }
    offeringRedirect_ = true;
    const bool allowed = mayStart(target);
    offeringRedirect_ = false;
    if (!allowed) {
        keepShownPage(url);
        return;
    }
    begin(target, redirects + 1, std::move(origin));
}

void WebView::refusedHop(const std::string& url) {
    Ref<Node> keep = ref();
    loading_ = false;
    retireJob();
    Trace::event("webview_refused", {{"url", url}});
    keepShownPage(url);
}

void WebView::keepShownPage(const std::string& url) {
    // The page already shown stays; without one the load has failed.
    if (pageUrl_.empty()) {
        failed(url);
    } else if (didFinish_) {
        didFinish_(this, pageUrl_);
    }
}

void WebView::failed(const std::string& url) {
    Trace::event("webview_fail", {{"url", url}});
    if (didFail_) didFail_(this, url);
}

void WebView::finished(const std::string& url, bool ok, const std::string& effectiveUrl, WebPage page) {
    loading_ = false;
    retireJob();
    Ref<Node> keep = ref();
    // A failed transfer leaves page_, pageUrl_ and scroll_ alone, so an earlier page stays on
    // show. An HTTP error page counts as a page here, because ok speaks of the transfer only.
    if (!ok) {
        failed(url);
        return;
    }
    // Set before layout and fetchPictures, which both resolve picture addresses against it.
    pageUrl_ = effectiveUrl;
    page_ = std::move(page);
    pictures_.clear();
    scroll_ = 0;
    layout();
    fetchPictures();
    Trace::event("webview_finish", {{"url", url}});
    // Comes last because the call-back may start another load, which would retire the picture job
    // just begun. It receives the URL requested in the last hop, not effectiveUrl.
    if (didFinish_) didFinish_(this, url);
}

void WebView::fetchPictures() {
    std::vector<std::string> urls;
    for (const WebBlock& b : page_.blocks) {
        if (b.kind != WebBlock::Kind::Image) continue;
        std::string url = resolveUrl(pageUrl_, b.src);
        if (!url.empty() && std::find(urls.begin(), urls.end(), url) == urls.end()) urls.push_back(url);
        if (urls.size() == kMaxPictures) break;
    }
    if (urls.empty()) return;
    // One worker fetches and decodes them in page order; each arrival re-lays the page out.
    auto job = std::make_shared<Job>();
    std::weak_ptr<WebView> self = std::static_pointer_cast<WebView>(ref());
    uint64_t generation = generation_;
    job->thread = std::thread([job, urls, generation, self] {
        uint64_t pixels = 0;
        for (const std::string& url : urls) {
            if (job->cancelled) break;
            Fetched f = fetch(url, job->cancelled, kMaxPictureBytes, true);
            // Error pages, other formats and oversized pictures never reach the decoder: the alt
            // text stays in their place.
            auto image = job->cancelled ? std::nullopt : decodePicture(f);
            if (!image) continue;
            pixels += uint64_t(image->width) * uint64_t(image->height);
            if (pixels > kMaxPicturePixelsPerPage) break;
            auto shared = std::make_shared<const Image>(std::move(*image));
            main_thread::post([self, generation, url, shared] {
                auto view = self.lock();
                if (!view || generation != view->generation_) return;
                view->pictures_[url] = shared;
                view->layout();
            });
        }
        releasePngThreadState();
        job->done = true;
    });
    pictureJob_ = std::move(job);
}

// --- page layout -------------------------------------------------------------------------

namespace {

// Text size of a block relative to body text; level 0 is the page title.
float sizeFactor(const WebBlock& b) {
    if (b.kind != WebBlock::Kind::Heading) return 1;
    // The title, then h1 to h6: each level a clear step below the one above.
    static const float factors[] = {1.6f, 1.6f, 1.3f, 1.15f, 1.1f, 1.05f, 1.f};
    // Levels outside the table are clamped, so 9 counts as 6. At a body size of 22, an h2 comes to
    // 22 × 1.3 = 28.6.
    return factors[std::clamp(b.level, 0, 6)];
}

// The text with runs of blanks made one and none at the ends.
std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // Drops leading blanks while out is empty and later ones once it ends in a space, so at
        // most one is left to trim at the end: " a \n b " becomes "a b".
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Splits at spaces alone; a tab or newline stays inside its word. Text of nothing but spaces gives
// an empty list.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t b = s.find_first_not_of(' ', pos);
        if (b == std::string::npos) break;
        size_t e = s.find(' ', b);
        if (e == std::string::npos) e = s.size();
        out.push_back(s.substr(b, e - b));
        pos = e;
    }
    return out;
}

// Text of one block broken into lines: each line a list of segments, a segment being words of one
// run laid side by side.
struct Segment {
    std::string text, href;
    float x = 0, w = 0;
};

// Fills lines greedily, word by word, with widths from the caller's measuring function, which must
// use the font and size the text is drawn in.
std::vector<std::vector<Segment>> breakLines(const WebBlock& block, float avail,
                                             const std::function<float(const std::string&)>& width) {
    std::vector<std::vector<Segment>> lines(1);
    // The width a space adds between letters: if "x x" measures 30 and "xx" 24, it is 6.
    float space = std::max(0.f, width("x x") - width("xx"));
    float x = 0;
    bool spaceBefore = false;  // the previous run ended with a space
    for (const WebRun& run : block.runs) {
        bool first = true;
        bool runSpace = !run.text.empty() && run.text.front() == ' ';
        for (const std::string& w : words(run.text)) {
            float ww = width(w);
            // Words of one run are always parted; across runs a gap needs a space on either side
            // of the join. "foo" and "bar" therefore touch, while "foo " and "bar" do not. A line
            // never starts with a gap.
            bool gap = x > 0 && (!first || spaceBefore || runSpace);
            // With 100 available, x at 70, a space of 5 and a word of 30, the sum is 105 and the
            // word wraps. Testing x > 0 lets a word wider than the column stand on a line of its
            // own instead of leaving an empty line before it.
            if (x > 0 && x + (gap ? space : 0) + ww > avail) {
                lines.emplace_back();
                x = 0;
                gap = false;
            }
            auto& line = lines.back();
            float at = x + (gap ? space : 0);
            // Later words of a run extend its segment, so one label and one link box cover them.
            // After a wrap the line is empty and a new segment begins with the same href.
            if (!first && !line.empty()) {
                line.back().text += " " + w;
                line.back().w = at + ww - line.back().x;
            } else {
                line.push_back({w, run.href, at, ww});
            }
            x = at + ww;
            first = false;
        }
        spaceBefore = !run.text.empty() && run.text.back() == ' ';
    }
    // A block without words leaves the starting line empty and so yields no lines.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

// Rebuilds every node from the page, pictures, style and size, so it can be called after a change
// to any of them.
void WebView::layout() {
    if (!content_) return;
    content_->removeAllChildren();
    placed_.clear();
    pageHeight_ = 0;
    Size view = getContentSize();
    if (page_.blocks.empty() && page_.title.empty()) return;
    // A margin of 0 or less means automatic: 0.6 of the font size, at least 8. A size of 22 gives
    // 13.2.
    pad_ = style_.margin > 0 ? style_.margin : std::max(8.f, fontSize_ * 0.6f);
    avail_ = std::max(1.f, view.width - 2 * pad_);
    if (style_.maxColumnWidth > 0) avail_ = std::min(avail_, style_.maxColumnWidth);
    // Centres a column narrower than the view: width 800, padding 20 and a maximum column of 600
    // give avail_ 600 and left_ 100.
    left_ = std::max(pad_, (view.width - avail_) / 2);
    // Distance down from the top of the page; each place method takes it and returns where the
    // next block starts.
    float top = pad_;

    // The title stands first, unless the page repeats it as one of its headings.
    const bool titleRepeated = std::any_of(page_.blocks.begin(), page_.blocks.end(), [&](const WebBlock& b) {
        std::string text;
        for (const WebRun& r : b.runs) text += r.text;
        return b.kind == WebBlock::Kind::Heading && squeezed(text) == squeezed(page_.title);
    });
    if (!page_.title.empty() && !titleRepeated) {
        WebBlock t;
        t.kind = WebBlock::Kind::Heading;
        t.level = 0;
        t.runs.push_back({page_.title, ""});
        top = placeText(t, top);
    }
    for (const WebBlock& block : page_.blocks) {
        if (block.kind == WebBlock::Kind::Image) {
            // Until its picture has arrived, the block falls through to placeText, which lays out
            // its alt text.
            auto it = pictures_.find(resolveUrl(pageUrl_, block.src));
            if (it != pictures_.end()) {
                top = placePicture(block, it->second, top);
                continue;
            }
        }
        // A picture without stand-in text that has not loaded takes no room.
        if (!block.runs.empty()) top = placeText(block, top);
    }
    pageHeight_ = top + pad_;
    // Clamps the old scroll position to the new height, and positions and shows or hides the new
    // children. A picture arriving late thus does not send the reader back to the top.
    setScroll(scroll_);
}

float WebView::placePicture(const WebBlock& block, const std::shared_ptr<const Image>& image, float top) {
    const Image& img = *image;
    // The size the page asks for (one side given: the other follows), shrunk to fit.
    float w = float(block.width), h = float(block.height);
    // A 400 by 200 picture with a width of 100 asked for gets a height of 50; with 60 available it
    // then shrinks to 60 by 30.
    if (w <= 0 && h <= 0) {
        w = float(img.width);
        h = float(img.height);
    } else if (w <= 0) {
        w = img.height > 0 ? h * float(img.width) / float(img.height) : h;
    } else if (h <= 0) {
        h = img.width > 0 ? w * float(img.height) / float(img.width) : w;
    }
    if (w > avail_) {
        // The height goes first, because the ratio needs the width before it is cut.
        h *= avail_ / w;
        w = avail_;
    }
    auto picture = std::make_shared<WebPicture>(image);
    picture->setContentSize({w, h});
    picture->setPosition(left_, -top - h);
    content_->addChild(picture);
    if (!block.href.empty()) placed_.push_back({block.href, Rect(left_, -top - h, w, h)});
    return top + h + fontSize_ * 0.5f;
}

float WebView::placeText(const WebBlock& block, float top) {
    float size = fontSize_ * sizeFactor(block);
    const bool heading = block.kind == WebBlock::Kind::Heading;
    const std::string& font = heading && !style_.headingFont.empty() ? style_.headingFont : font_;
    const Color4B ink = heading ? style_.heading : style_.text;
    // One label does all the measuring, in the font and size of the drawn ones. Each call to width
    // replaces its text, so the line height is read right after setting "Xg".
    auto measure = Label::create("", font, size);
    auto width = [&](const std::string& s) {
        measure->setString(s);
        return measure->getContentSize().width;
    };
    measure->setString("Xg");
    float lineHeight = std::max(measure->getLineHeight(), size);
    // Taken off the available width and added to each segment's x, so wrapped lines of a list item
    // align with its first line.
    float indent = block.kind == WebBlock::Kind::ListItem ? width("\xE2\x80\xA2 ") : 0;
    if (indent > 0) {
        auto bullet = Label::create("\xE2\x80\xA2", font, size);
        bullet->setTextColor(ink);
        bullet->setAnchorPoint({0, 1});
        bullet->setPosition(left_, -top);
        content_->addChild(bullet);
    }
    for (const auto& line : breakLines(block, avail_ - indent, width)) {
        for (const Segment& seg : line) {
            float x = left_ + indent + seg.x;
            auto label = Label::create(seg.text, font, size);
            label->setTextColor(seg.href.empty() ? ink : style_.link);
            label->setAnchorPoint({0, 1});
            label->setPosition(x, -top);
            content_->addChild(label);
            if (seg.href.empty()) continue;
            // A size of 28 gives 2; sizes up to 14 stay at 1.
            float thick = std::max(1.f, size / 14);
            auto underline = LayerColor::create(style_.link, seg.w, thick);
            underline->setPosition(x, -top - lineHeight + thick);
            content_->addChild(underline);
            // The box takes the full line height, and a link broken over two lines gets a box on
            // each.
            placed_.push_back({seg.href, Rect(x, -top - lineHeight, seg.w, lineHeight)});
        }
        top += lineHeight;
    }
    return top + lineHeight * 0.5f;  // gap between blocks
}

void WebView::setScroll(float s) {
    float h = getContentSize().height;
    // 0 is the top of the page. A page of 1000 in a view of 300 scrolls from 0 to 700; one shorter
    // than the view stays at 0.
    scroll_ = std::clamp(s, 0.f, std::max(0.f, pageHeight_ - h));
    if (!content_) return;
    // Raises the top of the page to the top edge of the view and then by the scroll. In a view of
    // 300 scrolled by 100, an item 350 down lies at -350 + 400 = 50.
    float dy = h + scroll_;
    content_->setPosition(0, dy);
    // Only what is inside the view is drawn (and so rasterized): long pages stay cheap.
    for (const auto& child : content_->getChildren()) {
        Rect b = child->getBoundingBox();
        child->setVisible(b.maxY() + dy >= 0 && b.minY() + dy <= h);
    }
}

// Applies the same shift as setScroll, giving boxes in the view's own coordinates, as tap needs
// them. Links scrolled out of sight are included.
std::vector<WebView::LinkBox> WebView::links() const {
    std::vector<LinkBox> out;
    float dy = getContentSize().height + scroll_;
    for (const auto& p : placed_)
        out.push_back(
            {p.href, Rect(p.box.origin.x, p.box.origin.y + dy, p.box.size.width, p.box.size.height)});
    return out;
}

bool WebView::tap(Vec2 point) {
    for (const LinkBox& link : links()) {
        if (!link.box.containsPoint(point)) continue;
        // Links within the page and script links load nothing, and the search ends at the first
        // box hit.
        if (link.href.empty() || link.href.front() == '#' || link.href.rfind("javascript:", 0) == 0)
            return false;
        std::string url = resolveUrl(pageUrl_, link.href);
        if (url.empty()) return false;
        loadURL(url);
        // True means that a link was hit and passed on; the should-start call-back may still have
        // refused it.
        return true;
    }
    return false;
}

void WebView::draw(RenderContext& ctx) {
    Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    Color4B paper = style_.background;
    // Scales the paper's own alpha by the node's opacity: 200 × 128 / 255 gives 100. The product
    // is an int, so it does not overflow before the division.
    paper.a = static_cast<uint8_t>(paper.a * ctx.opacity / 255);
    ctx.renderer.fillRect(Rect(0, 0, s.width, s.height), ctx.transform, paper, BlendMode::Normal);
}

void WebView::describe(DumpWriter& w) const {
    // The same choice as in reload: while a second page loads, this still names the one on show.
    w.field("url", std::string_view(pageUrl_.empty() ? requestedUrl_ : pageUrl_));
    w.field("loading", loading_);
}

}  // namespace eng
