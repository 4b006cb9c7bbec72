/*
 * Provides servers on the loopback address for tests of network clients, plain or over TLS, and
 * one that closes connections without an answer. LoopbackServer runs an httplib server on its own
 * thread: it is constructed, started and then asked for URLs, and a handler can be held in
 * WaitForRelease until the test calls Release. MakeCertificate writes the self-signed certificate
 * and key that the HTTPS constructor loads. ClosingServer works on a bare socket and is ready once
 * constructed. Both destructors end their thread before the server goes away.
 */
#include "tests/Classes/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace test {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr long kValidSeconds = 3600;

// The free function is a template argument, so the deleter holds no state and the unique pointers
// stay the size of a plain one.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* pointer) const { Free(pointer); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// The certificate serves as both issuer and subject in the context because it signs itself.
// X509_add_ext stores a copy, so the extension made here is freed afterwards.
void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("no certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// The callback returns 1 on success, as the PEM writers do. The file is closed before a failed
// write is thrown, so the handle does not leak.
template <class Write>
void WritePem(const std::filesystem::path& path, Write write) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    const bool written = write(file) == 1;
    std::fclose(file);
    if (!written) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

TestCertificate MakeCertificate(const std::filesystem::path& folder) {
    const Key key(EVP_EC_gen("P-256"));
    const Certificate certificate(X509_new());
    if (!key || !certificate) throw std::runtime_error("no key or certificate");
    X509* x509 = certificate.get();
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509), kValidSeconds);
    X509_set_pubkey(x509, key.get());
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(kLoopback), -1, -1, 0);
    // Subject and issuer are the same name and the certificate is marked as a CA, so a client can
    // be given this one file as its trust root.
    X509_set_issuer_name(x509, name);
    AddExtension(x509, NID_basic_constraints, "critical,CA:TRUE");
    // Clients that connect to an IP address look for it among the alternative names, so the common
    // name alone would not do. The extensions must be in place before signing, since the signature
    // covers them.
    AddExtension(x509, NID_subject_alt_name, "IP:127.0.0.1");
    if (X509_sign(x509, key.get(), EVP_sha256()) == 0) throw std::runtime_error("no signature");

    TestCertificate files{folder / "loopback.crt", folder / "loopback.key"};
    WritePem(files.certificateFile, [&](std::FILE* file) { return PEM_write_X509(file, x509); });
    WritePem(files.keyFile, [&](std::FILE* file) {
        return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return files;
}

LoopbackServer::LoopbackServer()
    : m_Server(std::make_unique<httplib::Server>()), m_Scheme("http") {}

LoopbackServer::LoopbackServer(const TestCertificate& certificate)
    : m_Server(std::make_unique<httplib::SSLServer>(certificate.certificateFile.c_str(),
                                                    certificate.keyFile.c_str())),
      m_Scheme("https") {
    if (!m_Server->is_valid()) throw std::runtime_error("the HTTPS server has no certificate");
}

LoopbackServer::~LoopbackServer() {
    // A handler still held in WaitForRelease would keep the server from finishing, and the join
    // below would wait forever. The thread is joinable only if Start got as far as launching it.
    Release();
    m_Server->stop();
    if (m_Thread.joinable()) m_Thread.join();
}

void LoopbackServer::Start() {
    // One request per connection: a client that keeps its connection open would otherwise hold
    // the server's stop until the keep-alive time runs out.
    m_Server->set_keep_alive_max_count(1);
    m_Port = m_Server->bind_to_any_port(kLoopback);
    if (m_Port <= 0) throw std::runtime_error("no loopback port");
    // The socket listens already: connections wait until the thread accepts them.
    m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
    // Until the thread runs the server, stopping it would not end its accept.
    while (!m_Server->is_running()) std::this_thread::yield();
}

// The port is known only after Start, so a URL asked for earlier would not lead to the server.
std::string LoopbackServer::Url(std::string_view path) const {
    return m_Scheme + "://" + kLoopback + ":" + std::to_string(m_Port) + std::string(path);
}

void LoopbackServer::WaitForRelease() {
    std::unique_lock lock(m_Mutex);
    // The condition covers wake-ups without cause and a release that came before the wait, which
    // then returns at once.
    m_Released.wait(lock, [this] { return m_bReleased; });
}

void LoopbackServer::Release() {
    {
        const std::lock_guard lock(m_Mutex);
        // Set under the mutex so that a waiter between its check and its sleep cannot miss the
        // notification. The flag is not cleared here, so one release also lets later waiters
        // through.
        m_bReleased = true;
    }
    m_Released.notify_all();
}

ClosingServer::ClosingServer() {
    m_Socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_Socket < 0 || bind(m_Socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(m_Socket, 4) != 0 ||
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no loopback socket");
    }
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] {
        while (!m_bStop) {
            pollfd waiting{m_Socket, POLLIN, 0};
            constexpr int kPollMilliseconds = 20;
            // The short timeout brings the loop back to the stop flag about every 20 milliseconds
            // even when no client connects.
            if (poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
            const int connection = accept(m_Socket, nullptr, nullptr);
            if (connection < 0) continue;
            // The request is read first, so that the client sees an orderly close, not a reset.
            std::string request;
            std::array<char, 512> buffer{};
            // A blank line ends the request's headers, and a body is not waited for. The loop also
            // ends when the client closes or the read fails.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t received = recv(connection, buffer.data(), buffer.size(), 0);
                if (received <= 0) break;
                request.append(buffer.data(), static_cast<size_t>(received));
            }
            close(connection);
        }
    });
}

ClosingServer::~ClosingServer() {
    m_bStop = true;
    // The thread polls and accepts on the socket, so it is joined before the socket is closed.
    m_Thread.join();
    close(m_Socket);
}

std::string ClosingServer::Url(std::string_view path) const {
    return std::string("http://") + kLoopback + ":" + std::to_string(m_Port) + std::string(path);
}

}  // namespace test
