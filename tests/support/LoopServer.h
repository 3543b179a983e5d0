// A small HTTP server on the loopback address for the tests of the update check: each
// path answers with a status and a body, or breaks off half way, or never answers.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TLoopServer {
public:
    // Silent: no answer at all; SilentBody: a HEAD is answered, a GET gets its head and
    // part of the body and then nothing more; Stream: Length bytes are announced and sent,
    // the body followed by filler made as it goes (a body of gigabytes without holding it),
    // until the client stops reading or closes; Drip: a GET gets its head and then one
    // byte of the body every DripMs; Lying: Length is announced, the body sent whole.
    enum class TMode { Full, Broken, Silent, SilentBody, Stream, Drip, Lying };
    struct TRoute {
        int Status = 200;
        std::string Body;
        TMode Mode = TMode::Full;
        int64_t Length = 0;  // Stream and Lying only
        int DripMs = 0;      // Drip only
    };

    TLoopServer();
    ~TLoopServer();
    TLoopServer(const TLoopServer&) = delete;
    TLoopServer& operator=(const TLoopServer&) = delete;

    void Route(const std::string& Path, TRoute R);
    // "http://127.0.0.1:<port>".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(Port); }
    // The request lines served so far ("GET /path").
    std::vector<std::string> Requests();

private:
    void Run();
    void Serve(int Conn);
    void StreamBody(int Conn, const TRoute& R);
    int Fd = -1;
    int Port = 0;
    std::atomic<bool> Stop{false};
    std::mutex M;
    std::map<std::string, TRoute> Routes;
    std::vector<std::string> Seen;
    std::vector<int> Held;  // silent connections, closed at the end
    std::thread T;
};
