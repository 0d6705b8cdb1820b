/*
 * Turns events into JSON lines stamped with the clock and hands each to the trace file and the
 * subscribers. One mutex guards the file, the sinks and the ids, while an atomic flag, refreshed
 * whenever the file or the sinks change, lets event() leave early without locking. TraceRecorder
 * is one such subscriber, storing lines in a state it shares with its callback.
 */
#include "eng/core/Trace.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "eng/core/Clock.h"

namespace eng {

double TraceValue::floatToDouble(float f) {
    char text[32];
    // Stops at the fewest digits that read back equal; nine are enough for any finite float. For
    // 0.15f six digits already give "0.15", so the double 0.15 is returned.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(text, nullptr) == f) break;
    }
    return std::strtod(text, nullptr);
}

namespace {
std::mutex gMutex;
FILE* gFile = nullptr;
std::map<int, Trace::Sink> gSinks;
int gNextId = 1;
std::atomic<bool> gActive{false};

// Call with gMutex held, after each change to gFile or gSinks; otherwise event() would go by an
// outdated flag.
void refreshActive() {
    gActive = gFile != nullptr || !gSinks.empty();
}
}  // namespace

bool Trace::openFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    // If this fails, the previous file is already closed and only the subscribers go on receiving
    // lines.
    gFile = std::fopen(path.c_str(), "w");
    refreshActive();
    return gFile != nullptr;
}

void Trace::closeFile() {
    std::lock_guard lock(gMutex);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
    refreshActive();
}

int Trace::subscribe(Sink sink) {
    std::lock_guard lock(gMutex);
    int id = gNextId++;
    gSinks.emplace(id, std::move(sink));
    refreshActive();
    return id;
}

void Trace::unsubscribe(int id) {
    std::lock_guard lock(gMutex);
    gSinks.erase(id);
    refreshActive();
}

bool Trace::active() {
    return gActive.load(std::memory_order_relaxed);
}

// A time of 1.23456 is written as 1.235: scaled to 1234.56, moved half a unit away from zero, cut
// to 1235 and divided back.
std::string Trace::format(double t, std::string_view ev, const std::vector<TraceField>& fields) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("t");
    // Millisecond resolution keeps lines short and comparable.
    w.Double(static_cast<double>(static_cast<int64_t>(t * 1000.0 + (t >= 0 ? 0.5 : -0.5))) / 1000.0);
    w.Key("ev");
    w.String(ev.data(), static_cast<rapidjson::SizeType>(ev.size()));
    for (const auto& f : fields) {
        w.Key(f.key.c_str(), static_cast<rapidjson::SizeType>(f.key.size()));
        // Strings are escaped by the writer, but TraceJson text is inserted unchecked and must
        // already be valid JSON.
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, bool>)
                    w.Bool(x);
                else if constexpr (std::is_same_v<T, int64_t>)
                    w.Int64(x);
                else if constexpr (std::is_same_v<T, double>)
                    w.Double(x);
                else if constexpr (std::is_same_v<T, TraceJson>)
                    w.RawValue(x.text.c_str(), x.text.size(), rapidjson::kArrayType);
                else
                    w.String(x.c_str(), static_cast<rapidjson::SizeType>(x.size()));
            },
            f.value.v);
    }
    w.EndObject();
    return buf.GetString();
}

void Trace::event(std::string_view ev, std::initializer_list<TraceField> fields) {
    if (!active()) return;
    event(ev, std::vector<TraceField>(fields));
}

void Trace::event(std::string_view ev, const std::vector<TraceField>& fields) {
    if (!active()) return;
    std::string line = format(Clock::now(), ev, fields);
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(gMutex);
        if (gFile) {
            std::fputs(line.c_str(), gFile);
            std::fputc('\n', gFile);
            // Flushing each line keeps it in the file even if the process then leaves through
            // _Exit, as a strict missing asset does.
            std::fflush(gFile);
        }
        // Sinks are copied here and called after the lock is released, so a sink may itself
        // subscribe, unsubscribe or emit an event. One removed in between can still receive this
        // line.
        for (auto& [id, s] : gSinks) sinks.push_back(s);
    }
    for (auto& s : sinks) s(line);
}

struct TraceRecorder::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

TraceRecorder::TraceRecorder() : state_(std::make_shared<State>()) {
    // The callback holds its own share of the state, so a line delivered while the recorder is
    // being destroyed still has somewhere to go.
    auto st = state_;
    id_ = Trace::subscribe([st](const std::string& line) {
        std::lock_guard lock(st->mutex);
        st->lines.push_back(line);
    });
}

TraceRecorder::~TraceRecorder() {
    Trace::unsubscribe(id_);
}

std::vector<std::string> TraceRecorder::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> TraceRecorder::events(std::string_view ev) const {
    // Matches the writer's compact output, which has no space after the colon.
    std::string needle = "\"ev\":\"" + std::string(ev) + "\"";
    std::vector<std::string> out;
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

void TraceRecorder::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace eng
