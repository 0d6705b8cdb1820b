#pragma once
// A web page shown inside a rectangle of the scene. Every load, the first one included, is first
// offered to the should-start call-back, which may refuse it. Pages are fetched over HTTP(S) on a
// worker thread; the result comes back on the main thread as did-finish (the page is shown; an
// HTTP error page counts as loaded) or did-fail (no answer, bad address, unsupported scheme).
// The page is drawn in a simple readable form (WebStyle): its title (unless a heading of the page
// repeats it), headings, paragraphs, underlined links and its PNG
// pictures (fetched after the page; until then their alt text stands in). A drag
// scrolls it; a tap on a link resolves it against the page's address and loads it (asking first).
//
// Trace: webview_load {url}, webview_refused {url}, webview_finish {url}, webview_fail {url},
// webview_redirect {url, to}.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/scene/Node.h"
#include "eng/webview/WebPage.h"

namespace eng {

class TouchListener;
struct Image;

// How a view draws its pages besides the body font (setFont): the headings' font, the colours and
// the margin round the page. A page's own styles are not read.
struct WebStyle {
    std::string headingFont;  // empty: the body font
    Color4B text{40, 40, 40, 255}, link{20, 80, 200, 255}, heading{40, 40, 40, 255};
    Color4B background{255, 255, 255, 255};
    float margin = 0;  // 0: 0.6 x the font size, at least 8
    // Widest column of text and pictures, centred in the view (0: the view's width less the
    // margins). Long lines across a wide screen are hard to follow.
    float maxColumnWidth = 0;
};

class WebView : public Node {
public:
    using ShouldStart = std::function<bool(WebView* view, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* view, const std::string& url)>;

    // Limits on what a server can make the view do. A redirect counts as a load of its own: it is
    // offered to the should-start call-back first; a refused one leaves the page shown before.
    static constexpr int kMaxRedirects = 5;
    static constexpr size_t kMaxPageBytes = 4 * 1024 * 1024;  // after decompression
    static constexpr size_t kMaxPictures = 32;                // per page
    static constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
    static constexpr uint32_t kMaxPictureSide = 2048;  // from the PNG header, before decoding
    static constexpr uint64_t kMaxPicturePixelsPerPage = 8u * 1024 * 1024;

    // A web view with its anchor at its centre and no size yet.
    static Ref<WebView> create();
    ~WebView() override;

    // Places the view over a rectangle of its parent's space (sets position and size).
    void setRect(const Rect& r);
    void setContentSize(Size s) override;

    void loadURL(const std::string& url);
    // Loads the current page's address again (asking first).
    void reload();
    // Forgets the load under way; no event will be reported for it.
    void stopLoading();
    bool isLoading() const { return loading_; }
    // The address of the page shown (after redirects), empty before the first page.
    const std::string& getURL() const { return pageUrl_; }

    void setOnShouldStartLoading(ShouldStart fn) { shouldStart_ = std::move(fn); }
    // True while the should-start call-back is asked about a server's redirect rather than an
    // address the game or a tap asked for: a redirect was chosen by no one at the screen.
    bool isOfferingRedirect() const { return offeringRedirect_; }
    void setOnDidFinishLoading(LoadEvent fn) { didFinish_ = std::move(fn); }
    void setOnDidFailLoading(LoadEvent fn) { didFail_ = std::move(fn); }
    // Pages are always laid out to the view's width; kept for the callers that ask for it.
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }

    // Font of the page text (asset path or absolute).
    void setFont(const std::string& fontFile, float size);
    void setStyle(const WebStyle& style);
    const WebStyle& style() const { return style_; }

    // The page as parsed (empty before the first load).
    const WebPage& page() const { return page_; }
    // A laid-out link: its address as written and its box in the view's space (scroll applied).
    struct LinkBox {
        std::string href;
        Rect box;
    };
    std::vector<LinkBox> links() const;
    // How far the page is scrolled up (0: top of the page at the top of the view).
    float getScroll() const { return scroll_; }
    void setScroll(float s);
    float getPageHeight() const { return pageHeight_; }
    // Acts as a tap at a point of the view's space: follows the link there, if any.
    bool tap(Vec2 point);
    // Pictures of the page that have arrived, by address.
    size_t loadedPictureCount() const { return pictures_.size(); }

    const char* typeName() const override { return "WebView"; }
    void draw(RenderContext& ctx) override;
    void describe(DumpWriter& w) const override;

private:
    WebView();
    void attachInput();
    bool mayStart(const std::string& url);
    // Where a load's first hop connected: later hops may return there, and nowhere else inward.
    struct HopOrigin {
        std::string ip;
        long port = 0;
    };
    void begin(const std::string& url, int redirects, HopOrigin origin);
    void redirected(const std::string& url, const std::string& target, int redirects, HopOrigin origin);
    // A hop that reached into this machine or a local network: not loaded.
    void refusedHop(const std::string& url);
    void keepShownPage(const std::string& url);
    void finished(const std::string& url, bool ok, const std::string& effectiveUrl, WebPage page);
    void failed(const std::string& url);
    void retireJob();
    void layout();
    float placePicture(const WebBlock& block, const std::shared_ptr<const Image>& image, float top);
    float placeText(const WebBlock& block, float top);
    void fetchPictures();

    struct Job;
    std::shared_ptr<Job> job_;
    std::shared_ptr<Job> pictureJob_;
    std::vector<std::shared_ptr<Job>> retired_;
    uint64_t generation_ = 0;
    bool loading_ = false;
    bool offeringRedirect_ = false;

    ShouldStart shouldStart_;
    LoadEvent didFinish_, didFail_;
    bool scalesPageToFit_ = false;

    std::string requestedUrl_;
    std::string pageUrl_;
    WebPage page_;
    std::map<std::string, std::shared_ptr<const Image>> pictures_;
    std::string font_;
    float fontSize_ = 0;
    WebStyle style_;

    Ref<Node> clip_;
    Ref<Node> content_;
    struct PlacedLink {
        std::string href;
        Rect box;  // in content space (before scrolling)
    };
    std::vector<PlacedLink> placed_;
    float pageHeight_ = 0;
    float pad_ = 0, avail_ = 0;  // margin and text width of the layout under way
    float left_ = 0;             // x of the column's left edge
    float scroll_ = 0;
    std::shared_ptr<TouchListener> touch_;
    bool dragging_ = false;
};

}  // namespace eng
