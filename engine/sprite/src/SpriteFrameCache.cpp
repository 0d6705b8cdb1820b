#include "eng/sprite/SpriteFrameCache.h"

#include "eng/render/RenderDevice.h"

#include <pugixml.hpp>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "eng/core/Files.h"
#include "eng/core/Log.h"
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

// Everything that can happen off the main thread: reading, parsing, decoding.
struct LoadedPack {
    std::vector<Ref<SpriteFrame>> frames;
};

std::optional<LoadedPack> loadPack(const std::string& plist) {
    auto text = Files::readText(plist);
    if (!text) {
        AssetCheck::missing("file", plist);
        return std::nullopt;
    }
    auto list = parsePack(plist, *text);
    if (!list) return std::nullopt;
    auto bytes = Files::readBytes(list->atlasPath);
    if (!bytes) {
        AssetCheck::missing("file", list->atlasPath);
        return std::nullopt;
    }
    auto decoded = loadPng(*bytes);
    if (!decoded) {
        ENG_LOGE("%s: atlas is not a PNG", list->atlasPath.c_str());
        return std::nullopt;
    }
    if (list->declaredSize.width > 0 && (list->declaredSize.width != float(decoded->width) ||
                                         list->declaredSize.height != float(decoded->height)))
        ENG_LOGW("%s: atlas is %dx%d, list says %gx%g", plist.c_str(), decoded->width, decoded->height,
                 double(list->declaredSize.width), double(list->declaredSize.height));
    auto atlas = std::make_shared<const Image>(std::move(*decoded));
    LoadedPack out;
    for (auto& e : list->frames) {
        const float w = e.rotated ? e.rect.size.height : e.rect.size.width;
        const float h = e.rotated ? e.rect.size.width : e.rect.size.height;
        if (e.rect.origin.x < 0 || e.rect.origin.y < 0 || e.rect.origin.x + w > float(atlas->width) ||
            e.rect.origin.y + h > float(atlas->height)) {
            ENG_LOGE("%s: frame %s lies outside the atlas", plist.c_str(), e.names[0].c_str());
            return std::nullopt;
        }
        for (auto& name : e.names)
            out.frames.push_back(
                SpriteFrame::create(name, atlas, e.rect, e.rotated, e.offset, e.originalSize));
    }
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
            frames[f->name()] = f;
            mine.push_back(std::move(f));
        }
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

    // One worker decodes packs in order of request.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    bool running = false;  // a job is being worked on
    std::condition_variable idle;
    std::thread worker;

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            if (!worker.joinable()) worker = std::thread([this] { run(); });
        }
        wake.notify_one();
    }

    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (jobs.empty()) {
                    idle.notify_all();
                    lock.unlock();
                    releasePngThreadState();
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
                running = true;
            }
            job();
            {
                std::lock_guard lock(mutex);
                running = false;
            }
            idle.notify_all();
        }
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            jobs.clear();
        }
        wake.notify_one();
        if (worker.joinable()) worker.join();
    }
};

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

SpriteFrameCache::SpriteFrameCache() : impl_(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    auto pack = loadPack(plist);
    if (!pack) return false;
    impl_->add(plist, std::move(*pack));
    return true;
}

void SpriteFrameCache::addSpriteFramesAsync(const std::string& plist, std::function<void(bool ok)> done) {
    impl_->post([this, plist, done = std::move(done)]() mutable {
        auto pack = std::make_shared<std::optional<LoadedPack>>(loadPack(plist));
        ActionManager::instance().runOnMainThread([this, plist, pack, done = std::move(done)] {
            const bool ok = pack->has_value();
            if (ok) impl_->add(plist, std::move(**pack));
            if (done) done(ok);
        });
    });
}

void SpriteFrameCache::prepareTextures(const std::string& plist) {
    RenderDevice* device = RenderDevice::current();
    auto it = impl_->packs.find(plist);
    if (device == nullptr || it == impl_->packs.end()) return;
    for (const auto& f : it->second) f->texture(device->renderer());
}

void SpriteFrameCache::waitForAsyncLoads() {
    std::unique_lock lock(impl_->mutex);
    impl_->idle.wait(lock, [&] { return impl_->jobs.empty() && !impl_->running; });
}

void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame) {
    if (frame) impl_->frames[frame->name()] = std::move(frame);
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
    impl_->removePack(plist);
}

void SpriteFrameCache::removeAll() {
    impl_->frames.clear();
    impl_->packs.clear();
}

}  // namespace eng
