/*
 * Exercises the shared HTTP client against loopback servers, one plain and one with TLS. The
 * fixture registers a route for each kind of reply, requests carry a tag that tells their replies
 * apart, and callbacks copy each reply into a list. Callbacks run only while frames are pumped, so
 * a test sends first, then pumps until enough replies are in, and can check in between that
 * nothing was answered early.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>

#include "Loopback.h"
#include "net/HttpClient.h"

using namespace engine;
using namespace testing_net;

namespace {

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The hit counter and the done flag are atomic because server threads write them. The list of
// replies needs no lock, as callbacks run on the test's thread.
struct HttpTest : testing::Test {
  std::atomic<int> hits = 0;
  std::vector<HttpResponse> replies;
  Gate started;
  std::atomic<bool> serverDone = false;
  LoopbackServer server;  // last, so it stops before what its handlers use is gone

  void SetUp() override {
    // Runs for each request before a route is chosen, so requests for unknown paths count too.
    // Returning Unhandled lets normal routing go on.
    server.server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++hits;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.server->Get(
        "/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    server.server->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server.server->Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.server->Get("/to-file",
                       [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server.server->Get("/sized", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 's'), "text/plain");
    });
    server.server->Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1000, 'e'), "text/plain");
    });
    // Sends no total length in advance, so the client can only notice an oversized body while it
    // is arriving.
    server.server->Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        std::string piece(500, 'c');
        sink.write(piece.data(), piece.size());
        // The offset is the number of bytes already sent. Pieces of 500 go out at offsets 0 to
        // 4500, which makes ten pieces and 5000 bytes.
        if (offset >= 4500) sink.done();
        return true;
      });
    });
    server.server->Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server.release.wait();
      res.set_content("late", "text/plain");
    });
    server.start();
  }
  // Closes the client's kept-alive connections, so the server stops at once.
  void TearDown() override { HttpClient::instance().shutdown(); }

  // The local pointer is gone when this returns, so the client's own reference has to keep the
  // request alive until its callback has run.
  void get(const std::string& url, const std::string& tag = "") {
    auto request = make<HttpRequest>();
    request->setUrl(url);
    request->setTag(tag);
    request->setCallback([this](const HttpResponse& response) { replies.push_back(response); });
    HttpClient::instance().send(request);
  }
  bool awaitReplies(size_t n) {
    return pumpUntil([&] { return replies.size() >= n; });
  }
};

}  // namespace

TEST_F(HttpTest, RepliesArriveOnTheMainThreadWithStatusBodyAndTag) {
  auto main = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  auto request = make<HttpRequest>();
  request->setUrl(server.url("/hello"));
  request->setTag("GET test1");
  request->setCallback([&](const HttpResponse& r) {
    threads.push_back(std::this_thread::get_id());
    replies.push_back(r);
  });
  HttpClient::instance().send(request);
  EXPECT_EQ(request->referenceCount(), 2);  // the client holds it until the reply
  request = nullptr;
  get(server.url("/missing"), "404");
  get(server.url("/moved"), "moved");
  ASSERT_TRUE(awaitReplies(3));
  // Only the first request records its thread, hence a single entry for three replies.
  EXPECT_EQ(threads, std::vector<std::thread::id>{main});
  // Replies may finish in any order, so they are looked up by tag. The pointers stay valid because
  // no more replies are added after this.
  std::map<std::string, const HttpResponse*> byTag;
  for (const auto& r : replies) byTag[r.request->tag()] = &r;
  ASSERT_EQ(byTag.size(), 3u);
  EXPECT_EQ(byTag["GET test1"]->code, 200);
  EXPECT_EQ(text(byTag["GET test1"]->body), "hi there");
  EXPECT_TRUE(byTag["GET test1"]->succeeded());
  // A 404 is a completed exchange: it has a status and a body and no error text, yet it does not
  // count as success.
  EXPECT_EQ(byTag["404"]->code, 404);
  EXPECT_EQ(text(byTag["404"]->body), "nope");
  EXPECT_TRUE(byTag["404"]->error.empty());
  EXPECT_FALSE(byTag["404"]->succeeded());
  EXPECT_EQ(text(byTag["moved"]->body), "hi there");
}

// Covers other schemes, an empty URL, one without a host, one with raw spaces, and a redirect from
// HTTP to a file address. Each must come back as an error with code 0 and no body.
TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
  const std::string refused[] = {
      "file:///etc/passwd",
      "ftp://127.0.0.1:" + std::to_string(server.port) + "/",
      "gopher://127.0.0.1/",
      "",
      "http://",
      server.url("/hello wor ld"),
      "javascript:alert(1)",
  };
  for (const auto& url : refused) get(url, url);
  get(server.url("/to-file"), "redirect");
  EXPECT_TRUE(replies.empty());  // even a refusal is answered at a frame, never inside send
  // Seven refused addresses and the redirect make eight replies.
  ASSERT_TRUE(awaitReplies(std::size(refused) + 1));
  for (const auto& r : replies) {
    SCOPED_TRACE(r.request->tag());
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.succeeded());
  }
  EXPECT_EQ(hits, 1);  // only the redirect reached the server
}

TEST_F(HttpTest, RepliesLargerThanTheLimitAreRefused) {
  HttpClient::instance().setMaxResponseSize(1000);
  struct Case {
    const char* path;
    bool fits;
  };
  // With a limit of 1000 bytes, a body of exactly 1000 still fits. The two bodies of 5000 do not,
  // whether their length is announced or not.
  const Case cases[] = {{"/sized", false}, {"/chunked", false}, {"/exact", true}};
  for (const auto& c : cases) get(server.url(c.path), c.path);
  ASSERT_TRUE(awaitReplies(std::size(cases)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto it = std::find_if(replies.begin(), replies.end(), [&](auto& r) { return r.request->tag() == c.path; });
    ASSERT_NE(it, replies.end());
    EXPECT_EQ(it->succeeded(), c.fits);
    // A refused reply has an empty body, not the part received before the limit was reached.
    EXPECT_EQ(it->body.size(), c.fits ? 1000u : 0u);
    if (!c.fits) {
      EXPECT_NE(it->error.find("larger than the limit of 1000 bytes"), std::string::npos) << it->error;
    }
  }
}

// The connection itself succeeds and then stays silent, so only a time limit can end the request.
TEST_F(HttpTest, ASilentServerTimesOut) {
  HttpClient::instance().setTimeouts(5, 0.5);
  get(server.url("/stall"));
  ASSERT_TRUE(awaitReplies(1));
  EXPECT_FALSE(server.release.isOpen());  // the client gave up while the server still held the reply
  EXPECT_EQ(replies[0].code, 0);
  EXPECT_NE(replies[0].error.find("timed out"), std::string::npos) << replies[0].error;
}

TEST(HttpClientTls, ACertificateThatIsNotTrustedIsRefused) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from now for 3600 seconds, so an expired date cannot be the reason for the refusal.
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same and the certificate is signed with its own key, so no trusted
  // authority stands behind it.
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  LoopbackServer server(std::make_unique<httplib::SSLServer>(cert, key));
  // The server's TLS context holds its own references, so the ones made here can be released.
  X509_free(cert);
  EVP_PKEY_free(key);
  std::atomic<int> served = 0;
  server.server->Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("secret", "text/plain");
  });
  server.start();

  std::vector<HttpResponse> replies;
  HttpClient::instance().get(server.url("/secret", "https"), [&](const HttpResponse& r) { replies.push_back(r); });
  ASSERT_TRUE(pumpUntil([&] { return !replies.empty(); }));
  EXPECT_EQ(replies[0].code, 0);
  EXPECT_TRUE(replies[0].body.empty());
  EXPECT_NE(replies[0].error.find("certificate"), std::string::npos) << replies[0].error;
  // The handshake fails before a request is sent, so the handler never runs.
  EXPECT_EQ(served, 0);
}

TEST_F(HttpTest, ShutdownAbortsATransferInFlightWithoutWaitingForIt) {
  server.server->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
      sink.write("part", 4);
      started.open();
      server.release.wait();
      serverDone = true;
      sink.done();
      return true;
    });
  });
  get(server.url("/slow"));
  // Waits until the first bytes have been written, so shutdown() meets a transfer that is really
  // under way.
  ASSERT_TRUE(started.wait());
  // TearDown() calls this again at the end of the test, so a second call has to be harmless.
  HttpClient::instance().shutdown();
  EXPECT_FALSE(serverDone);  // it returned while the server was still in the middle of the reply
  get(server.url("/hello"));
  // Gives both the aborted transfer and the request sent after shutdown() time to answer. Neither
  // may reach its callback.
  pumpFrames(50);
  EXPECT_TRUE(replies.empty());
}
