#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace test {

// A throwaway self-signed certificate for 127.0.0.1 with its private key, written as PEM files
// into a folder that the test removes.
struct TestCertificate {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
};
TestCertificate MakeCertificate(const std::filesystem::path& folder);

// An HTTP or HTTPS server on 127.0.0.1 at a port the system picks, serving from a thread of its
// own the routes that the test set before Start.
class LoopbackServer {
public:
    LoopbackServer();                                             // HTTP
    explicit LoopbackServer(const TestCertificate& certificate);  // HTTPS
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return *m_Server; }
    void Start();
    // "http://127.0.0.1:port/path" (or https).
    std::string Url(std::string_view path) const;

    // For handlers that stall: blocks until Release, or until the server goes.
    void WaitForRelease();
    void Release();

private:
    std::unique_ptr<httplib::Server> m_Server;
    std::string m_Scheme;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    bool m_bReleased = false;
};

// Accepts connections on 127.0.0.1 and closes each at once, before any answer.
class ClosingServer {
public:
    ClosingServer();
    ~ClosingServer();
    ClosingServer(const ClosingServer&) = delete;
    ClosingServer& operator=(const ClosingServer&) = delete;

    std::string Url(std::string_view path) const;

private:
    int m_Socket = -1;
    int m_Port = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

}  // namespace test
