// "Connection Failed" in the game's own dialog: shown over the page without stopping the game
// (the spinner turns, timers run), keeping touches from the page until "OK" closes it; the page's
// own reload then tries again.

#include <chrono>
#include <thread>

#include "CornerFixture.h"
#include "app/host/MessageDialog.h"
#include "eng/ui/Label.h"
#include "scenes/parents/SceneTokoOrvik.h"
#include "scenes/parents/WebPageFrame.h"
#include "support/HttpServer.h"

namespace {

using parents::WebPageFrame;

std::vector<std::string> labelsUnder(eng::Node* node) {
    std::vector<std::string> out;
    for (const auto& c : node->getChildren()) {
        if (auto* l = dynamic_cast<eng::Label*>(c.get())) out.push_back(l->getString());
        for (auto& s : labelsUnder(c.get())) out.push_back(s);
    }
    return out;
}

class OfflineDialogTest : public CornerTest {
protected:
    bool waitFor(const std::string& ev, size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (h->trace(ev).size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            h->stepFrames(1);
        }
        return true;
    }
    void tapNode(eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const eng::Vec2 p = n->convertToWorldSpace({s.width / 2, s.height / 2});
        h->tap(p.x, p.y);
    }
};

TEST_F(OfflineDialogTest, ConnectionFailedIsAGameDialogThatNeverStopsTheFrames) {
    std::string dead;
    {
        support::HttpServer gone;
        dead = gone.url("");
    }
    ASSERT_TRUE(Settings::overrideFromJson("{\"store_site_base\": \"" + dead +
                                           "\", \"maker_domain\": \"127.0.0.1\"}"));
    h->run(SceneTokoOrvik::scene());
    ASSERT_TRUE(waitFor("webview_fail", 1));
    h->stepFrames(1);
    eng::Node* dialog = MessageDialog::current();
    ASSERT_NE(dialog, nullptr);
    const auto texts = labelsUnder(dialog);
    EXPECT_EQ(texts, (std::vector<std::string>{WebPageFrame::kFailureTitle,
                                               "Could not connect to server.\nCheck your internet connection",
                                               MessageDialog::kButtonText}));

    shot("offline-dialog");

    // The game goes on under it.
    auto* screen = static_cast<SceneTokoOrvik*>(h->runningScene()->getChildByTag(1));
    const float before = screen->page.spinner->getRotation();
    h->advance(0.2);
    EXPECT_NE(screen->page.spinner->getRotation(), before);

    // A tap beside the button stays on the dialog; the page's reload button is not reached.
    h->clearTrace();
    tapNode(screen->page.reloadButton);
    EXPECT_TRUE(scenesAsked().empty());
    EXPECT_NE(MessageDialog::current(), nullptr);

    h->tap(20, 20);  // on the shade, beside the panel
    EXPECT_NE(MessageDialog::current(), nullptr);
    eng::Node* ok = nullptr;
    for (const auto& frame : dialog->getChildren())
        for (const auto& panel : frame->getChildren())
            if (auto* b = panel->getChildByName("OK")) ok = b;
    ASSERT_NE(ok, nullptr);
    tapNode(ok);
    EXPECT_EQ(MessageDialog::current(), nullptr);
    h->advance(0.3);

    // With the dialog gone, the reload button works again.
    tapNode(screen->page.reloadButton);
    EXPECT_EQ(scenesAsked(), std::vector<std::string>{"SceneTokoOrvik@0"});
}

}  // namespace
