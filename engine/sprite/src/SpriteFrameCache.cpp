#include "eng/sprite/SpriteFrameCache.h"

#include "eng/render/RenderDevice.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
#include "eng/core/Worker.h"
#include "eng/render/Png.h"
#include "eng/scene/ActionManager.h"

namespace eng {

namespace {

struct FrameEntry {
    std::vector<std::string> names;  // the key, then any aliases
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct PackList {
    std::vector<FrameEntry> frames;
    std::string atlasPath;
    Size declaredSize;
};

// The numbers of a geometry string such as "{{1,2},{3,4}}" or "{1.5, -2}".
std::vector<float> numbers(std::string_view s) {
    std::vector<float> out;
    std::string buf(s);
    const char* p = buf.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            if (end == p) return {};
            out.push_back(v);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' ||
                   *p == '\r') {
            ++p;
        } else {
            return {};
        }
    }
    return out;
}

// The value element following <key>name</key> in a plist dict.
pugi::xml_node dictGet(pugi::xml_node dict, std::string_view name) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (name == k.text().get()) return k.next_sibling();
    return {};
}

std::optional<Rect> rectOf(pugi::xml_node v) {
    auto n = numbers(v.text().get());
    if (n.size() != 4 || n[2] < 0 || n[3] < 0) return std::nullopt;
    return Rect{n[0], n[1], n[2], n[3]};
}

std::optional<Vec2> pairOf(pugi::xml_node v) {
    auto n = numbers(v.text().get());
    if (n.size() != 2) return std::nullopt;
    return Vec2{n[0], n[1]};
}

bool boolOf(pugi::xml_node v) {
    return v && std::string_view(v.name()) == "true";
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<PackList> parsePack(const std::string& plist, const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        ENG_LOGE("%s: not a property list", plist.c_str());
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictGet(root, "frames");
    if (!root || std::string_view(frames.name()) != "dict") {
        ENG_LOGE("%s: no frames", plist.c_str());
        return std::nullopt;
    }
    PackList pack;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node f = k.next_sibling();
        if (std::string_view(f.name()) != "dict") continue;
        FrameEntry e;
        e.names.emplace_back(k.text().get());
        std::optional<Rect> rect;
        std::optional<Vec2> offset, source;
        if (pugi::xml_node tr = dictGet(f, "textureRect")) {
            rect = rectOf(tr);
            if (auto o = dictGet(f, "spriteOffset")) offset = pairOf(o);
            e.rotated = boolOf(dictGet(f, "textureRotated"));
            if (auto s = dictGet(f, "spriteSourceSize")) source = pairOf(s);
            for (pugi::xml_node a = dictGet(f, "aliases").child("string"); a; a = a.next_sibling("string"))
                e.names.emplace_back(a.text().get());
        } else {
            rect = rectOf(dictGet(f, "frame"));
            if (auto o = dictGet(f, "offset")) offset = pairOf(o);
            e.rotated = boolOf(dictGet(f, "rotated"));
            if (auto s = dictGet(f, "sourceSize")) source = pairOf(s);
        }
        if (!rect) {
            ENG_LOGE("%s: frame %s has no usable rectangle", plist.c_str(), e.names[0].c_str());
            return std::nullopt;
        }
        e.rect = *rect;
        e.offset = offset.value_or(Vec2{});
        e.originalSize = source ? Size(source->x, source->y) : rect->size;
        pack.frames.push_back(std::move(e));
    }
    pugi::xml_node meta = dictGet(root, "metadata");
    std::string texture = dictGet(meta, "textureFileName").text().get();
    if (texture.empty()) {
        texture = plist;
        if (texture.size() > 6 && texture.compare(texture.size() - 6, 6, ".plist") == 0)
            texture.resize(texture.size() - 6);
        texture += ".png";
        const auto slash = texture.find_last_of('/');
        if (slash != std::string::npos) texture = texture.substr(slash + 1);
    }
    pack.atlasPath = directoryOf(plist) + texture;
    if (auto s = pairOf(dictGet(meta, "size"))) pack.declaredSize = {s->x, s->y};
    return pack;
}

// Everything that can happen off the main thread: reading, parsing, decoding. Paths are resolved
// before (the asset roots belong to the main thread); a missing file is handed back to be reported
// there.
struct LoadedPack {
    std::vector<Ref<SpriteFrame>> frames;
    std::string missing;  // the file that was not there, as the caller named it
};

// `plist`: the name asked for (messages); `fullPlist`: where it is, empty when it is not there.
// `pack`: compress the pictures now (off the main thread); otherwise they are kept as cut until
// the worker packs them, so that a pack wanted at once is not compressed and unpacked again first.
LoadedPack loadPack(const std::string& plist, const std::string& fullPlist, bool& ok, bool pack) {
    ok = false;
    LoadedPack out;
    auto text = fullPlist.empty() ? std::nullopt : Files::readText(fullPlist);
    if (!text) {
        out.missing = plist;
        return out;
    }
    auto list = parsePack(plist, *text);
    if (!list) return out;
    const std::string atlasName = list->atlasPath;
    const std::string atlasFile = directoryOf(fullPlist) + atlasName.substr(directoryOf(plist).size());
    auto bytes = Files::readBytes(atlasFile);
    if (!bytes) {
        out.missing = atlasName;
        return out;
    }
    auto decoded = loadPng(*bytes);
    bytes.reset();
    if (!decoded) {
        ENG_LOGE("%s: atlas is not a PNG", atlasName.c_str());
        return out;
    }
    if (list->declaredSize.width > 0 && (list->declaredSize.width != float(decoded->width) ||
                                         list->declaredSize.height != float(decoded->height)))
        ENG_LOGW("%s: atlas is %dx%d, list says %gx%g", plist.c_str(), decoded->width, decoded->height,
                 double(list->declaredSize.width), double(list->declaredSize.height));
    const int aw = decoded->width, ah = decoded->height;
    // The atlas itself stays on file; each picture keeps its own pixels, compressed, and gets a
    // texture only while a screen shows it.
    auto atlas = std::make_shared<FramePicture>(aw, ah, atlasFile);
    std::map<std::array<int, 4>, std::shared_ptr<FramePiece>> pieces;  // aliases share one
    for (auto& e : list->frames) {
        const float w = e.rotated ? e.rect.size.height : e.rect.size.width;
        const float h = e.rotated ? e.rect.size.width : e.rect.size.height;
        if (e.rect.origin.x < 0 || e.rect.origin.y < 0 || e.rect.origin.x + w > float(aw) ||
            e.rect.origin.y + h > float(ah)) {
            ENG_LOGE("%s: frame %s lies outside the atlas", plist.c_str(), e.names[0].c_str());
            out.frames.clear();
            return out;
        }
        const std::array<int, 4> place{int(e.rect.origin.x), int(e.rect.origin.y), int(w), int(h)};
        auto& piece = pieces[place];
        if (!piece && place[2] > 0 && place[3] > 0) {
            piece = FramePiece::cut(*decoded, place[0], place[1], place[2], place[3], pack);
            if (!piece) {
                out.frames.clear();
                return out;
            }
        }
        for (auto& name : e.names)
            out.frames.push_back(std::make_shared<SpriteFrame>(name, atlas, e.rect, e.rotated, e.offset,
                                                               e.originalSize, piece));
    }
    ok = true;
    return out;
}

}  // namespace

struct SpriteFrameCache::Impl {
    std::unordered_map<std::string, Ref<SpriteFrame>> frames;
    // Per pack, its frames as added (to remove only what is still the pack's own).
    std::unordered_map<std::string, std::vector<Ref<SpriteFrame>>> packs;

    void add(const std::string& plist, LoadedPack&& pack) {
        removePack(plist);
        auto& mine = packs[plist];
        for (auto& f : pack.frames) {
            put(f);
            mine.push_back(std::move(f));
        }
        startPasses();
    }

    // Under its name. Every frame a pack lists is also under its name (a pack frame replaced by
    // another leaves its pack's list), so the cache holds a listed frame exactly twice.
    void put(const Ref<SpriteFrame>& f) {
        auto& slot = frames[f->name()];
        if (slot && slot != f)
            for (auto& [name, list] : packs) std::erase(list, slot);
        slot = f;
    }

    // --- textures of the packs' pictures ---------------------------------------------------------
    size_t budget = SpriteFrameCache::kDefaultTextureBudget;
    uint64_t passes = 0;
    bool passing = false;  // a pass is queued for the next frame

    // Something outside the cache holds the frame: a sprite shows it, an animation or a screen
    // keeps it to show.
    static bool onStage(const Ref<SpriteFrame>& f) { return f.use_count() > 2; }

    // One pass: the pictures on stage get their textures (until `deadline`); then, over the budget,
    // the textures of pictures off stage longest go.
    void pass(Renderer* renderer, std::chrono::steady_clock::time_point deadline) {
        ++passes;
        std::vector<FramePiece*> off;
        size_t bytes = 0;
        // Nothing ahead in the first frame: it draws only what it shows, and on two cores every
        // texture made beside it would hold back the first picture.
        bool early = firstFrameDrawn;  // before the deadline
        size_t unpacking = 0;          // pixels unpacked or on their way, waiting for their textures
        std::vector<const std::shared_ptr<FramePiece>*> wanted;
        for (auto& [name, list] : packs)
            for (const auto& f : list) {
                FramePiece* piece = f->piece().get();
                if (!piece) continue;
                if (!onStage(f) || piece->lastUse == passes) continue;
                piece->lastUse = passes;
                if (!renderer || piece->hasTexture(*renderer)) continue;
                // Unpacked on the worker; the texture made here once the pixels are ready.
                if (piece->isUnpacked() && early) {
                    piece->texture(*renderer);
                    early = std::chrono::steady_clock::now() < deadline;
                }
                if (piece->hasTexture(*renderer)) continue;
                if (piece->isUnpacked() || piece->unpackAsked)
                    unpacking += piece->textureBytes();
                else
                    wanted.push_back(&f->piece());
            }
        // A screen's pictures are unpacked a share at a time, as their textures are made, rather
        // than all at once: a big screen would otherwise hold its pixels twice for a while.
        for (const auto* piece : wanted) {
            if (unpacking >= kUnpackAhead) break;
            (*piece)->unpackAsked = true;
            unpacking += (*piece)->textureBytes();
            onWorker(*piece, &FramePiece::unpackAhead);
        }
        // Each piece once, aliases included.
        std::vector<FramePiece*> seen;
        for (auto& [name, list] : packs)
            for (const auto& f : list)
                if (FramePiece* piece = f->piece().get(); piece && piece->holdsTexture())
                    seen.push_back(piece);
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        for (FramePiece* piece : seen) {
            bytes += piece->textureBytes();
            if (piece->lastUse != passes) off.push_back(piece);
            // Drawn before its pixels came (pixels for another renderer's texture are still wanted).
            if (renderer && piece->hasTexture(*renderer) && piece->isUnpacked()) piece->dropUnpacked();
        }
        // Pictures of a pack read at once are packed on the worker; unpacked pixels of pictures off
        // stage go once they are packed.
        for (auto& [name, list] : packs)
            for (const auto& f : list) {
                FramePiece* piece = f->piece().get();
                if (!piece) continue;
                if (!piece->packAsked && !piece->isPacked()) {
                    piece->packAsked = true;
                    onWorker(f->piece(), &FramePiece::packAhead);
                }
                if (piece->lastUse != passes && piece->isUnpacked()) piece->dropUnpacked();
            }
        textureBytes = bytes;
        if (bytes <= budget) return;
        std::sort(off.begin(), off.end(), [](auto* a, auto* b) { return a->lastUse < b->lastUse; });
        for (FramePiece* piece : off) {
            if (textureBytes <= budget) break;
            piece->dropTexture();
            textureBytes -= piece->textureBytes();
        }
    }
    static constexpr size_t kUnpackAhead = size_t{6} << 20;
    size_t textureBytes = 0;  // as the last pass found

    void onWorker(const std::shared_ptr<FramePiece>& piece, void (FramePiece::*work)()) {
        post([weak = std::weak_ptr<FramePiece>(piece), work] {
            auto p = weak.lock();
            if (!p) return;
            ((*p).*work)();
            // Let go on the main thread: the last hold takes the piece's texture with it.
            main_thread::post([p = std::move(p)] {});
        });
    }

    // Once a frame while packs are in: a short pass from the main thread's queue.
    void startPasses() {
        if (passing) return;
        passing = true;
        main_thread::post([this] { framePass(); });
    }
    bool firstFrameDrawn = false;
    void framePass() {
        passing = false;
        if (packs.empty()) return;
        RenderDevice* device = RenderDevice::current();
        pass(device ? &device->renderer() : nullptr,
             std::chrono::steady_clock::now() + SpriteFrameCache::kFrameShare);
        firstFrameDrawn = true;
        startPasses();
    }

    void removePack(const std::string& plist) {
        auto it = packs.find(plist);
        if (it == packs.end()) return;
        for (auto& f : it->second) {
            auto cur = frames.find(f->name());
            if (cur != frames.end() && cur->second == f) frames.erase(cur);
        }
        packs.erase(it);
    }

    // A pack asked for asynchronously, from the request until its frames are in.
    struct Pending {
        std::string full;  // resolved when asked for
        LoadedPack pack;
        bool ok = false;
        bool started = false, decoded = false;  // guarded by the mutex
        bool keepCut = false;
        std::vector<std::function<void(bool)>> done;
    };

    // Decodes a pending pack unless someone already is: the worker in its turn, or a main-thread
    // caller that needs this pack now and should not wait behind the packs queued before it.
    // Called with `lock` held; returns with it held.
    void decode(const std::string& plist, Pending& p, std::unique_lock<std::mutex>& lock) {
        if (p.started) return;
        p.started = true;
        lock.unlock();
        bool ok = false;
        LoadedPack pack = loadPack(plist, p.full, ok, !p.keepCut);
        lock.lock();
        p.pack = std::move(pack);
        p.ok = ok;
        p.decoded = true;
        decodedOne.notify_all();
    }
    // By pack, guarded by the mutex; only the main thread adds or takes entries.
    std::unordered_map<std::string, std::shared_ptr<Pending>> pending;
    std::condition_variable decodedOne;

    // Main thread: the pending pack's frames go in and its call-backs run, once, whether the
    // worker's hand-over or a caller that cannot wait for it comes first. Waits for the decoding.
    void adopt(const std::string& plist, const std::shared_ptr<Pending>& only = nullptr) {
        std::shared_ptr<Pending> p;
        {
            std::unique_lock lock(mutex);
            auto it = pending.find(plist);
            if (it == pending.end() || (only && it->second != only)) return;
            p = it->second;
            decode(plist, *p, lock);
            decodedOne.wait(lock, [&] { return p->decoded; });
            pending.erase(plist);
        }
        if (!p->pack.missing.empty()) AssetCheck::missing("file", p->pack.missing);
        if (p->ok) add(plist, std::move(p->pack));
        for (auto& d : p->done)
            if (d) d(p->ok);
    }

    // Guards the pending packs.
    std::mutex mutex;
    // One worker decodes packs in order of request, and packs and unpacks pictures. Ending it
    // drops the jobs not begun (a pack still pending is decoded by the main thread if it is asked
    // for); the next post starts it again.
    Worker worker{{"texture pack decoder", threads::Stage::Workers, {}, [] { releasePngThreadState(); }}};
    void post(std::function<void()> job) { worker.post(std::move(job)); }

    ~Impl() { worker.stop(); }
};

// Never destroyed: the worker ends with its stage at exit (eng/core/Threads.h), and the frames'
// textures are never let go after the renderer.
SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return *cache;
}

SpriteFrameCache::SpriteFrameCache() : impl_(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (finishAsyncLoad(plist)) return isPackLoaded(plist);
    bool ok = false;
    auto pack = loadPack(plist, Files::fullPath(plist), ok, false);
    if (!pack.missing.empty()) AssetCheck::missing("file", pack.missing);
    if (!ok) return false;
    impl_->add(plist, std::move(pack));
    return true;
}

void SpriteFrameCache::addSpriteFramesAsync(const std::string& plist, std::function<void(bool ok)> done,
                                            bool keepCut) {
    std::shared_ptr<Impl::Pending> p;
    {
        std::lock_guard lock(impl_->mutex);
        auto& slot = impl_->pending[plist];
        if (slot) {  // already on its way: one decoding answers both
            slot->done.push_back(std::move(done));
            return;
        }
        slot = p = std::make_shared<Impl::Pending>();
        p->full = Files::fullPath(plist);
        p->keepCut = keepCut;
        p->done.push_back(std::move(done));
    }
    impl_->post([this, plist, p] {
        {
            std::unique_lock lock(impl_->mutex);
            if (p->started) return;  // taken over by the main thread
            impl_->decode(plist, *p, lock);
        }
        main_thread::post([this, plist, p] { impl_->adopt(plist, p); });
    });
}

bool SpriteFrameCache::finishAsyncLoad(const std::string& plist) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->pending.count(plist) == 0) return false;
    }
    impl_->adopt(plist);
    return true;
}

void SpriteFrameCache::prepareTextures(const std::string& plist) {
    RenderDevice* device = RenderDevice::current();
    auto it = impl_->packs.find(plist);
    if (device == nullptr || it == impl_->packs.end()) return;
    // Only what is on stage: the rest waits until a screen shows it.
    for (const auto& f : it->second)
        if (Impl::onStage(f)) f->texture(device->renderer());
}

void SpriteFrameCache::prepareTexturesAhead(std::chrono::steady_clock::time_point deadline) {
    RenderDevice* device = RenderDevice::current();
    impl_->pass(device ? &device->renderer() : nullptr, deadline);
}

void SpriteFrameCache::setTextureBudget(size_t bytes) {
    impl_->budget = bytes;
}

size_t SpriteFrameCache::textureBudget() const {
    return impl_->budget;
}

size_t SpriteFrameCache::textureBytes() const {
    return impl_->textureBytes;
}

void SpriteFrameCache::waitForAsyncLoads() {
    impl_->worker.waitIdle();
}

void SpriteFrameCache::finishAsyncLoads() {
    std::vector<std::string> names;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& [name, p] : impl_->pending) names.push_back(name);
    }
    for (auto& name : names) impl_->adopt(name);
}

void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame) {
    if (frame) impl_->put(frame);
}

Ref<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = impl_->frames.find(std::string(name));
    return it == impl_->frames.end() ? nullptr : it->second;
}

bool SpriteFrameCache::hasFrame(std::string_view name) const {
    return getSpriteFrameByName(name) != nullptr;
}

size_t SpriteFrameCache::frameCount() const {
    return impl_->frames.size();
}

bool SpriteFrameCache::isPackLoaded(const std::string& plist) const {
    return impl_->packs.count(plist) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    impl_->adopt(plist);  // a load on its way would otherwise put the frames back afterwards
    impl_->removePack(plist);
}

void SpriteFrameCache::removeAll() {
    finishAsyncLoads();
    impl_->frames.clear();
    impl_->packs.clear();
}

}  // namespace eng
