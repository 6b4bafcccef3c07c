// The request signature digest and the connectivity probe, against a web server on loopback.
#include "core/Util.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

// The first two are the well-known MD5 values of the empty string and abc. For the two-byte letter
// only the length is checked: 16 digest bytes give 32 hex digits.
TEST(Md5Sum, LowerCaseHexOfTheUtf8Bytes)
{
    EXPECT_EQ(Util::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::Md5Sum("č").size(), 32u);
}

// Runs a real server on a free loopback port in its own thread. The handlers are registered before
// the thread starts, so it finds them all in place.
class CheckInternetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html itemtype=\"http://schema.org/WebPage\">" + std::string(200, 'x'), "text/html");
        });
        server.Get("/short", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        // 299 lies in the success range and still has to be refused. The 404 page carries the text
        // of a good page, so its status must decide.
        server.Get("/299", [](const httplib::Request&, httplib::Response& res) {
            res.status = 299;
            res.set_content("not quite", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("schema.org/WebPage", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // The socket already listens after binding; connections wait for the accept loop.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    // stop() makes the accept loop return. Joining first would wait for ever, and destroying a
    // thread that is still joinable ends the program.
    void TearDown() override
    {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

TEST_F(CheckInternetTest, AnswersWithTheFirst80BytesOrNothing)
{
    const std::string page = Util::CheckInternet(Url("/page"));
    ASSERT_EQ(page.size(), 80u);
    EXPECT_EQ(page.rfind("<html itemtype=\"http://schema.org/WebPage\">xxx", 0), 0u);

    const std::string kratko = Util::CheckInternet(Url("/short"));
    // A reply below 80 bytes is filled up with zero bytes: 2 + 78. The count is passed to the
    // constructor because a literal would end at its first zero.
    EXPECT_EQ(kratko, std::string("ok") + std::string(78, '\0'));

    EXPECT_EQ(Util::CheckInternet(Url("/299")), "");
    EXPECT_EQ(Util::CheckInternet(Url("/missing")), "");
}

TEST(CheckInternet, NobodyListeningGivesNothing)
{
    // A port that was just listened on and closed again.
    httplib::Server closed;
    // Binding yields a port number that is free to use, so after the close a connection to it
    // should be refused.
    const int port = closed.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { closed.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the accept loop before stopping it: a stop that came too early could be missed and
    // leave join() waiting. The deadline bounds this wait.
    while (!closed.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    closed.stop();
    listener.join();
    EXPECT_EQ(Util::CheckInternet("http://127.0.0.1:" + std::to_string(port) + "/"), "");
}

}  // namespace
