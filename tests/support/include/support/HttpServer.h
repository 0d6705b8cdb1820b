#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: routes answer with a status and a body, or
// misbehave on purpose (drop the connection half way through the body, never answer, answer
// late). Every request is recorded. The port is chosen by the system; one thread per connection;
// each connection carries one request and is then closed.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace support {

struct HttpRequest {
    std::string method;
    std::string target;                          // as sent: path and query
    std::string path;                            // without the query
    std::string query;                           // after '?', empty when none
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpResponse {
    enum class Mode {
        Complete,     // headers and the whole body
        DropMidBody,  // announces the whole body, sends the first half, closes
        NeverAnswer,  // reads the request and then stays silent until the server stops
        Drip,         // headers at once, then the body one byte every dripSeconds
    };
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::vector<std::pair<std::string, std::string>> headers;
    Mode mode = Mode::Complete;
    double delaySeconds = 0;  // wait before answering (ends early when the server stops)
    double dripSeconds = 1;   // Drip: between two bytes (ends early when the server stops)

    static HttpResponse ok(std::string body, std::string contentType = "application/octet-stream");
    static HttpResponse withStatus(int code, std::string body = {});
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
public:
    // Listens at once; throws std::runtime_error if no socket can be opened.
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Answers requests whose path (without query) equals path. Unrouted paths get 404.
    void route(const std::string& path, HttpHandler handler);
    // Shorthand: a fixed answer.
    void route(const std::string& path, HttpResponse response);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    std::vector<HttpRequest> requests() const;
    size_t requestCount(const std::string& path) const;
    // Waits until at least n requests (of any path) have been received; false on timeout.
    bool waitForRequests(size_t n, double timeoutSeconds) const;

    // Closes the listening socket and every connection (also done by the destructor).
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace support
