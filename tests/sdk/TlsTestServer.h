/*
 * Make writes the certificate files, and a test hands one certificate and key to a TlsTestServer.
 * The constructor binds, listens and starts the thread, so a client may connect as soon as ok() is
 * true. That thread accepts one connection, does the handshake, collects the request, publishes it
 * under the mutex and then behaves as the chosen Answer says. The test thread reads the outcome
 * through request() and connections(), and the destructor stops and joins the thread before
 * releasing what it uses.
 */
#pragma once
// A one-shot HTTPS server on 127.0.0.1 for tests, over OpenSSL, with certificates made by the
// openssl command from a test CA. Every wait is bounded so a broken client cannot hang a test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace sdktest {

/// A test CA and certificates it signed, written under `dir` by the openssl command.
struct TestCertificates {
  std::filesystem::path dir, caCert, goodCert, goodKey, wrongCert, wrongKey;

  /// Makes the CA, a server certificate for 127.0.0.1 and one for another name; false when
  /// openssl fails.
  bool Make(const std::filesystem::path& folder) {
    dir = folder;
    std::filesystem::create_directories(dir);
    caCert = dir / "ca.pem";
    goodCert = dir / "good.pem";
    goodKey = dir / "good.key";
    wrongCert = dir / "wrong.pem";
    wrongKey = dir / "wrong.key";
    const std::string d = dir.string();
    auto run = [](const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; };
    if (!run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Zandor-Test-CA -keyout " + d +
             "/ca.key -out " + d +
             "/ca.pem -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign"))
      return false;
    // Creates a key and a signing request, then signs the request with the CA. The request carries
    // only a common name, so the alternative names a client checks come from the extension file at
    // signing.
    auto leaf = [&](const std::string& name, const std::string& san) {
      std::FILE* f = std::fopen((d + "/" + name + ".ext").c_str(), "w");
      if (!f) return false;
      std::fprintf(f, "subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n", san.c_str());
      std::fclose(f);
      return run("openssl req -newkey rsa:2048 -nodes -subj /CN=" + name + " -keyout " + d + "/" + name + ".key -out " +
                 d + "/" + name + ".csr") &&
             run("openssl x509 -req -in " + d + "/" + name + ".csr -CA " + d + "/ca.pem -CAkey " + d +
                 "/ca.key -CAcreateserial -days 2 -extfile " + d + "/" + name + ".ext -out " + d + "/" + name + ".pem");
    };
    // Both certificates chain to the same CA, but only the first names 127.0.0.1. A client that
    // rejects the second therefore does so because of the host name, not the issuer.
    return leaf("good", "IP:127.0.0.1,DNS:localhost") && leaf("wrong", "DNS:wrong.example");
  }
};

/// What the server received.
struct ReceivedRequest {
  std::string method, path, body;
  std::map<std::string, std::string> headers;  // names as sent
};

/// Serves one connection on a free port of 127.0.0.1 from a thread.
class TlsTestServer {
 public:
  // Hang reads the whole request, then keeps the connection open without replying until the server
  // is destroyed. Close drops the connection once the headers have arrived, so request() stays
  // empty.
  enum class Answer { Ok, ServerError, Hang, Close };

  TlsTestServer(const std::filesystem::path& cert, const std::filesystem::path& key, Answer answer) : answer_(answer) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    ok_ = ctx_ && SSL_CTX_use_certificate_chain_file(ctx_, cert.c_str()) == 1 &&
          SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM) == 1;
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    ok_ = ok_ && listen_ >= 0 && bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
          listen(listen_, 4) == 0 && getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    port_ = ntohs(addr.sin_port);
    // Started last, and only when every step succeeded, so the thread never sees a half-made
    // socket or context.
    if (ok_) thread_ = std::thread([this] { Serve(); });
  }
  ~TlsTestServer() {
    // The flag must be set before the join, as it ends the polling and the Hang loop. The socket
    // and context are released only after the join because the thread uses both.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
    if (ctx_) SSL_CTX_free(ctx_);
  }
  bool ok() const { return ok_; }
  int port() const { return port_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
  /// The request, once one was read completely.
  std::optional<ReceivedRequest> request() const {
    std::lock_guard lock(mutex_);
    return request_;
  }
  /// Connections accepted (whether or not their handshake succeeded).
  int connections() const { return connections_.load(); }

 private:
  static constexpr int kWaitMs = 10000;

  bool WaitReadable(int fd) const {
    // Waits in slices of 50 ms, at most 200 of them, so that a stop request is noticed quickly.
    for (int waited = 0; waited < kWaitMs && !stop_; waited += 50) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }

  void Serve() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
    // process. With the signal blocked in this thread, the write just fails.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    if (!WaitReadable(listen_)) return;
    const int fd = accept(listen_, nullptr, nullptr);
    if (fd < 0) return;
    // Counted before the handshake, so a client that refuses the certificate shows up as one
    // connection without a request.
    ++connections_;
    // These limits bound each blocking socket call inside the handshake, the reads and the writes.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) Handle(ssl);
    SSL_free(ssl);
    // SSL_set_fd leaves ownership of the descriptor with the caller, so SSL_free does not close
    // it.
    close(fd);
  }

  void Handle(SSL* ssl) {
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    while (true) {
      const int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) return;
      data.append(buf, static_cast<size_t>(n));
      if (headerEnd == std::string::npos) {
        // Searches everything received so far, because the blank line may be split between two
        // reads.
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd == std::string::npos) continue;
        if (answer_ == Answer::Close) return;  // drop the connection mid-request
        ParseHead(data.substr(0, headerEnd));
        // Names are stored as sent, so only this exact spelling is found; otherwise the body is
        // taken as empty.
        auto it = parsed_.headers.find("Content-Length");
        contentLength = it == parsed_.headers.end() ? 0 : std::stoul(it->second);
      }
      // The 4 is the blank line's length: with headerEnd at 100 and a 20-byte body, reading goes
      // on until 124 bytes are in.
      if (data.size() >= headerEnd + 4 + contentLength) break;
    }
    parsed_.body = data.substr(headerEnd + 4, contentLength);
    {
      // Published before the reply is sent, so a client that has its answer can rely on request()
      // being filled.
      std::lock_guard lock(mutex_);
      request_ = parsed_;
    }
    if (answer_ == Answer::Hang) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return;
    }
    const bool good = answer_ == Answer::Ok;
    const std::string body = good ? R"({"status":"created"})" : R"({"error":"internal"})";
    const std::string reply = std::string(good ? "HTTP/1.1 200 OK" : "HTTP/1.1 500 Internal Server Error") +
                              "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    SSL_shutdown(ssl);
  }

  void ParseHead(const std::string& head) {
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    // For "POST /v1 HTTP/1.1" the spaces are at 4 and 8, so the path is the 3 characters from 5.
    const size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
    parsed_.method = first.substr(0, s1);
    parsed_.path = first.substr(s1 + 1, s2 - s1 - 1);
    // The last header line has no line break after it, so lineEnd becomes npos there. Testing it
    // ends the loop; npos + 2 would wrap round to 1 and scan the head again.
    for (size_t at = lineEnd + 2; lineEnd != std::string::npos && at < head.size(); at = lineEnd + 2) {
      lineEnd = head.find("\r\n", at);
      const std::string line = head.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      parsed_.headers[line.substr(0, colon)] = line.substr(v);
    }
  }

  Answer answer_;
  SSL_CTX* ctx_ = nullptr;
  int listen_ = -1;
  int port_ = 0;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  mutable std::mutex mutex_;
  // Filled in by the server thread alone, so it needs no lock; request_ is the copy shared under
  // mutex_.
  ReceivedRequest parsed_;
  std::optional<ReceivedRequest> request_;
};

}  // namespace sdktest
