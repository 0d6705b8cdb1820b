/*
 * Serves scripted answers over real loopback sockets. An acceptor thread hands each connection to
 * a thread of its own, which parses one request, records it, looks up the handler for its path and
 * sends the answer in the chosen mode. Stopping rests on a pipe: one byte is written and never
 * read, so its read end stays readable and wakes every wait in every thread at once. One mutex
 * guards the routes and the connection threads, another the recorded requests, so tests may add
 * routes and read requests while the server runs.
 */
#include "support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <list>
#include <stdexcept>
#include <thread>

namespace support {

HttpResponse HttpResponse::ok(std::string body, std::string contentType) {
    HttpResponse r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

HttpResponse HttpResponse::withStatus(int code, std::string body) {
    HttpResponse r;
    r.status = code;
    r.body = std::move(body);
    r.contentType = "text/plain";
    return r;
}

namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            // Codes not listed still get a valid status line, such as "HTTP/1.1 418 Status".
            return "Status";
    }
}

// send may take only part of the data, so it loops until all is handed over. MSG_NOSIGNAL turns a
// client that has gone into a false result, where SIGPIPE would by default end the test process.
bool sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

struct HttpServer::Impl {
    int listenFd = -1;
    int wakeRead = -1, wakeWrite = -1;  // readable once the server stops
    // Set once by stop() and read by the acceptor without a lock.
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    // Guards routes and connections; requestMutex guards requests and pairs with requestCv.
    std::mutex mutex;
    mutable std::mutex requestMutex;
    mutable std::condition_variable requestCv;
    std::map<std::string, HttpHandler> routes;
    std::vector<HttpRequest> requests;
    std::list<std::thread> connections;

    // Waits up to seconds (negative: for ever) for fd to be readable; false when stopping or timed out.
    bool waitReadable(int fd, double seconds) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        int ms = seconds < 0 ? -1 : static_cast<int>(seconds * 1000);
        int rc = ::poll(p, 2, ms);
        // The stop pipe wins even when fd has data too. A hang-up counts as readable, so the recv
        // that follows sees the end of the connection.
        return rc > 0 && !(p[1].revents & POLLIN) && (p[0].revents & (POLLIN | POLLHUP));
    }

    // Sleeps for seconds or until the server stops; false if it stopped.
    bool pause(double seconds) {
        pollfd p{wakeRead, POLLIN, 0};
        // Only a full timeout gives 0; the pipe becoming readable gives 1 and thus false.
        return ::poll(&p, 1, static_cast<int>(seconds * 1000)) == 0;
    }

    // Reads until the blank line that ends the headers, then as much body as Content-Length names.
    // False means nothing usable came, and serve() then neither records nor answers. The 10
    // seconds apply to each wait for data, not to the whole request.
    bool readRequest(int fd, HttpRequest& req) {
        std::string data;
        char buf[4096];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!waitReadable(fd, 10)) return false;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
        }
        std::string head = data.substr(0, headerEnd);
        // The last recv may already have brought the start of the body, so those bytes are kept.
        std::string rest = data.substr(headerEnd + 4);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // For "GET /ads?x=1 HTTP/1.1" the spaces are at 3 and 12, so the target is the 8
        // characters from 4, "/ads?x=1", split into path "/ads" and query "x=1".
        size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1) return false;
        req.method = requestLine.substr(0, sp1);
        req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t q = req.target.find('?');
        // Without a '?' q is npos, and substr then takes the whole target.
        req.path = req.target.substr(0, q);
        req.query = q == std::string::npos ? "" : req.target.substr(q + 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(pos, end - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t v = line.find_first_not_of(' ', colon + 1);
                // Lower-case names let the content-length lookup below match however the client
                // wrote it. A repeated header keeps its last value.
                req.headers[lower(line.substr(0, colon))] = v == std::string::npos ? "" : line.substr(v);
            }
            pos = end + 2;
        }
        size_t length = 0;
        if (auto it = req.headers.find("content-length"); it != req.headers.end())
            length = std::stoul(it->second);
        while (rest.size() < length) {
            if (!waitReadable(fd, 10)) return false;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            rest.append(buf, static_cast<size_t>(n));
        }
        req.body = rest.substr(0, length);
        return true;
    }

    void serve(int fd) {
        HttpRequest req;
        if (readRequest(fd, req)) {
            HttpHandler handler;
            {
                std::lock_guard lock(mutex);
                // The handler is copied out so that it runs without the lock; a slow handler does
                // not hold up other connections, and it may itself call route().
                if (auto it = routes.find(req.path); it != routes.end()) handler = it->second;
            }
            {
                std::lock_guard lock(requestMutex);
                // Recorded before the handler runs, so unrouted and never-answered requests count
                // too, and waitForRequests may return before the answer is sent.
                requests.push_back(req);
            }
            requestCv.notify_all();
            HttpResponse res = handler ? handler(req) : HttpResponse::withStatus(404, "not found");
            respond(fd, res);
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    void respond(int fd, const HttpResponse& res) {
        // If the server stops during the delay, the connection closes without a single byte sent.
        if (res.delaySeconds > 0 && !pause(res.delaySeconds)) return;
        if (res.mode == HttpResponse::Mode::NeverAnswer) {
            pause(3600);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(res.status) + " " + reason(res.status) + "\r\n";
        head += "Content-Type: " + res.contentType + "\r\n";
        // The full size is announced in every mode; that is how a client can tell that a
        // DropMidBody answer was cut short.
        head += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
        for (auto& [k, v] : res.headers) head += k + ": " + v + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!sendAll(fd, head.data(), head.size())) return;
        if (res.mode == HttpResponse::Mode::Drip) {
            // The pause follows the last byte too: 3 bytes at 1 second each hold the connection
            // for about 3 seconds.
            for (size_t i = 0; i < res.body.size(); ++i)
                if (!sendAll(fd, res.body.data() + i, 1) || !pause(res.dripSeconds)) return;
            return;
        }
        // Integer division: of a 5-byte body, 2 bytes are sent.
        size_t n = res.mode == HttpResponse::Mode::DropMidBody ? res.body.size() / 2 : res.body.size();
        sendAll(fd, res.body.data(), n);
    }

    void acceptLoop() {
        while (!stopping) {
            if (!waitReadable(listenFd, -1)) break;
            int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex);
            // Finished threads stay in the list until stop() joins them.
            connections.emplace_back([this, fd] { serve(fd); });
        }
    }
};

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    impl_->wakeRead = fds[0];
    impl_->wakeWrite = fds[1];
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (impl_->listenFd < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which, for port() and
    // url().
    addr.sin_port = 0;
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(impl_->listenFd, 64) != 0)
        throw std::runtime_error("bind/listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since the loop needs the pipe and the listening socket.
    impl_->acceptor = std::thread([this] { impl_->acceptLoop(); });
}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::stop() {
    // Only the first call does the work, so the destructor may follow an explicit stop().
    if (impl_->stopping.exchange(true)) return;
    char b = 1;
    if (::write(impl_->wakeWrite, &b, 1) != 1) {
    }
    // The acceptor ends first, so no connection can be added after the list is taken.
    impl_->acceptor.join();
    std::list<std::thread> conns;
    {
        std::lock_guard lock(impl_->mutex);
        // Joined outside the lock, because a connection thread may still need the mutex to look up
        // its route. The descriptors close after the joins, as those threads poll the pipe until
        // they end.
        conns.swap(impl_->connections);
    }
    for (auto& t : conns) t.join();
    ::close(impl_->listenFd);
    ::close(impl_->wakeRead);
    ::close(impl_->wakeWrite);
}

void HttpServer::route(const std::string& path, HttpHandler handler) {
    std::lock_guard lock(impl_->mutex);
    // A later handler for the same path replaces the earlier one.
    impl_->routes[path] = std::move(handler);
}

void HttpServer::route(const std::string& path, HttpResponse response) {
    route(path, [response](const HttpRequest&) { return response; });
}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> HttpServer::requests() const {
    std::lock_guard lock(impl_->requestMutex);
    // Returns a copy, so the caller can walk it while further requests arrive.
    return impl_->requests;
}

size_t HttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(impl_->requestMutex);
    return static_cast<size_t>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                             [&](const HttpRequest& r) { return r.path == path; }));
}

bool HttpServer::waitForRequests(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(impl_->requestMutex);
    // Counts from the server's start, not from this call, so it returns at once if n requests are
    // already there.
    return impl_->requestCv.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                     [&] { return impl_->requests.size() >= n; });
}

}  // namespace support
