/*
 * Runs a small HTTPS server on the loopback address that accepts feedback reports posted as JSON.
 * Starting it makes a throwaway certificate authority and a server certificate, writes the
 * authority's certificate to the data folder so that clients can verify the connection, and starts
 * one thread that serves connections in turn. Each accepted report is answered on that thread and
 * then handed to the main thread, which records a summary in the event log. Stopping wakes and
 * joins the thread before it releases the sockets and the TLS context the thread uses.
 */
#include "platform/LocalFeedbackService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "platform/EventLog.h"
#include "platform/Services.h"

namespace platform {
namespace {

constexpr const char* kPath = "/feedback/api/create-feedback";
constexpr size_t kMaxRequest = 1 << 20;

// Owns the key and frees it on every way out of Start; freeing null does nothing, so a failed
// generation needs no special case.
struct Key {
  EVP_PKEY* p = nullptr;
  ~Key() { EVP_PKEY_free(p); }
};
struct Cert {
  X509* p = nullptr;
  ~Cert() { X509_free(p); }
};

// The value is in OpenSSL's configuration syntax, such as "critical,CA:TRUE". The context names
// issuer and subject for extensions that refer to them. X509_add_ext stores a copy, so the
// extension is freed here either way.
bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

/// A certificate for `subject` with `key`, signed by `issuerKey` (self-signed when no issuer).
bool MakeCert(Cert& out, EVP_PKEY* key, const char* subject, X509* issuer, EVP_PKEY* issuerKey, long serial,
              bool authority) {
  out.p = X509_new();
  if (!out.p) return false;
  // Version numbers count from zero, so 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(out.p, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(out.p), serial);
  // Valid from an hour ago until 172800 seconds, two days, from now. Each Start makes new
  // certificates.
  X509_gmtime_adj(X509_getm_notBefore(out.p), -3600);
  X509_gmtime_adj(X509_getm_notAfter(out.p), 2L * 24 * 3600);
  X509_set_pubkey(out.p, key);
  X509_NAME* name = X509_get_subject_name(out.p);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(subject), -1, -1, 0);
  // Without an issuer the certificate names itself as issuer, which makes it a root.
  X509_set_issuer_name(out.p, issuer ? X509_get_subject_name(issuer) : name);
  X509* by = issuer ? issuer : out.p;
  const bool ext = authority ? AddExt(out.p, by, NID_basic_constraints, "critical,CA:TRUE") &&
                                   AddExt(out.p, by, NID_key_usage, "critical,keyCertSign,cRLSign")
                             : AddExt(out.p, by, NID_basic_constraints, "CA:FALSE") &&
                                   AddExt(out.p, by, NID_subject_alt_name, "IP:127.0.0.1") &&
                                   AddExt(out.p, by, NID_ext_key_usage, "serverAuth");
  // The signature covers all fields and extensions, so signing comes last. X509_sign returns the
  // signature's size, hence the test for more than zero.
  return ext && X509_sign(out.p, issuerKey, EVP_sha256()) > 0;
}

struct Report {
  std::string category, level;
  size_t bytes = 0;
};

class Server {
 public:
  ~Server() { Stop(); }

  // Each failure goes through Fail, which releases whatever was set up so far. The authority's
  // private key lives only in this method; just its certificate is written to disk.
  bool Start(int port, std::string apiKey) {
    apiKey_ = std::move(apiKey);
    Key caKey, serverKey;
    Cert ca, leaf;
    // P-256 keys: at least RSA-2048's strength, and made in microseconds where two RSA keys
    // took most of a second of every start.
    caKey.p = EVP_EC_gen("P-256");
    serverKey.p = EVP_EC_gen("P-256");
    if (!caKey.p || !serverKey.p ||
        !MakeCert(ca, caKey.p, "Local Feedback Test Authority", nullptr, caKey.p, 1, true) ||
        !MakeCert(leaf, serverKey.p, "127.0.0.1", ca.p, caKey.p, 2, false))
      return Fail("the test certificates could not be made");
    caFile_ = engine::Engine::Current().dataFolder() / "local-feedback-ca.pem";
    std::FILE* f = std::fopen(caFile_.c_str(), "wb");
    if (!f || PEM_write_X509(f, ca.p) != 1) {
      if (f) std::fclose(f);
      return Fail("cannot write " + caFile_.string());
    }
    std::fclose(f);
    ctx_ = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to the certificate and key, so the local owners may
    // free theirs when this method returns.
    if (!ctx_ || SSL_CTX_use_certificate(ctx_, leaf.p) != 1 || SSL_CTX_use_PrivateKey(ctx_, serverKey.p) != 1)
      return Fail("the TLS context could not be set up");
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    // Lets a restarted server bind the same port while old connections are still in their closing
    // wait.
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    // With port 0 the system picks a free port, and getsockname reads back the one chosen.
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 8) != 0 ||
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return Fail("cannot listen on 127.0.0.1:" + std::to_string(port));
    port_ = ntohs(addr.sin_port);
    dispatcher_ = engine::MainThread::Get();
    wake_ = eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) return Fail("cannot make the stop signal");
    stop_ = false;
    // The thread reads the sockets, the context, the key and the dispatcher without a lock, so all
    // of them must be set before it starts.
    thread_ = std::thread([this] { Serve(); });
    // The library tears its per-thread bookkeeping down at exit, in a handler it registered when
    // it first started; a server thread still running then leaves its state behind. Handlers run
    // last-registered first, so this one ends the thread in time.
    static const bool stopAtExit = [] { return std::atexit([] { LocalFeedbackService::Stop(); }) == 0; }();
    (void)stopAtExit;
    return true;
  }

  // Also cleans up after a partly finished Start and may run twice: each resource is tested before
  // release and reset afterwards. The join must precede the closing, since the thread may still be
  // using the descriptors and the context.
  void Stop() {
    stop_ = true;
    // The poll wakes at once instead of at its next timeout, so a game quits without waiting.
    if (wake_ >= 0) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) close(wake_);
    wake_ = -1;
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
    if (ctx_) SSL_CTX_free(ctx_);
    ctx_ = nullptr;
    port_ = 0;
  }

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  const std::filesystem::path& caFile() const { return caFile_; }
  // Counted up on the server thread and read from outside it, hence atomic.
  std::atomic<int> received{0};

 private:
  bool Fail(const std::string& why) {
    engine::Log::Error("feedback service: {}; the local feedback service is not started", why);
    Stop();
    return false;
  }

  void Serve() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Writing to a connection the client has closed raises SIGPIPE, whose default action ends the
    // process. Blocked on this thread, it turns into a failed write.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stop_) {
      pollfd p[2] = {{listen_, POLLIN, 0}, {wake_, POLLIN, 0}};
      // The wait has no timeout; a connection or the wake descriptor ends it. An interrupted poll
      // or a wake goes back to the loop's test of the stop flag.
      if (poll(p, 2, -1) <= 0 || p[1].revents || !(p[0].revents & POLLIN)) continue;
      const int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      // Connections are served one at a time, so a silent client would hold up the next ones and
      // Stop's join. Each blocking read or write gives up after five seconds.
      timeval tv{5, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) == 1) Handle(ssl);
      SSL_free(ssl);
      close(fd);
    }
    // The library keeps state per thread (error queues, random pools) until told the thread ends.
    OPENSSL_thread_stop();
  }

  // Reads until the head and the announced body are complete, then checks route, key and JSON in
  // that order. A connection that ends or times out early gets no answer.
  void Handle(SSL* ssl) {
    std::string data;
    char buf[4096];
    size_t headEnd = std::string::npos, length = 0;
    std::map<std::string, std::string> headers;
    std::string method, path;
    while (data.size() < kMaxRequest) {
      const int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) return;
      data.append(buf, static_cast<size_t>(n));
      // The head may arrive in pieces, so the search repeats over everything received until the
      // blank line is found; the head is then parsed just once.
      if (headEnd == std::string::npos) {
        headEnd = data.find("\r\n\r\n");
        if (headEnd == std::string::npos) continue;
        ParseHead(data.substr(0, headEnd), method, path, headers);
        // A missing length header reads as an empty string and so as 0; the empty body is later
        // refused with 400 because it is not JSON.
        length = std::strtoul(headers["content-length"].c_str(), nullptr, 10);
        if (length > kMaxRequest) return Reply(ssl, 413, R"({"error":"too large"})");
      }
      // The 4 is the blank line's "\r\n\r\n". A head of 100 bytes with a body of 20 is complete at
      // 124.
      if (data.size() >= headEnd + 4 + length) break;
    }
    if (headEnd == std::string::npos) return;
    if (method != "POST" || path != kPath) return Reply(ssl, 404, R"({"error":"not found"})");
    // A server configured without a key refuses every report rather than accepting all of them.
    if (apiKey_.empty() || headers["api-key"] != apiKey_) return Reply(ssl, 401, R"({"error":"unauthorized"})");
    // Exceptions are switched off here, so malformed text gives a discarded value that the next
    // test turns into a 400.
    const auto body = nlohmann::json::parse(data.substr(headEnd + 4, length), nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("payload"))
      return Reply(ssl, 400, R"({"error":"bad request"})");
    Report r;
    r.category = body["payload"].value("header_field", "");
    r.level = body.value("current_level", "");
    r.bytes = length;
    // The atomic increment returns the new count, so the first report gets id 1.
    const int id = ++received;
    Reply(ssl, 201, R"({"status":"created","id":)" + std::to_string(id) + "}");
    // The event log belongs to the main thread, so the report is copied into a posted task. The
    // log gets the category, the level and the body's size, but not the message itself.
    dispatcher_->Post([r] {
      EventLog::Append(
          "feedback", "report_received",
          {{"header_field", r.category}, {"current_level", r.level}, {"bytes", static_cast<double>(r.bytes)}});
    });
  }

  // For "POST /feedback/api/create-feedback HTTP/1.1" the spaces are at 4 and 34, leaving the 29
  // characters of the path between them. Without two spaces the method stays empty, and Handle
  // answers 404.
  static void ParseHead(const std::string& head, std::string& method, std::string& path,
                        std::map<std::string, std::string>& headers) {
    size_t end = head.find("\r\n");
    const std::string first = head.substr(0, end);
    const size_t a = first.find(' '), b = first.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) return;
    method = first.substr(0, a);
    path = first.substr(a + 1, b - a - 1);
    while (end != std::string::npos) {
      const size_t from = end + 2;
      end = head.find("\r\n", from);
      const std::string line = head.substr(from, end == std::string::npos ? std::string::npos : end - from);
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      // Header names are case-insensitive, so they are stored in lower case, the form Handle looks
      // up. A repeated header keeps its last value.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const size_t v = line.find_first_not_of(' ', colon + 1);
      headers[name] = v == std::string::npos ? "" : line.substr(v);
    }
  }

  static void Reply(SSL* ssl, int status, const std::string& body) {
    static const std::map<int, const char*> kReasons = {
        {201, "Created"}, {400, "Bad Request"}, {401, "Unauthorized"}, {404, "Not Found"}, {413, "Payload Too Large"}};
    // A status missing from the table makes at() throw, so a new one needs its reason added above.
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + kReasons.at(status) +
                              "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    // Sends the TLS closing notice without waiting for the client's; the caller then closes the
    // socket.
    SSL_shutdown(ssl);
  }

  std::string apiKey_;
  std::filesystem::path caFile_;
  SSL_CTX* ctx_ = nullptr;
  int listen_ = -1;
  int wake_ = -1;  // written once by Stop
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::shared_ptr<engine::Dispatcher> dispatcher_;
};

// Holds the one server, or null while none runs. Clearing it destroys the server, whose destructor
// stops the thread.
std::unique_ptr<Server>& Instance() {
  static std::unique_ptr<Server> s;
  return s;
}
// A new engine starts without the last one's service.
const engine::StaticReset kReset([] { Instance().reset(); });

}  // namespace

// True also when the service is disabled or already running; false means that a wanted start
// failed. The server becomes the shared instance only after it has started, so a failed one is
// destroyed here.
bool LocalFeedbackService::StartIfConfigured() {
  const ServicesConfig& config = Services::Config();
  if (!config.feedbackServiceEnabled || running()) return true;
  auto server = std::make_unique<Server>();
  if (!server->Start(config.feedbackServicePort, config.feedbackServiceApiKey)) return false;
  // A certificate file set in the configuration is kept; otherwise web requests are pointed at the
  // authority just made, so they accept this server's certificate.
  if (Services::Config().webRequestCaFile.empty()) Services::EditConfig().webRequestCaFile = server->caFile().string();
  engine::Log::Info("feedback service: the local stand-in listens on https://127.0.0.1:{}", server->port());
  Instance() = std::move(server);
  return true;
}

void LocalFeedbackService::Stop() { Instance().reset(); }
bool LocalFeedbackService::running() { return Instance() && Instance()->running(); }
int LocalFeedbackService::reportsReceived() { return Instance() ? Instance()->received.load() : 0; }
std::string LocalFeedbackService::address() {
  // Uses the port actually bound, which differs from the configured one when that is 0.
  return running() ? "https://127.0.0.1:" + std::to_string(Instance()->port()) : std::string();
}

}  // namespace platform
