/*
 * Lays out a web page screen and switches it between loading, loaded and failed, and decides
 * whether an address belongs to a given domain. The spinner and the web view take turns: the view
 * starts hidden, and each state change shows one and hides the other. The layer's children are
 * kept as plain pointers, and the view's is cleared once it is removed, so the state changes test
 * it first while the spinner is used untested. build must therefore run before anything else here.
 */
#include "scenes/parents/WebPageFrame.h"

#include <algorithm>
#include <cctype>

#include "app/GlobalVar.h"
#include "app/audio/OrvikAudio.h"
#include "app/res/OrvikRes.h"
#include "app/words/Words.h"
#include "eng/core/Program.h"
#include "eng/director/Director.h"
#include "eng/net/HttpClient.h"
#include "eng/platform/Platform.h"
#include "eng/ui/LayerColor.h"
#include "scenes/parents/ParentsKit.h"
#include "scenes/shell/SceneMenu.h"

namespace parents {

namespace {

eng::Ref<eng::Sprite> picture(const std::string& name, bool fromFile) {
    return fromFile ? eng::Sprite::create(name) : OrvikRes::createSprite(name.c_str());
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The characters go through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The maker's pages in the game's own letters and colours: round body text in dark brown on cream,
// headings in the title face in deep orange, links in mosque green, a generous margin and a
// column no wider than a 4:3 screen's, so lines stay short enough to follow on a wide one.
constexpr float kPageFontSize = 24;
eng::WebStyle makerPagesStyle() {
    eng::WebStyle st;
    st.headingFont = "fonts/Hobo Std.ttf";
    st.text = {91, 58, 34, 255};
    st.heading = {200, 110, 16, 255};
    st.link = {31, 111, 77, 255};
    st.background = {255, 248, 230, 255};
    st.margin = 36;
    st.maxColumnWidth = 900;
    return st;
}

}  // namespace

void WebPageFrame::build(eng::Layer* layer, const WebPageLook& look, WebPageHandlers handlers) {
    // Centred items move by one offset and the right-hand button by two, while the left one stays
    // put. With an offset of 100 the header is at x 612, reload at 1180 and close still at 44.
    const float offset = GlobalVar::relativeSize.width;
    const eng::Size visible = GlobalVar::winSize;

    layer->addChild(eng::LayerColor::create({255, 255, 255, 255}, visible), 0);

    auto close = OrvikRes::createButton("SceneMore/ButtonClose1.png", std::move(handlers.close), 0);
    close->setPosition(44, 726);
    close->runAction(pulse(1, 0.8f, 1, false));
    auto reload = OrvikRes::createButton("SceneMore/ButtonReload1.png", std::move(handlers.reload), 0);
    reload->setPosition(980 + 2 * offset, 726);
    reload->runAction(pulse(1, 0.8f, 1, false));
    closeButton = close.get();
    reloadButton = reload.get();
    auto buttons = eng::Menu::createWithItems(close, reload);
    buttons->setPosition(0, 0);
    menu = layer->add(buttons, 5);

    auto top = picture(look.header, look.headerFromFile);
    top->setPosition(512 + offset, 698);
    header = layer->add(top, 4);

    auto web = eng::WebView::create();
    web->setPosition(512 + offset, 321.5f);
    web->setContentSize({visible.width, 643});
    web->setScalesPageToFit(true);
    web->setFont("fonts/Curse Casual.ttf", kPageFontSize);
    web->setStyle(makerPagesStyle());
    web->setVisible(false);
    web->setOnShouldStartLoading(std::move(handlers.shouldStart));
    web->setOnDidFinishLoading(std::move(handlers.finished));
    web->setOnDidFailLoading(std::move(handlers.failed));
    view = layer->add(web, 0);

    auto spin = picture(look.spinner, look.spinnerFromFile);
    spin->setPosition(512 + offset, 324);
    spin->setScale(look.spinnerScale);
    spin->setColor(look.spinnerTint);
    spinner = layer->add(spin, 10);
}

void WebPageFrame::turnSpinner() {
    // The spinner goes 0, 30, up to 330, then 360 becomes 0: twelve steps, or about 0.9 s a turn
    // at the 0.075 s timer.
    float r = spinner->getRotation() + 30;
    if (r >= 360) r = 0;
    spinner->setRotation(r);
}

void WebPageFrame::showLoading() {
    if (view) view->setVisible(false);
    spinner->setVisible(true);
}

void WebPageFrame::showPage() {
    spinner->setVisible(false);
    if (view) view->setVisible(true);
}

void WebPageFrame::showFailure() {
    showLoading();
    // Set up to play offline, the page was never asked for: say so rather than blame the network.
    if (eng::isOffline())
        eng::Platform::messageBox(word("web.offline_title"), word("web.offline_text"));
    else
        eng::Platform::messageBox(word("web.failed_title"), word("web.failed_text"));
}

bool WebPageFrame::beginClose() {
    // The menu's enabled state is the record that a close has begun, so a second press or a back
    // key during the fade gets false and starts no second leave.
    if (!menu->isEnabled()) return false;
    menu->setEnabled(false);
    removeView();
    return true;
}

void WebPageFrame::removeView() {
    if (!view) return;
    // Loading is stopped while the view still exists, since leaving its parent may destroy it.
    // Clearing the pointer makes a repeated call harmless.
    view->stopLoading();
    view->removeFromParent();
    view = nullptr;
}

std::string addressHost(std::string_view url) {
    return eng::HttpClient::plainHost(std::string(url));
}

bool isAddressInDomain(std::string_view url, std::string_view domain) {
    // The domain is brought to the same form as addressHost's result, lower case with no final
    // dot. An empty domain matches nothing; otherwise it would equal the empty host of a refused
    // address.
    std::string d = lower(domain);
    if (!d.empty() && d.back() == '.') d.pop_back();
    if (d.empty()) return false;
    const std::string host = addressHost(url);
    if (host == d) return true;
    // The length test comes first so that the subtractions cannot wrap. For the domain
    // example.com, shop.example.com has a dot just before the matching end and passes;
    // myexample.com has a "y" there and does not.
    return host.size() > d.size() && host.compare(host.size() - d.size(), d.size(), d) == 0 &&
           host[host.size() - d.size() - 1] == '.';
}

}  // namespace parents
