#pragma once
// The one setup of a libcurl request, whoever sends it (the network thread, the blocking fetch,
// the web view): protocols, timeouts, the user agent, decoding, and the guard on where a redirect
// may lead. A redirect may lead anywhere on the internet, and to the very server (address and
// port) the caller's own address reached; never into the machine itself or its local networks
// otherwise (loopback, private, link-local, shared and unspecified addresses, IPv4 and IPv6): a
// server outside could use that to reach what only this machine can. The check is on the address
// actually connected to, after the name lookup, so a name that resolves inward is refused too.

#include <cstddef>
#include <string>

#include "eng/net/CurlLibrary.h"

namespace eng::net {

struct Timeouts {
    long connectMs;
    long totalMs;  // 0: none
};
// Files (lists, pictures, ad responses).
inline constexpr Timeouts kDownloadTimeouts{10000, 60000};
// Reports whose answer is not read.
inline constexpr Timeouts kReportTimeouts{10000, 30000};
// Pages and their pictures in the web view.
inline constexpr Timeouts kPageTimeouts{15000, 30000};

// "Title/version" of the running program.
std::string userAgent();

// Is the address (dotted IPv4 or IPv6 text, as libcurl reports it) one of the internet's, rather
// than this machine's or a local network's? IPv4 inside IPv6 is judged as IPv4. Text that is no
// address counts as not public.
bool isPublicAddress(const std::string& ip);

// Where a chain of redirects started, and whether a hop was refused. One per request; it must
// outlive the transfer.
struct RedirectGuard {
    // Hops taken before this request (the web view follows each hop as a request of its own).
    long hopsBefore = 0;
    // The address and port the caller's own address reached (filled on the first hop).
    std::string originIp;
    long originPort = 0;
    bool refused = false;  // a hop led where it may not
    std::string refusedIp;
    // Filled by setUpRequest.
    const Curl* curl = nullptr;
    CURL* easy = nullptr;
};

struct RequestSetup {
    std::string url;
    Timeouts timeouts = kDownloadTimeouts;
    // libcurl follows redirects itself (up to maxRedirects); off, the caller sees each one.
    bool followRedirects = true;
    long maxRedirects = 5;
    RedirectGuard* guard = nullptr;  // never null: every request is guarded
};

// Applies the setup to an easy handle. The caller adds where the body goes.
void setUpRequest(const Curl& c, CURL* easy, const RequestSetup& setup);

}  // namespace eng::net
