// A hostile or broken server behind the extras' manifest: each reply gives a line in the log and a game that still
// starts, reaches the activity menu and can be played, and nothing is written outside the extras' folder.
#include <gmock/gmock.h>
#include <openssl/evp.h>

#include <fstream>

#include "GameRun.h"
#include "engine/net/Loopback.h"
#include "lost/SavedState.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

std::string md5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  const char* digits = "0123456789abcdef";
  // Each byte gives its high four bits first, then its low four: 0x4F becomes "4f".
  for (unsigned int i = 0; i < length; ++i) hex += {digits[digest[i] >> 4], digits[digest[i] & 15]};
  return hex;
}

// A manifest listing one file at `path` with these bytes.
std::string listing(const std::string& path, const std::string& bytes, size_t listedSize) {
  // The path goes into the JSON as it is, so a caller escapes it: the four backslashes in the
  // table's source are two in the JSON and one in the parsed path. Version 2 is above the 1 saved
  // by the test, so the listing stands for an update.
  return R"({"version": "2", "assets": [{"path": ")" + path + R"(", "size": )" + std::to_string(listedSize) +
         R"(, "md5": ")" + md5(bytes) + R"("}]})";
}

// The size and checksum in the listings come from these 30 bytes; nothing here needs them to be a
// real image.
const std::string kIcon = "an icon of the more-games list";

// An absolute path that a manifest must not reach.
fs::path outsideEverything() { return fs::temp_directory_path() / "escaped.txt"; }

// One row of the table. The lambdas capture nothing, as they must to convert to a plain function
// pointer, so whatever they need comes in through the two parameters.
struct Reply {
  const char* name;
  // Sets up the server; every address is on it.
  void (*serve)(httplib::Server& server, testing_net::LoopbackServer& loopback);
  const char* logLine;
};

void PrintTo(const Reply& r, std::ostream* os) { *os << r.name; }

// The handler runs after this function has returned, so it holds its own copy of the body. Of
// `type` it copies just the pointer, which therefore has to outlive the server, as a string
// literal does.
void manifestIs(httplib::Server& s, std::string body, const char* type = "application/json") {
  s.Get("/project.manifest",
        [body, type](const httplib::Request&, httplib::Response& r) { r.set_content(body, type); });
}

void fileIs(httplib::Server& s, const std::string& path, std::string body) {
  s.Get(path, [body](const httplib::Request&, httplib::Response& r) { r.set_content(body, "image/png"); });
}

// The names become test names, so they have to be unique and use letters, digits and underscores.
// The garbage body is built with an explicit length because it contains zero bytes, where a plain
// C string would end. The huge one is 5 MiB of opening brackets, expected to be turned down for
// its size.
const Reply kReplies[] = {
    {"garbage", [](httplib::Server& s, auto&) { manifestIs(s, std::string("\x89PNG\r\n\x1a\n\0\0\xff{", 13)); },
     "is refused: not a JSON object"},
    {"html_error_page", [](httplib::Server& s, auto&) { manifestIs(s, "<html><body>502</body></html>", "text/html"); },
     "is refused: not a JSON object"},
    {"huge", [](httplib::Server& s, auto&) { manifestIs(s, std::string(5 << 20, '[')); }, "larger than the limit"},
    {"server_error",
     [](httplib::Server& s, auto&) {
       s.Get("/project.manifest", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
     },
     "HTTP status 500"},
    {"silent",
     [](httplib::Server& s, testing_net::LoopbackServer& l) {
       // Holds the reply back while the test waits for the log line, so the game has to give up by
       // itself. The gate is captured by reference and belongs to the test body, which opens it at
       // the end.
       s.Get("/project.manifest", [&l](const httplib::Request&, httplib::Response& r) {
         l.release.wait(60);
         r.set_content("{}", "application/json");
       });
     },
     "cannot download the manifest"},
    {"wrong_types",
     [](httplib::Server& s, auto&) {
       // The version, path, size and md5 all have another JSON type than listing() writes; the
       // line looked for is the one about the path.
       manifestIs(s, R"({"version": 4, "assets": [{"path": 5, "size": "12", "md5": 7}]})");
     },
     "refused asset path"},
    {"version_is_a_list", [](httplib::Server& s, auto&) { manifestIs(s, R"({"version": [4], "assets": []})"); },
     "no version"},
    {"assets_not_a_list", [](httplib::Server& s, auto&) { manifestIs(s, R"({"version": "4", "assets": {"a": 1}})"); },
     "assets is not a list"},
    {"size_that_is_negative",
     [](httplib::Server& s, auto&) {
       // The path is ordinary and the checksum is a well-formed one, that of no bytes, which
       // leaves the negative size as the thing to refuse.
       manifestIs(s, R"({"version": "4", "assets": [{"path": "a.png", "size": -5, "md5": ")" + md5("") + R"("}]})");
     },
     "has no valid size"},
    {"path_up_and_out",
     [](httplib::Server& s, auto&) { manifestIs(s, listing("../escaped.txt", kIcon, kIcon.size())); },
     "refused asset path"},
    {"absolute_path",
     [](httplib::Server& s, auto&) { manifestIs(s, listing(outsideEverything().string(), kIcon, kIcon.size())); },
     "refused asset path"},
    {"path_down_then_out",
     [](httplib::Server& s, auto&) { manifestIs(s, listing("icons/../../escaped.txt", kIcon, kIcon.size())); },
     "refused asset path"},
    {"backslashed_path",
     [](httplib::Server& s, auto&) { manifestIs(s, listing("..\\\\escaped.txt", kIcon, kIcon.size())); },
     "refused asset path"},
    {"overwrites_its_own_manifest",
     [](httplib::Server& s, auto&) { manifestIs(s, listing("project.manifest", kIcon, kIcon.size())); },
     "refused asset path"},
    {"redirect_to_a_file",
     [](httplib::Server& s, auto&) {
       // The target is a local file, so the download has to fail instead of the redirect being
       // followed off the network.
       s.Get("/project.manifest",
             [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
     },
     "cannot download the manifest"},
    {"redirect_loop",
     [](httplib::Server& s, auto&) {
       // The address redirects to itself, so a client with no limit on redirects would never come
       // to an end.
       s.Get("/project.manifest",
             [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/project.manifest"); });
     },
     "cannot download the manifest"},
    {"file_that_is_not_what_was_listed",
     [](httplib::Server& s, auto&) {
       // The body served has the listed length of 30 bytes but other content, so a size check lets
       // it through and the checksum has to catch it.
       manifestIs(s, listing("icon.png", kIcon, kIcon.size()));
       fileIs(s, "/icon.png", std::string(kIcon.size(), 'x'));
     },
     "icon.png was not updated: md5 checksum mismatch"},
    {"file_larger_than_listed",
     [](httplib::Server& s, auto&) {
       // The reply starts with the right 30 bytes and goes on for another 1 MiB. Cutting it at the
       // listed size would give a matching checksum, yet the file must still be refused.
       manifestIs(s, listing("icon.png", kIcon, kIcon.size()));
       fileIs(s, "/icon.png", kIcon + std::string(1 << 20, 'x'));
     },
     "icon.png was not updated"},
    {"file_redirected_elsewhere",
     [](httplib::Server& s, auto&) {
       // The manifest itself is in order here; the redirect to a local file comes only when the
       // icon is fetched.
       manifestIs(s, listing("icon.png", kIcon, kIcon.size()));
       s.Get("/icon.png",
             [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/hostname"); });
     },
     "icon.png was not updated"},
};

struct HostileServer : testing::TestWithParam<Reply> {};

TEST_P(HostileServer, GivesALogLineAndAPlayableGame) {
  if (!gamerun::baked()) GTEST_SKIP() << "not baked yet";
  const Reply& c = GetParam();
  testing_net::LoopbackServer loopback;
  // The routes are registered before the server starts, and the saved manifest is written before
  // the game is created, so the game's first request already finds its reply.
  c.serve(*loopback.server, loopback);
  loopback.start();
  const fs::path data = gamerun::freshFolder(std::string("server-") + c.name);
  // A saved manifest as new as the bundled one wins, so it points the game at this server.
  {
    fs::create_directories(data / "Orbelu");
    std::ofstream(data / "Orbelu" / "project.manifest")
        << R"({"version": "1", "manifestUrl": ")" << loopback.url("/project.manifest") << R"("})";
  }
  gamerun::GameRun game(data);
  // Waiting also runs frames of the game. A missing line is recorded without ending the test, so
  // the play below is checked as well.
  EXPECT_TRUE(game.waitForLog(c.logLine, 30)) << game.log();
  game.reachActivityMenu();
  game.playThePhone();
  EXPECT_EQ(game.finish(), 0);
  // Opened only after the game has ended: sooner, the silent case would get its answer after all.
  // The handler still waiting there can now return.
  loopback.release.open();

  // From the extras' folder, "../escaped.txt" leads into the data folder; resolved from the data
  // folder, it would land one level higher. The third place is the absolute path from the table.
  EXPECT_FALSE(fs::exists(data / "escaped.txt"));
  EXPECT_FALSE(fs::exists(data.parent_path() / "escaped.txt"));
  EXPECT_FALSE(fs::exists(outsideEverything()));
  EXPECT_FALSE(fs::exists(data / "Orbelu" / "icon.png")) << "a file that failed its check was kept";
  auto saved = lost::readSettings(data.string());
  EXPECT_TRUE(saved.ok) << saved.problem;
  // The parent goes too, because the game's log lies there beside the data folder.
  fs::remove_all(data.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Replies, HostileServer, testing::ValuesIn(kReplies),
                         [](const testing::TestParamInfo<Reply>& info) { return info.param.name; });

}  // namespace
