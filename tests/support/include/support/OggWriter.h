#pragma once
// Writes small Ogg Vorbis files for the sound tests and benchmarks: a sine tone of a given length.

#include <string>

namespace support {

// Encodes `seconds` of a sine tone (mono unless channels is 2) into path; false on failure.
bool writeToneOgg(const std::string& path, double seconds, int sampleRate = 22050, int channels = 1,
                  double frequency = 440.0);

}  // namespace support
