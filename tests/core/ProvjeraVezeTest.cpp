// The request signature digest and the connectivity probe, against a web server on loopback.
#include "core/Util.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Polls the probe as the frames do, for at most a few seconds.
std::string Odgovor(const std::unique_ptr<ProvjeraInterneta>& provjera)
{
    if (!testsupport::eventually([&] { return provjera->poll(); }, 10s)) {
        ADD_FAILURE() << "the probe gave no answer within 10 s";
        return "no answer";
    }
    return provjera->odgovor();
}

// The first two are the well-known MD5 values of the empty string and abc. For the two-byte letter
// only the length is checked: 16 digest bytes give 32 hex digits.
TEST(Md5Sum, LowerCaseHexOfTheUtf8Bytes)
{
    EXPECT_EQ(Util::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::Md5Sum("č").size(), 32u);
}

class CheckInternetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html itemtype=\"http://schema.org/WebPage\">" + std::string(200, 'x'), "text/html");
        });
        server.Get("/short", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        server.Get("/299", [](const httplib::Request&, httplib::Response& res) {
            res.status = 299;
            res.set_content("not quite", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("schema.org/WebPage", "text/plain");
        });
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, 10s, [this] { return release; });
            res.set_content("schema.org/WebPage", "text/html");
        });
        // The probe's client keeps connections for the next probe; one request per connection lets the server
        // stop without waiting for them to idle out.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // The socket already listens after binding; connections wait for the accept loop.
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override
    {
        Release();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    void Release()
    {
        std::lock_guard lock(mutex);
        release = true;
        released.notify_all();
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

TEST_F(CheckInternetTest, AnswersWithTheFirst80BytesOrNothing)
{
    const std::string page = Odgovor(Util::CheckInternet(Url("/page")));
    ASSERT_EQ(page.size(), 80u);
    EXPECT_EQ(page.rfind("<html itemtype=\"http://schema.org/WebPage\">xxx", 0), 0u);

    const std::string kratko = Odgovor(Util::CheckInternet(Url("/short")));
    EXPECT_EQ(kratko, std::string("ok") + std::string(78, '\0'));

    EXPECT_EQ(Odgovor(Util::CheckInternet(Url("/299"))), "");
    EXPECT_EQ(Odgovor(Util::CheckInternet(Url("/missing"))), "");
}

TEST_F(CheckInternetTest, NeverBlocksWhileTheServerHoldsItsAnswer)
{
    const auto poslano = std::chrono::steady_clock::now();
    const auto provjera = Util::CheckInternet(Url("/held"));
    // A probe dropped before its answer leaves nothing behind that could run later.
    auto napustena = Util::CheckInternet(Url("/held"));
    for (int kadar = 0; kadar < 20; ++kadar) {
        EXPECT_FALSE(provjera->poll());
        EXPECT_FALSE(napustena->poll());
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(provjera->gotova());
    napustena.reset();
    // Sending and every poll returned while the server still held the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - poslano, 5s);
    Release();
    EXPECT_EQ(Odgovor(provjera).rfind("schema.org/WebPage", 0), 0u);
}

TEST(CheckInternet, AReplacementAnswersAtOnce)
{
    const auto provjera = ProvjeraInterneta::Gotova("schema.org/WebPage");
    EXPECT_TRUE(provjera->poll());
    EXPECT_EQ(provjera->odgovor(), "schema.org/WebPage");
}

TEST(CheckInternet, NobodyListeningGivesNothing)
{
    // A port that was just listened on and closed again.
    httplib::Server closed;
    const int port = closed.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listener([&] { closed.listen_after_bind(); });
    testsupport::eventually([&] { return closed.is_running(); }, std::chrono::seconds(5));
    closed.stop();
    listener.join();
    EXPECT_EQ(Odgovor(Util::CheckInternet("http://127.0.0.1:" + std::to_string(port) + "/")), "");
    EXPECT_EQ(Odgovor(Util::CheckInternet("not a url at all")), "");
}

}  // namespace
