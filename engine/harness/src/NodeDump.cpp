/*
 * Turns a node tree into JSON text by walking it recursively through one rapidjson writer. A node
 * opens its object, lets the node add fields of its own through a DumpWriter adapter, and nests
 * its children before closing. The whole-scene dump wraps that tree in an object with the clock,
 * the screen and the transition state, and the file variant saves the same text. The writer emits
 * tokens in call order, so a key must be followed at once by its value and each start needs its
 * end.
 */
#include "eng/harness/NodeDump.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "eng/core/Clock.h"
#include "eng/core/Files.h"
#include "eng/director/Director.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/Node.h"

namespace eng {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Rounds to thousandths and writes whole results without a fraction: 2.0 gives 2, 0.12345 gives
// 0.123. The 1e15 limit keeps the cast well inside int64_t.
void num(Writer& w, double v) {
    double r = std::round(v * 1000) / 1000;
    if (r == 0) r = 0;  // no "-0"
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        w.Int64(static_cast<int64_t>(r));
    else
        w.Double(r);
}

void key(Writer& w, std::string_view k) {
    w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
}

void pair(Writer& w, std::string_view k, double a, double b) {
    key(w, k);
    w.StartArray();
    num(w, a);
    num(w, b);
    w.EndArray();
}

// Lets describe() write into the node object that is still open, so its fields become siblings of
// "type" and "name". It borrows the writer and must not outlive it.
class JsonFields final : public DumpWriter {
public:
    explicit JsonFields(Writer& w) : w_(w) {}
    using DumpWriter::field;
    void field(std::string_view k, std::string_view v) override {
        key(w_, k);
        w_.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    }
    void field(std::string_view k, double v) override {
        key(w_, k);
        num(w_, v);
    }
    void field(std::string_view k, bool v) override {
        key(w_, k);
        w_.Bool(v);
    }

private:
    Writer& w_;
};

void writeNode(Writer& w, Node& n) {
    w.StartObject();
    std::string type = n.typeName();
    key(w, "type");
    w.String(type.c_str());
    // Written only when it adds something to "type", so a missing "class" means the two names are
    // equal.
    if (std::string cls = dynamicClassName(n); cls != type) {
        key(w, "class");
        w.String(cls.c_str());
    }
    key(w, "name");
    w.String(n.getName().c_str());
    key(w, "tag");
    w.Int(n.getTag());
    JsonFields fields(w);
    n.describe(fields);
    pair(w, "position", n.getPositionX(), n.getPositionY());
    Size s = n.getContentSize();
    Vec2 a = n.getAnchorPoint();
    // The anchor is a fraction of the size, so 0.5, 0.5 on a 200 by 100 node is the local point
    // 100, 50, which is then converted to world space.
    Vec2 world = n.convertToWorldSpace({a.x * s.width, a.y * s.height});
    pair(w, "world", world.x, world.y);
    pair(w, "anchor", a.x, a.y);
    pair(w, "size", s.width, s.height);
    Rect b = n.getWorldBoundingBox();
    key(w, "bbox");
    // Lower corner, then width and height, not two corners.
    w.StartArray();
    num(w, b.minX());
    num(w, b.minY());
    num(w, b.size.width);
    num(w, b.size.height);
    w.EndArray();
    key(w, "scaleX");
    num(w, n.getScaleX());
    key(w, "scaleY");
    num(w, n.getScaleY());
    key(w, "rotation");
    num(w, n.getRotation());
    key(w, "visible");
    w.Bool(n.isVisible());
    key(w, "opacity");
    w.Int(n.getOpacity());
    Color3B c = n.getColor();
    key(w, "color");
    w.StartArray();
    w.Int(c.r);
    w.Int(c.g);
    w.Int(c.b);
    w.EndArray();
    key(w, "z");
    w.Int(n.getLocalZOrder());
    key(w, "actions");
    w.Uint64(n.getNumberOfRunningActions());
    key(w, "children");
    w.StartArray();
    for (auto& child : n.getSortedChildren()) writeNode(w, *child);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string dumpNode(Node& node) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    writeNode(w, node);
    return buf.GetString();
}

std::string dumpRunningScene() {
    auto& d = Director::instance();
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    key(w, "t");
    num(w, Clock::now());
    Scene* scene = d.getRunningScene();
    key(w, "scene");
    // Without a running scene the name is empty and "root" is null, so the top-level keys stay the
    // same for a reader.
    w.String(scene ? scene->screenName().c_str() : "");
    key(w, "inTransition");
    w.Bool(d.isInTransition());
    pair(w, "visibleSize", d.getVisibleSize().width, d.getVisibleSize().height);
    key(w, "root");
    if (scene)
        writeNode(w, *scene);
    else
        w.Null();
    w.EndObject();
    return buf.GetString();
}

bool writeSceneDump(const std::string& path) {
    std::string text = dumpRunningScene();
    text += '\n';
    return Files::writeFileDurably(path, text);
}

}  // namespace eng
