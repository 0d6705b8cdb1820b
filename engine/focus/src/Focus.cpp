#include "eng/focus/Focus.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "eng/core/Clock.h"
#include "eng/input/EventListener.h"
#include "eng/menu/Menu.h"
#include "eng/render/Renderer.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"

namespace eng::focus {

namespace {

struct Mark {
    std::weak_ptr<Node> node;
    Kind kind = Kind::Press;
    std::function<void()> reveal;
    bool first = false;
};

// Marks by node; a mark whose node is gone (or whose address a new node took) is ignored.
// Made once and never destroyed: nothing runs at exit.
std::unordered_map<const Node*, Mark>& marks() {
    static auto* m = new std::unordered_map<const Node*, Mark>;
    return *m;
}

const Mark* markOf(const Node* n) {
    auto& m = marks();
    auto it = m.find(n);
    if (it == m.end()) return nullptr;
    if (it->second.node.lock().get() != n) {
        m.erase(it);
        return nullptr;
    }
    return &it->second;
}

void dropDeadMarks() {
    std::erase_if(marks(), [](const auto& kv) { return kv.second.node.expired(); });
}

Vec2 middle(const Node* n) {
    const Rect b = n->getWorldBoundingBox();
    return {b.midX(), b.midY()};
}

bool isNavigationKey(int code) {
    switch (code) {
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_UP:
        case KEY_DOWN:
        case KEY_TAB:
        case KEY_BACKTAB:
        case KEY_ENTER:
        case KEY_SPACE:
            return true;
        default:
            return false;
    }
}

Vec2 direction(int code) {
    switch (code) {
        case KEY_LEFT:
            return {-1, 0};
        case KEY_RIGHT:
            return {1, 0};
        case KEY_UP:
            return {0, 1};
        case KEY_DOWN:
            return {0, -1};
        default:
            return {0, 0};
    }
}

// The nearest of `among` from `from` that way: first among what lies within 45 degrees of it,
// then anywhere on that side; straight ahead wins over nearer but aside.
Node* nearestThatWay(const std::vector<Node*>& among, Vec2 from, Vec2 dir, const Node* skip) {
    for (const bool cone : {true, false}) {
        Node* best = nullptr;
        float bestScore = 0;
        for (Node* n : among) {
            if (n == skip) continue;
            const Vec2 d = middle(n) - from;
            const float along = d.x * dir.x + d.y * dir.y;
            if (along < 1) continue;
            const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
            if (cone && aside > along) continue;
            const float score = along + 2 * aside;
            if (!best || score < bestScore) {
                best = n;
                bestScore = score;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

// The glow around the focused thing, drawn over the whole screen.
class FocusRing final : public Node {
public:
    const char* typeName() const override { return "FocusRing"; }

    void draw(RenderContext& ctx) override {
        Navigator& nav = Navigator::instance();
        Node* target = nav.focused();
        if (!nav.isShown() || !target) return;
        const Rect box = target->getWorldBoundingBox();
        const Vec2 lo = convertToNodeSpace({box.minX(), box.minY()});
        const Vec2 hi = convertToNodeSpace({box.maxX(), box.maxY()});
        const Rect r(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x),
                     std::fabs(hi.y - lo.y));
        // A slow breath, so the ring reads as "here" and not as part of the picture.
        const float breath = 0.85f + 0.15f * std::sin(static_cast<float>(Clock::now()) * 4.f);
        const Color4B gold{255, 200, 40, 255}, carry{120, 230, 90, 255};
        const Color4B base = nav.isCarrying() ? carry : gold;
        struct Band {
            float out, width;
            uint8_t alpha;
            bool white;
        };
        // A soft glow, the gold band (4 to 12 units outside the thing) and a light inner edge.
        const Band bands[] = {{22, 10, 90, false}, {12, 8, 255, false}, {4, 4, 255, true}};
        for (const Band& b : bands) {
            Color4B c = b.white ? Color4B{255, 255, 240, 255} : base;
            c.a = static_cast<uint8_t>(b.alpha * breath * ctx.opacity / 255);
            band(ctx,
                 Rect(r.origin.x - b.out, r.origin.y - b.out, r.size.width + 2 * b.out,
                      r.size.height + 2 * b.out),
                 b.width, c);
        }
    }

    void describe(DumpWriter& w) const override {
        Navigator& nav = Navigator::instance();
        Node* target = nav.focused();
        w.field("target", target ? std::string_view(target->getName()) : std::string_view());
        // Where the ring is drawn round, in world units (tests find it in a picture).
        const Rect box = target ? target->getWorldBoundingBox() : Rect();
        w.field("targetX", box.origin.x);
        w.field("targetY", box.origin.y);
        w.field("targetW", box.size.width);
        w.field("targetH", box.size.height);
        w.field("shown", nav.isShown());
        w.field("carrying", nav.isCarrying());
    }

private:
    static void band(RenderContext& ctx, const Rect& o, float t, Color4B c) {
        auto& r = ctx.renderer;
        r.fillRect(Rect(o.origin.x, o.origin.y, o.size.width, t), ctx.transform, c, BlendMode::Normal);
        r.fillRect(Rect(o.origin.x, o.maxY() - t, o.size.width, t), ctx.transform, c, BlendMode::Normal);
        r.fillRect(Rect(o.origin.x, o.origin.y + t, t, o.size.height - 2 * t), ctx.transform, c,
                   BlendMode::Normal);
        r.fillRect(Rect(o.maxX() - t, o.origin.y + t, t, o.size.height - 2 * t), ctx.transform, c,
                   BlendMode::Normal);
    }
};

constexpr int kRingZ = 1 << 29;

}  // namespace

void addTarget(Node* node, Kind kind, std::function<void()> reveal) {
    if (!node) return;
    std::weak_ptr<Node> weak = node->weak_from_this();
    if (weak.expired()) return;
    dropDeadMarks();
    Mark& m = marks()[node];
    const bool first = m.node.lock().get() == node && m.first;
    m = Mark{std::move(weak), kind, std::move(reveal), first};
}

void removeTarget(Node* node) {
    marks().erase(node);
}

void setFirst(Node* node) {
    if (!node) return;
    if (!markOf(node)) {
        std::weak_ptr<Node> weak = node->weak_from_this();
        if (weak.expired()) return;
        // A menu item needs no kind of its own: it stays what it is.
        marks()[node] = Mark{std::move(weak), Kind::Press, {}, true};
        return;
    }
    marks()[node].first = true;
}

Navigator& Navigator::instance() {
    static auto* n = new Navigator;
    return *n;
}

Navigator::Navigator() {
    EventDispatcher::instance().setFilter(this);
}

void Navigator::reset() {
    endTouch();
    root_.reset();
    focused_.reset();
    if (auto ring = ring_.lock()) ring->removeFromParent();
    ring_.reset();
    shown_ = false;
}

std::vector<Node*> Navigator::candidates() const {
    std::vector<Node*> out;
    Node* root = EventDispatcher::instance().getRoot();
    if (!root) return out;
    const Size screen = root->getContentSize();
    const bool wantDrops = carrying_;
    std::vector<std::pair<Node*, size_t>> found;  // with the scope they lie in
    std::vector<Node*> scopes;
    std::vector<Node*> path;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n->isVisible()) return;
        const Mark* mark = markOf(n);
        if (mark && mark->kind == Kind::Scope) scopes.push_back(n);
        bool take = false;
        bool mayHide = mark && mark->reveal;
        if (!n->isPaused()) {
            // A marked thing may be a clear hit area; a button faded out is not there.
            if (mark && mark->kind != Kind::Scope && mark->node.lock().get() == n) {
                // A marked menu item keeps being found as an item below.
                if (wantDrops)
                    take = mark->kind == Kind::Drop;
                else
                    take = mark->kind == Kind::Press || mark->kind == Kind::Drag;
            }
            if (!wantDrops && !take) {
                auto* item = dynamic_cast<MenuItem*>(n);
                auto* menu = item ? dynamic_cast<Menu*>(n->getParent()) : nullptr;
                take = menu && item->isEnabled() && menu->isEnabled() && !menu->isPaused() &&
                       n->getDisplayedOpacity() > 0;
            }
        }
        if (take) {
            // Nothing shrunk to a point (a button not grown in yet), nothing off the screen that
            // cannot be brought into view.
            const Rect box = n->getWorldBoundingBox();
            take = box.size.width > 1 && box.size.height > 1;
            if (take && !mayHide && screen.width > 0 && screen.height > 0)
                take = box.midX() >= 0 && box.midY() >= 0 && box.midX() <= screen.width &&
                       box.midY() <= screen.height;
        }
        if (take) {
            // The innermost scope around it, found by walking up.
            size_t scope = 0;
            for (Node* up = n; up && !scope; up = up->getParent())
                for (size_t i = scopes.size(); i-- > 0;)
                    if (scopes[i] == up) {
                        scope = i + 1;
                        break;
                    }
            found.emplace_back(n, scope);
        }
        for (auto& c : n->getSortedChildren()) walk(c.get());
    };
    walk(root);
    // Only what lies in the topmost scope shown (a dialog over the screen).
    const size_t top = scopes.size();
    for (auto& [n, scope] : found)
        if (scope == top) out.push_back(n);
    std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
        const Vec2 pa = middle(a), pb = middle(b);
        const long ra = std::lround(-pa.y / 40), rb = std::lround(-pb.y / 40);
        if (ra != rb) return ra < rb;
        return pa.x < pb.x;
    });
    return out;
}

void Navigator::focus(Node* n) {
    autoFocus_ = false;
    focused_ = n ? n->weak_from_this() : std::weak_ptr<Node>();
    if (!n) return;
    if (const Mark* m = markOf(n); m && m->reveal) m->reveal();
}

void Navigator::show(Node* root) {
    shown_ = true;
    if (!root) return;
    auto ring = ring_.lock();
    if (!ring || ring->getParent() != root) {
        if (ring) ring->removeFromParent();
        auto fresh = std::make_shared<FocusRing>();
        fresh->setName("focusRing");
        root->addChild(fresh, kRingZ);
        ring_ = fresh;
    }
}

void Navigator::frame() {
    auto& input = EventDispatcher::instance();
    Node* root = input.getRoot();
    if (root != root_.lock().get()) {
        // A new screen: whatever our touch held belonged to the old one.
        endTouch();
        root_ = root ? root->weak_from_this() : std::weak_ptr<Node>();
        focused_.reset();
        if (auto ring = ring_.lock()) ring->removeFromParent();
        ring_.reset();
    }
    if (!shown_ || !root) return;
    show(root);
    if (carrying_) {
        if (!input.isTouchActive(kTouchId)) carrying_ = false;  // the screen let go of it
        return;
    }
    const auto all = candidates();
    if (all.empty()) return;  // keep the old focus: it may come back (a button sliding in)
    Node* first = nullptr;
    for (Node* n : all)
        if (const Mark* m = markOf(n); m && m->first) {
            first = n;
            break;
        }
    Node* now = focused();
    const bool stillThere = now && std::find(all.begin(), all.end(), now) != all.end();
    // A focus the child chose stays; one we chose gives way to the screen's first thing once it
    // has come in (buttons grow in as a screen opens).
    if (stillThere && (!autoFocus_ || !first || now == first)) return;
    focus(first ? first : all.front());
    autoFocus_ = true;
}

bool Navigator::keyPressed(int code) {
    auto& input = EventDispatcher::instance();
    Node* root = input.getRoot();
    if (carrying_) {
        if (code == KEY_BACK) {
            putBack();
            return true;
        }
        if (!isNavigationKey(code)) return false;
        if (code == KEY_ENTER || code == KEY_SPACE) {
            release();
            return true;
        }
        const auto drops = candidates();
        if (code == KEY_TAB || code == KEY_BACKTAB) {
            if (drops.empty()) return true;
            // The next drop target after the one nearest the carried thing.
            size_t at = 0;
            float best = -1;
            for (size_t i = 0; i < drops.size(); ++i) {
                const Vec2 d = middle(drops[i]) - touchAt_;
                const float dist = d.x * d.x + d.y * d.y;
                if (best < 0 || dist < best) {
                    best = dist;
                    at = i;
                }
            }
            const bool onIt = best < 16 * 16;
            const size_t n = drops.size();
            const size_t next = code == KEY_TAB ? (onIt ? (at + 1) % n : at) : (at + n - 1) % n;
            carryTo(middle(drops[next]));
            return true;
        }
        const Vec2 dir = direction(code);
        if (drops.empty()) {
            Vec2 to = touchAt_ + dir * kCarryStep;
            if (root) {
                const Size s = root->getContentSize();
                if (s.width > 0 && s.height > 0)
                    to = {std::clamp(to.x, 0.f, s.width), std::clamp(to.y, 0.f, s.height)};
            }
            carryTo(to);
        } else if (Node* next = nearestThatWay(drops, touchAt_, dir, nullptr)) {
            carryTo(middle(next));
        }
        return true;
    }
    if (!isNavigationKey(code)) return false;
    if (pressing_) return true;  // one press at a time
    const auto all = candidates();
    if (all.empty()) return false;  // nothing here for the focus: the screen hears the key
    const bool wasShown = shown_;
    show(root);
    Node* now = focused();
    if (!now || std::find(all.begin(), all.end(), now) == all.end()) {
        frame();
        // The first key only shows where the focus is.
        if (!wasShown || !focused()) return true;
        now = focused();
    }
    switch (code) {
        case KEY_TAB:
        case KEY_BACKTAB: {
            const auto it = std::find(all.begin(), all.end(), now);
            const size_t i = static_cast<size_t>(it - all.begin()), n = all.size();
            focus(all[code == KEY_TAB ? (i + 1) % n : (i + n - 1) % n]);
            return true;
        }
        case KEY_ENTER:
        case KEY_SPACE:
            if (!wasShown) return true;
            pressKey_ = code;
            press();
            return true;
        default:
            if (!wasShown) return true;
            if (Node* next = nearestThatWay(all, middle(now), direction(code), now)) focus(next);
            return true;
    }
}

bool Navigator::keyReleased(int code) {
    if (pressing_ && code == pressKey_) {
        endTouch();
        return true;
    }
    return shown_ && isNavigationKey(code);
}

void Navigator::touchBegan(int id) {
    if (id == kTouchId) return;
    // The pointer takes over: what the keys held is let go, and the ring waits for the next key.
    cancel();
    shown_ = false;
}

void Navigator::cancel() {
    if (carrying_)
        putBack();
    else
        endTouch();
}

void Navigator::press() {
    Node* n = focused();
    if (!n) return;
    auto& input = EventDispatcher::instance();
    if (input.activeTouchCount() > 0) return;  // a finger is on the screen: it goes first
    const Vec2 at = middle(n);
    const Mark* mark = markOf(n);
    const bool draggable = mark && mark->kind == Kind::Drag;
    touchAt_ = pickedAt_ = at;
    input.syntheticTouchBegan(kTouchId, at);
    if (!input.isTouchActive(kTouchId)) return;  // nobody took it (the screen is frozen)
    if (draggable)
        carrying_ = true;
    else
        pressing_ = true;
}

void Navigator::carryTo(Vec2 p) {
    auto& input = EventDispatcher::instance();
    // A few moves on the way, as a finger makes: some screens follow the path, not the end.
    const Vec2 from = touchAt_;
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps && input.isTouchActive(kTouchId); ++i)
        input.touchMoved(kTouchId, from + (p - from) * (static_cast<float>(i) / kSteps));
    touchAt_ = p;
    if (!input.isTouchActive(kTouchId)) carrying_ = false;
}

void Navigator::release() {
    EventDispatcher::instance().touchEnded(kTouchId, touchAt_);
    carrying_ = false;
}

void Navigator::putBack() {
    carryTo(pickedAt_);
    release();
}

void Navigator::endTouch() {
    auto& input = EventDispatcher::instance();
    if ((pressing_ || carrying_) && input.isTouchActive(kTouchId)) input.touchEnded(kTouchId, touchAt_);
    pressing_ = carrying_ = false;
}

}  // namespace eng::focus
