/*
 * Runs a loopback HTTP server on a background thread: the constructor binds port 0 so the system
 * picks a free port, then starts Run, which polls the listening socket and serves one connection
 * at a time in Serve. Route and Requests share the route table and the log of request lines with
 * that thread under the mutex M. Serve reads the request head, answers by the route's mode, and
 * either closes the connection or parks it in Held, where it stays open until the destructor.
 */
#include "support/LoopServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

TLoopServer::TLoopServer() {
    Fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back just below.
    A.sin_port = 0;
    bind(Fd, reinterpret_cast<sockaddr*>(&A), sizeof A);
    listen(Fd, 16);
    socklen_t L = sizeof A;
    getsockname(Fd, reinterpret_cast<sockaddr*>(&A), &L);
    Port = ntohs(A.sin_port);
    // The thread starts only after Port is known, so Address is right as soon as the constructor
    // returns.
    T = std::thread([this] { Run(); });
}

TLoopServer::~TLoopServer() {
    // Run, the Drip loop and StreamBody all check Stop between their short waits, so join returns
    // once the connection being served is given up.
    Stop = true;
    T.join();
    // Held is closed only after join, when the thread can no longer add to it.
    for (int C : Held) close(C);
    close(Fd);
}

void TLoopServer::Route(const std::string& Path, TRoute R) {
    std::lock_guard<std::mutex> G(M);
    Routes[Path] = std::move(R);
}

std::vector<std::string> TLoopServer::Requests() {
    std::lock_guard<std::mutex> G(M);
    return Seen;
}

void TLoopServer::Run() {
    while (!Stop) {
        pollfd P{Fd, POLLIN, 0};
        // The 20 ms timeout keeps Stop checked often; a poll error is treated as a timeout.
        if (poll(&P, 1, 20) <= 0) continue;
        const int C = accept(Fd, nullptr, nullptr);
        if (C >= 0) Serve(C);
    }
}

void TLoopServer::Serve(int C) {
    std::string Req;
    char Buf[4096];
    // A client that stays silent for 2 s or closes leaves a partial request, which is still
    // answered.
    while (Req.find("\r\n\r\n") == std::string::npos) {
        pollfd P{C, POLLIN, 0};
        if (poll(&P, 1, 2000) <= 0) break;
        const ssize_t N = recv(C, Buf, sizeof Buf, 0);
        if (N <= 0) break;
        Req.append(Buf, size_t(N));
    }
    // For "GET /a HTTP/1.1" the cut at the second space gives "GET /a", so Method is "GET" and
    // Path "/a"; an unknown path gets the default route, a 404 with an empty body.
    const std::string Line = Req.substr(0, Req.find(' ', Req.find(' ') + 1));
    const std::string Method = Line.substr(0, Line.find(' '));
    const std::string Path = Line.substr(Line.find(' ') + 1);
    TRoute R{404, "", TMode::Full};
    {
        std::lock_guard<std::mutex> G(M);
        Seen.push_back(Line);
        auto It = Routes.find(Path);
        if (It != Routes.end()) R = It->second;
    }
    // A HEAD on a SilentBody route falls through and gets a plain head; a GET gets a head
    // announcing the whole body and only its first quarter, for example 25 of 100 bytes.
    if (R.Mode == TMode::Silent || (R.Mode == TMode::SilentBody && Method == "GET")) {
        if (R.Mode == TMode::SilentBody) {
            const std::string Part = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(R.Body.size()) +
                                     "\r\n\r\n" + R.Body.substr(0, R.Body.size() / 4);
            send(C, Part.data(), Part.size(), MSG_NOSIGNAL);
        }
        std::lock_guard<std::mutex> G(M);
        Held.push_back(C);
        return;
    }
    // Stream and Lying announce R.Length rather than the body's size; Lying then sends the body
    // whole, so the header and the bytes disagree.
    const int64_t Length = R.Mode == TMode::Stream || R.Mode == TMode::Lying ? R.Length : int64_t(R.Body.size());
    // The reason text is "OK" below 300 and "Not Found" for any other status.
    const std::string Head = "HTTP/1.1 " + std::to_string(R.Status) + (R.Status < 300 ? " OK" : " Not Found") +
                             "\r\nContent-Length: " + std::to_string(Length) +
                             "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    if (R.Mode == TMode::Stream) {
        send(C, Head.data(), Head.size(), MSG_NOSIGNAL);
        if (Method == "GET") StreamBody(C, R);
        close(C);
        return;
    }
    if (R.Mode == TMode::Drip) {
        send(C, Head.data(), Head.size(), MSG_NOSIGNAL);
        // Until the body is sent, the client closes or the server stops.
        bool Closed = false;
        // Between bytes it waits DripMs in 10 ms polls; a readable socket whose recv returns 0
        // means the client has closed.
        for (size_t i = 0; Method == "GET" && i < R.Body.size() && !Stop && !Closed; ++i) {
            Closed = send(C, R.Body.data() + i, 1, MSG_NOSIGNAL) != 1;
            for (int Waited = 0; Waited < R.DripMs && !Stop && !Closed; Waited += 10) {
                pollfd P{C, POLLIN, 0};
                char Byte;
                Closed = poll(&P, 1, 10) > 0 && recv(C, &Byte, 1, MSG_DONTWAIT) == 0;
            }
        }
        close(C);
        return;
    }
    std::string Out = Head;
    // Broken sends half the body after a head announcing all of it; a HEAD gets only the head.
    if (Method == "GET") Out += R.Mode == TMode::Broken ? R.Body.substr(0, R.Body.size() / 2) : R.Body;
    size_t Sent = 0;
    // send may write only part of Out, so the loop goes on from Sent until all is written or the
    // send fails.
    while (Sent < Out.size()) {
        const ssize_t N = send(C, Out.data() + Sent, Out.size() - Sent, MSG_NOSIGNAL);
        if (N <= 0) break;
        Sent += size_t(N);
    }
    close(C);
}

void TLoopServer::StreamBody(int C, const TRoute& R) {
    std::string Piece(65536, 'x');
    int64_t Sent = 0;
    // The body goes first, then 64 KiB pieces of filler, never past Length: with Length 100000 and
    // a 10-byte body, 10 body bytes go, then pieces of at most 65536 bytes of 'x'.
    while (Sent < R.Length && !Stop) {
        pollfd P{C, POLLOUT, 0};
        const int Ready = poll(&P, 1, 50);
        // POLLERR or POLLHUP means the client is gone; a timeout only rechecks Stop.
        if (Ready < 0 || (Ready > 0 && (P.revents & (POLLERR | POLLHUP)))) return;
        if (Ready == 0) continue;
        const char* Data = Piece.data();
        size_t N = size_t(std::min<int64_t>(int64_t(Piece.size()), R.Length - Sent));
        if (Sent < int64_t(R.Body.size())) {
            Data = R.Body.data() + Sent;
            N = std::min(N, R.Body.size() - size_t(Sent));
        }
        const ssize_t Done = send(C, Data, N, MSG_NOSIGNAL | MSG_DONTWAIT);
        // The send does not block, so a full socket buffer returns EAGAIN and is retried after the
        // next poll.
        if (Done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (Done <= 0) return;
        Sent += Done;
    }
}
