#pragma once
// The trace: one JSON object per line, {"t": seconds, "ev": name, ...fields}, for the headless
// harness and the tests. Thread-safe. Events go to the trace file (if one is open) and to every
// subscriber; with neither, emitting costs one branch.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// Already-encoded JSON (an array or object) to be written as it is.
struct TraceJson {
    std::string text;
};

struct TraceValue {
    static double floatToDouble(float f);
    std::variant<bool, int64_t, double, std::string, TraceJson> v;
    TraceValue(TraceJson j) : v(std::move(j)) {}
    TraceValue(bool b) : v(b) {}
    TraceValue(int i) : v(int64_t{i}) {}
    TraceValue(unsigned i) : v(int64_t{i}) {}
    TraceValue(long i) : v(int64_t{i}) {}
    TraceValue(unsigned long i) : v(static_cast<int64_t>(i)) {}
    TraceValue(long long i) : v(int64_t{i}) {}
    // A float is written as the shortest decimal that reads back as the same float (0.15, not
    // 0.15000000596046448).
    TraceValue(float d) : v(floatToDouble(d)) {}
    TraceValue(double d) : v(d) {}
    TraceValue(const char* s) : v(std::string(s)) {}
    TraceValue(std::string_view s) : v(std::string(s)) {}
    TraceValue(std::string s) : v(std::move(s)) {}
};

struct TraceField {
    std::string key;
    TraceValue value;
};

class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Opens (truncates) the trace file; returns false if it cannot be written.
    static bool openFile(const std::string& path);
    static void closeFile();
    // Adds a receiver of every line; returns an id for unsubscribe.
    static int subscribe(Sink sink);
    static void unsubscribe(int id);
    static bool active();

    static void event(std::string_view ev, std::initializer_list<TraceField> fields = {});
    static void event(std::string_view ev, const std::vector<TraceField>& fields);
    // The JSON line an event would produce (used by event and by tests).
    static std::string format(double t, std::string_view ev, const std::vector<TraceField>& fields);
};

// Collects trace lines in memory while it lives; handy in tests.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    std::vector<std::string> lines() const;
    // Lines whose "ev" equals ev.
    std::vector<std::string> events(std::string_view ev) const;
    void clear();

private:
    int id_;
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace eng
