/*
 * Sets up a curl easy handle for one http request and keeps its redirects from leading into local
 * networks. The first request may go to whatever address the caller chose; beforeRequest() notes
 * that peer as the origin. From the first redirect on, openSocket() judges new connections and
 * beforeRequest() the requests, both through mayReach(), which accepts public addresses and the
 * origin itself. The RedirectGuard passed to setUpRequest() carries this state between the
 * callbacks.
 */
#include "eng/net/Request.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>

#include "eng/core/Log.h"
#include "eng/core/Program.h"

namespace eng::net {

namespace {

// Takes the bytes in network order. For {172, 20, 1, 5}, in(172, 16, 12) masks 0xAC140105 with
// 0xFFF00000 and gets 0xAC100000, the start of the range, so the address is not public; {172, 32,
// 0, 1} gives 0xAC200000 and lies outside it.
bool publicV4(const uint8_t a[4]) {
    const auto in = [&](uint8_t first, uint8_t second, int prefix) {
        const uint32_t v = (uint32_t(a[0]) << 24) | (uint32_t(a[1]) << 16) | (uint32_t(a[2]) << 8) | a[3];
        const uint32_t net = (uint32_t(first) << 24) | (uint32_t(second) << 16);
        const uint32_t mask = prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
        return (v & mask) == (net & mask);
    };
    // in() takes only two leading bytes, so the last range, which needs a third, is written out.
    return !(in(0, 0, 8) || in(10, 0, 8) || in(100, 64, 10) || in(127, 0, 8) || in(169, 254, 16) ||
             in(172, 16, 12) || in(192, 168, 16) || in(198, 18, 15) || in(224, 0, 4) || in(240, 0, 4) ||
             (a[0] == 192 && a[1] == 0 && a[2] == 0));
}

bool publicV6(const uint8_t a[16]) {
    static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    static const uint8_t nat64[12] = {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t zero[12] = {};
    // Both prefixes carry an IPv4 address in the last four bytes, so that one decides: a mapped
    // {10, 0, 0, 1} is as private as the plain one.
    if (std::memcmp(a, mapped, 12) == 0 || std::memcmp(a, nat64, 12) == 0) return publicV4(a + 12);
    if (std::memcmp(a, zero, 12) == 0) return false;          // ::, ::1 and the old IPv4-compatible form
    if ((a[0] & 0xfe) == 0xfc) return false;                  // unique local fc00::/7
    if (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) return false;  // link-local fe80::/10
    if (a[0] == 0xfe && (a[1] & 0xc0) == 0xc0) return false;  // site-local fec0::/10
    if (a[0] == 0xff) return false;                           // multicast
    return true;
}

long hopsTaken(const RedirectGuard& g) {
    long followed = 0;
    g.curl->easy_getinfo(g.easy, CURLINFO_REDIRECT_COUNT, &followed);
    // Zero means the first request. With hopsBefore 2 and one redirect followed by this handle the
    // result is 3.
    return g.hopsBefore + followed;
}

// May a hop after the first reach this peer?
bool mayReach(RedirectGuard& g, const std::string& ip, long port) {
    // The origin must match in port too: a first peer on port 8080 may redirect to itself there,
    // but not to port 22 of the same inward address.
    if (isPublicAddress(ip) || (ip == g.originIp && port == g.originPort)) return true;
    // Only the first refusal is kept and logged; later ones just return false.
    if (!g.refused) {
        g.refused = true;
        g.refusedIp = ip + ":" + std::to_string(port);
        ENG_LOGW("a redirect to %s was refused: it leads into this machine or a local network",
                 g.refusedIp.c_str());
    }
    return false;
}

// Every new connection of a transfer: a hop after the first may not even knock on an inward
// address. The first hop's peer is the one it connected to (below), so its attempts all pass.
curl_socket_t openSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
    auto* g = static_cast<RedirectGuard*>(user);
    if (purpose == CURLSOCKTYPE_IPCXN && hopsTaken(*g) > 0) {
        char text[INET6_ADDRSTRLEN] = {0};
        long port = 0;
        if (address->family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
            inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        } else if (address->family == AF_INET6) {
            const auto* in = reinterpret_cast<const sockaddr_in6*>(&address->addr);
            inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
            port = ntohs(in->sin6_port);
        }
        if (!mayReach(*g, text, port)) return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Every request of a transfer, new connection or reused, before anything is sent.
int beforeRequest(void* user, char* ip, char*, int port, int) {
    auto* g = static_cast<RedirectGuard*>(user);
    const std::string peer = ip ? ip : "";
    if (hopsTaken(*g) == 0) {
        g->originIp = peer;
        g->originPort = port;
        return CURL_PREREQFUNC_OK;
    }
    // A hop over a reused connection opens no socket, so this is the only place where it is
    // checked.
    return mayReach(*g, peer, port) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

}  // namespace

std::string userAgent() {
    const auto& id = programIdentity();
    return id.title + "/" + id.version;
}

bool isPublicAddress(const std::string& ip) {
    uint8_t a[16];
    if (inet_pton(AF_INET, ip.c_str(), a) == 1) return publicV4(a);
    if (inet_pton(AF_INET6, ip.c_str(), a) == 1) return publicV6(a);
    // A text that is no numeric address, such as a host name, counts as not public.
    return false;
}

void setUpRequest(const Curl& c, CURL* easy, const RequestSetup& s) {
    c.easy_setopt(easy, CURLOPT_URL, s.url.c_str());
    c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, s.followRedirects ? 1L : 0L);
    c.easy_setopt(easy, CURLOPT_MAXREDIRS, s.maxRedirects);
    c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, s.timeouts.connectMs);
    c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, s.timeouts.totalMs);
    // libcurl copies the text.
    c.easy_setopt(easy, CURLOPT_USERAGENT, userAgent().c_str());
    c.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The callbacks read curl and easy from the guard, and only pointers are kept: c and the guard
    // must outlive the transfer.
    s.guard->curl = &c;
    s.guard->easy = easy;
    c.easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    c.easy_setopt(easy, CURLOPT_OPENSOCKETDATA, s.guard);
    c.easy_setopt(easy, CURLOPT_PREREQFUNCTION, beforeRequest);
    c.easy_setopt(easy, CURLOPT_PREREQDATA, s.guard);
}

}  // namespace eng::net
