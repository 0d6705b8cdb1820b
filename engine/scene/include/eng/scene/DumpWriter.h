#pragma once
// Receives the type-specific fields of a node for the JSON node dump.

#include <string_view>

namespace eng {

class DumpWriter {
public:
    virtual ~DumpWriter() = default;
    virtual void field(std::string_view key, std::string_view value) = 0;
    virtual void field(std::string_view key, double value) = 0;
    virtual void field(std::string_view key, bool value) = 0;
    void field(std::string_view key, const char* value) { field(key, std::string_view(value)); }
    void field(std::string_view key, int value) { field(key, static_cast<double>(value)); }
};

}  // namespace eng
