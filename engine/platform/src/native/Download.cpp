/*
 * Answers that downloads are not offered, and refuses each one.
 */
#include "eng/platform/Platform.h"

namespace eng {

bool Platform::offersDownloads() {
    return false;
}

bool Platform::offerDownload(const std::string&, const std::string&) {
    return false;
}

}  // namespace eng
