#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Classes/model_download.h"
#include "platform/services/message_box.h"
#include "tests/Classes/loopback_server.h"
#include "tests/support/captured_log.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using Result = ModelDownload::StartResult;

constexpr std::string_view kOldModel = "the model the user had";
constexpr std::string_view kBinary = "application/octet-stream";

std::string Body(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 7 + 3);
    return body;
}

// A scene file's 560-byte header, with the magic word and the stored length.
std::string Header(uint32_t magic, uint32_t fileLength) {
    std::string header(560, '\0');
    const auto put = [&](size_t offset, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) header[offset + i] = static_cast<char>(value >> (8 * i));
    };
    put(0, 0x01000399);
    put(4, 0x0009002C);
    put(8, 560);
    put(12, fileLength);
    put(16, magic);
    return header;
}
constexpr uint32_t kMagic = 0x006F6C69;

// What the download takes for a model: a scene-graph file's header that the file holds whole,
// then the rest.
std::string Model(std::string_view rest) {
    return Header(kMagic, static_cast<uint32_t>(560 + rest.size())) + std::string(rest);
}

// A download into a scratch storage folder from a server on loopback, with the message box
// and the log captured.
class DownloadTest : public ::testing::Test {
protected:
    DownloadTest()
        : m_PreviousBox(platform::SetMessageBoxHandler(
              [this](const std::string& text, const std::string& title) {
                  const std::lock_guard lock(m_BoxMutex);
                  m_Boxes.push_back(title + ": " + text);
              })) {}
    ~DownloadTest() override { platform::SetMessageBoxHandler(m_PreviousBox); }

    std::string Storage() const { return m_Folder.Path().string() + "/"; }
    std::filesystem::path Target(std::string_view name) const { return m_Folder / name; }

    ModelDownload& Download(ModelDownload::Settings settings = {}) {
        if (settings.timeout == ModelDownload::Settings().timeout) settings.timeout = 10s;
        m_Download = std::make_unique<ModelDownload>(Storage(), settings);
        return *m_Download;
    }

    struct Outcome {
        std::optional<std::string> file;
        std::optional<std::string> error;
    };
    static Outcome Finish(ModelDownload& download) {
        download.Wait();
        EXPECT_FALSE(download.IsLoading());
        return {download.TakeCompletedFile(), download.TakeError()};
    }
    static Outcome Run(ModelDownload& download, const std::string& url) {
        EXPECT_EQ(download.Start(url), Result::Started) << url;
        return Finish(download);
    }

    // Polls the label until it matches, for at most five seconds.
    static bool LabelBecomes(const ModelDownload& download, const std::string& expected) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (download.ProgressLabel() == expected) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // Ends the download before a server that a derived fixture holds goes.
    void DropDownload() { m_Download.reset(); }

    std::vector<std::string> Boxes() {
        const std::lock_guard lock(m_BoxMutex);
        return m_Boxes;
    }

    test::ScratchFolder m_Folder;
    test::CapturedLog m_Log;
    test::LoopbackServer m_Server;

private:
    std::mutex m_BoxMutex;
    std::vector<std::string> m_Boxes;
    platform::MessageBoxHandler m_PreviousBox;
    std::unique_ptr<ModelDownload> m_Download;  // goes first, before the server
};

TEST_F(DownloadTest, CompleteAnswerReplacesTargetAndIsReportedOnce) {
    const std::string body = Model(Body(300000));
    m_Server.Routes().Get("/models/Chair.VEXM",
                          [&](const httplib::Request&, httplib::Response& res) {
                              res.set_content(body, kBinary.data());
                          });
    m_Server.Start();
    m_Folder.Write("Chair.VEXM", kOldModel);
    ModelDownload& download = Download();

    const Outcome outcome = Run(download, m_Server.Url("/models/Chair.VEXM"));

    EXPECT_EQ(outcome.file, Target("Chair.VEXM").string());
    EXPECT_EQ(outcome.error, std::nullopt);
    EXPECT_EQ(test::ReadFile(Target("Chair.VEXM")), body);
    EXPECT_FALSE(std::filesystem::exists(ModelDownload::PartialPath(*outcome.file)));
    EXPECT_EQ(download.TakeCompletedFile(), std::nullopt) << "a completed file is loaded once";
    EXPECT_EQ(download.ProgressLabel(), std::nullopt);
    EXPECT_TRUE(m_Log.Contains("Download Success"));
}

// Every answer but a complete 2xx one fails, names its code, and leaves the user's file as it
// was with no partial file beside it; the next download can start at once.
TEST_F(DownloadTest, FailuresKeepTheEarlierFile) {
    m_Server.Routes().Get("/missing.vyr", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    m_Server.Routes().Get("/moved.vyr", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/elsewhere.vyr");
        res.set_content("<html>moved</html>", "text/html");
    });
    m_Server.Routes().Get("/short.vyr", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1000, kBinary.data(),
                                 [](size_t /*offset*/, size_t /*length*/, httplib::DataSink& sink) {
                                     sink.write("0123456789", 10);
                                     return false;  // the connection closes short
                                 });
    });
    m_Server.Routes().Get("/stall.vyr", [&](const httplib::Request&, httplib::Response& res) {
        m_Server.WaitForRelease();
        res.set_content("late", kBinary.data());
    });
    m_Server.Routes().Get("/good.vyr", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Model("a good model"), kBinary.data());
    });
    m_Server.Start();
    const test::ClosingServer closing;

    struct Case {
        std::string url;
        int code;
    };
    const std::vector<Case> cases = {
        {m_Server.Url("/missing.vyr"), 22},  // an HTTP error
        {m_Server.Url("/moved.vyr"), 22},    // a redirect is no model either
        {m_Server.Url("/short.vyr"), 18},    // less than the announced length
        {closing.Url("/early.vyr"), 52},     // closed before any answer
        {m_Server.Url("/stall.vyr"), 28},    // the time-out
    };
    ModelDownload::Settings settings;
    settings.timeout = 300ms;
    ModelDownload& download = Download(settings);
    for (const Case& c : cases) {
        const std::string name = c.url.substr(c.url.rfind('/') + 1);
        m_Folder.Write(name, kOldModel);

        const Outcome outcome = Run(download, c.url);

        EXPECT_EQ(outcome.file, std::nullopt) << c.url;
        EXPECT_EQ(outcome.error, "Connect failed(" + std::to_string(c.code) + "):\n " + c.url);
        EXPECT_EQ(test::ReadFile(Target(name)), kOldModel) << c.url;
        EXPECT_FALSE(std::filesystem::exists(ModelDownload::PartialPath(Target(name).string())));
        EXPECT_EQ(download.TakeError(), std::nullopt) << "an error is shown once";
    }
    EXPECT_TRUE(m_Log.Contains("Download failed. CODE: 28"));

    EXPECT_EQ(Run(download, m_Server.Url("/good.vyr")).file, Target("good.vyr").string());
    EXPECT_EQ(test::ReadFile(Target("good.vyr")), Model("a good model"));
}

// A complete 2xx answer that holds no file of the kind its extension names never replaces the
// user's file: the download fails as a write does, and no partial file stays.
TEST_F(DownloadTest, AnAnswerThatIsNoModelKeepsTheUserFile) {
    struct Case {
        std::string path;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/login.vexm", "<html><form>Sign in</form></html>"},
        {"/empty.vyr", ""},
        {"/magic.kwb", Header(0x12345678, 600) + std::string(40, 'x')},
        {"/header-only.vyr", Header(kMagic, 0)},
        // The header says the file is longer than what came.
        {"/cut.vexm", Header(kMagic, 5000) + std::string(100, 'x')},
        {"/half-header.vyr", Header(kMagic, 560).substr(0, 300)},
    };
    for (const Case& c : cases) {
        m_Server.Routes().Get(c.path, [&c](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.body, "text/html");
        });
    }
    m_Server.Routes().Get(
        "/nothing.vyr", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // A document: its scene-graph file, then its design records.
    const std::string document = Model("scene") + "design records";
    m_Server.Routes().Get("/room.kwb", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(document, kBinary.data());
    });
    m_Server.Start();
    ModelDownload& download = Download();
    std::vector<std::string> paths;
    paths.reserve(cases.size() + 1);
    for (const Case& c : cases) paths.push_back(c.path);
    paths.emplace_back("/nothing.vyr");

    for (const std::string& path : paths) {
        const std::string name = path.substr(1);
        m_Folder.Write(name, kOldModel);

        const Outcome outcome = Run(download, m_Server.Url(path));

        EXPECT_EQ(outcome.file, std::nullopt) << path;
        EXPECT_EQ(outcome.error, "Connect failed(23):\n " + m_Server.Url(path));
        EXPECT_EQ(test::ReadFile(Target(name)), kOldModel) << path;
        EXPECT_FALSE(std::filesystem::exists(ModelDownload::PartialPath(Target(name).string())));
    }
    EXPECT_TRUE(m_Log.Contains("The answer is no vexm file"));

    EXPECT_EQ(Run(download, m_Server.Url("/room.kwb")).file, Target("room.kwb").string());
    EXPECT_EQ(test::ReadFile(Target("room.kwb")), document);
}

// A stream without end fails once it passes the bound, long before the time-out, and an answer
// that announces more than the bound is refused before its body.
TEST_F(DownloadTest, AnEndlessStreamStopsAtTheBound) {
    m_Server.Routes().Get("/endless.vyr", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            kBinary.data(), [](size_t offset, httplib::DataSink& sink) {
                const std::string block = offset == 0 ? Model(std::string(4000, 'x')) : Body(65536);
                return sink.write(block.data(), block.size());
            });
    });
    const std::string big = Model(Body(300000));
    m_Server.Routes().Get("/big.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, kBinary.data());
    });
    m_Server.Start();
    ModelDownload::Settings settings;
    settings.timeout = 20s;
    settings.maxBytes = 256 * 1024;
    ModelDownload& download = Download(settings);
    struct Case {
        std::string path;
        int code;
    };
    for (const Case& c : {Case{"/endless.vyr", 23}, Case{"/big.vyr", 63}}) {
        const std::string name = c.path.substr(1);
        m_Folder.Write(name, kOldModel);
        const auto before = std::chrono::steady_clock::now();

        const Outcome outcome = Run(download, m_Server.Url(c.path));

        EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << c.path;
        EXPECT_EQ(outcome.error,
                  "Connect failed(" + std::to_string(c.code) + "):\n " + m_Server.Url(c.path));
        EXPECT_EQ(test::ReadFile(Target(name)), kOldModel);
        EXPECT_FALSE(std::filesystem::exists(ModelDownload::PartialPath(Target(name).string())));
    }
    EXPECT_TRUE(m_Log.Contains("The answer holds more than the 262144 bytes a download may take"));

    // Within the bound the same answer is a model.
    settings.maxBytes = big.size();
    EXPECT_EQ(Run(Download(settings), m_Server.Url("/big.vyr")).file, Target("big.vyr").string());
    EXPECT_EQ(test::ReadFile(Target("big.vyr")), big);
}

// An address without a scheme is fetched over http.
TEST_F(DownloadTest, AnAddressWithoutASchemeIsFetchedOverHttp) {
    m_Server.Routes().Get("/models/chair.vexm",
                          [](const httplib::Request&, httplib::Response& res) {
                              res.set_content(Model("chair"), kBinary.data());
                          });
    m_Server.Start();
    const std::string http = m_Server.Url("/models/chair.vexm");
    const std::string bare = http.substr(std::string_view("http://").size());
    ModelDownload& download = Download();

    const Outcome outcome = Run(download, bare);

    EXPECT_EQ(outcome.file, Target("chair.vexm").string());
    EXPECT_EQ(test::ReadFile(Target("chair.vexm")), Model("chair"));
    EXPECT_TRUE(m_Log.Contains("url file name : " + http));
}

// The partial file of a download is locked while it is written: a start of the viewer removes
// the partial files of runs that ended, and leaves a live run's alone.
TEST_F(DownloadTest, PartialFilesOfEndedRunsGoAtStart) {
    const std::string live = ModelDownload::PartialPath(Target("live.vyr").string());
    const std::string killed = ModelDownload::PartialPath(Target("killed.kwb").string());
    const std::string left = ModelDownload::PartialPath(Target("Left.VEXM").string());
    m_Folder.Write("live.vyr.part", "being written");
    m_Folder.Write("killed.kwb.part", "half");
    m_Folder.Write("Left.VEXM.part", "half");
    m_Folder.Write("notes.part", "the user's own");
    m_Folder.Write("cloud.pcd.part", "the user's own");
    test::LockHolder liveRun(live);
    test::LockHolder killedRun(killed);
    ASSERT_TRUE(liveRun.Holds() && killedRun.Holds());
    killedRun.Kill();

    EXPECT_EQ(ModelDownload::RemoveDeadPartials(Storage()), 2U);

    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(Target("notes.part")));
    EXPECT_TRUE(std::filesystem::exists(Target("cloud.pcd.part")));

    // A download of the name that the live run writes fails and leaves its file alone.
    m_Server.Routes().Get("/live.vyr", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Model("live"), kBinary.data());
    });
    m_Server.Start();
    const Outcome outcome = Run(Download(), m_Server.Url("/live.vyr"));
    EXPECT_EQ(outcome.error, "Connect failed(23):\n " + m_Server.Url("/live.vyr"));
    EXPECT_EQ(test::ReadFile(live), "being written");
    EXPECT_TRUE(m_Log.Contains("Another run is downloading"));
}

// An address that passes the viewer's check but not libcurl's parser, with no network used.
TEST_F(DownloadTest, MalformedAddressIsNamedAsSuch) {
    const std::string url = "http://127.0.0.1:99999/model.vyr";  // no such port
    m_Folder.Write("model.vyr", kOldModel);

    const Outcome outcome = Run(Download(), url);

    EXPECT_EQ(outcome.error, "Wrong URL address(3):\n " + url);
    EXPECT_TRUE(m_Log.Contains("Wrong URL address(3): " + url));
    EXPECT_EQ(test::ReadFile(Target("model.vyr")), kOldModel);
}

TEST_F(DownloadTest, WriteThatFailsPartWayKeepsTheEarlierFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no device that is always full";
    const std::string body = Body(1 << 20);
    m_Server.Routes().Get("/big.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, kBinary.data());
    });
    m_Server.Start();
    m_Folder.Write("big.vyr", kOldModel);
    // The transfer's file is a link to a device on which every write fails for want of space.
    const std::string partial = ModelDownload::PartialPath(Target("big.vyr").string());
    std::filesystem::create_symlink("/dev/full", partial);

    const Outcome outcome = Run(Download(), m_Server.Url("/big.vyr"));

    EXPECT_EQ(outcome.file, std::nullopt);
    EXPECT_EQ(outcome.error, "Connect failed(23):\n " + m_Server.Url("/big.vyr"));
    EXPECT_EQ(test::ReadFile(Target("big.vyr")), kOldModel);
    EXPECT_FALSE(std::filesystem::is_symlink(partial));
}

TEST_F(DownloadTest, FolderThatCannotBeWrittenFails) {
    m_Server.Routes().Get("/a.kwb", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("document", kBinary.data());
    });
    m_Server.Routes().Get(
        "/empty.kwb", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    m_Server.Start();
    ModelDownload download(Storage() + "no-such-folder/", {10s, {}});

    for (const char* path : {"/a.kwb", "/empty.kwb"}) {
        ASSERT_EQ(download.Start(m_Server.Url(path)), Result::Started);
        const Outcome outcome = Finish(download);

        EXPECT_EQ(outcome.file, std::nullopt) << path;
        EXPECT_EQ(outcome.error, "Connect failed(23):\n " + m_Server.Url(path));
    }
}

TEST_F(DownloadTest, ProgressShowsTheShareReceived) {
    const std::string model = Model(std::string(440, 'x'));  // 1000 bytes
    m_Server.Routes().Get("/known.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(model.size(), kBinary.data(),
                                 [&](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
                                     if (offset == 500) m_Server.WaitForRelease();
                                     return sink.write(model.data() + offset, 500);
                                 });
    });
    m_Server.Start();
    ModelDownload& download = Download();

    ASSERT_EQ(download.Start(m_Server.Url("/known.vyr")), Result::Started);
    EXPECT_TRUE(download.IsLoading());
    EXPECT_TRUE(LabelBecomes(download, "known.vyr...(50.0%)")) << *download.ProgressLabel();
    EXPECT_EQ(download.Start(m_Server.Url("/other.vyr")), Result::Busy)
        << "one download runs at a time";
    m_Server.Release();

    EXPECT_EQ(Finish(download).file, Target("known.vyr").string());
    EXPECT_EQ(test::ReadFile(Target("known.vyr")), model);
    EXPECT_FALSE(std::filesystem::exists(Target("other.vyr")));
}

TEST_F(DownloadTest, ProgressStaysZeroWithoutATotal) {
    m_Server.Routes().Get("/chunked.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(kBinary.data(),
                                         [&](size_t offset, httplib::DataSink& sink) {
                                             if (offset > 0) {
                                                 m_Server.WaitForRelease();
                                                 sink.done();
                                                 return true;
                                             }
                                             return sink.write(Model("abcdef").data(), 566);
                                         });
    });
    m_Server.Start();
    ModelDownload& download = Download();

    ASSERT_EQ(download.Start(m_Server.Url("/chunked.vyr")), Result::Started);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(download.ProgressLabel(), "chunked.vyr...(0%)");
    m_Server.Release();

    EXPECT_EQ(Finish(download).file, Target("chunked.vyr").string());
    EXPECT_EQ(test::ReadFile(Target("chunked.vyr")), Model("abcdef"));
}

// Closing the viewer during a transfer stops it at once, whatever the server does.
TEST_F(DownloadTest, CancelStopsAStalledTransferAtOnce) {
    m_Server.Routes().Get("/stall.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100, kBinary.data(),
                                 [&](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
                                     if (offset > 0) m_Server.WaitForRelease();
                                     return sink.write("0123456789", 10);
                                 });
    });
    m_Server.Start();
    m_Folder.Write("stall.vyr", kOldModel);
    const std::string partial = ModelDownload::PartialPath(Target("stall.vyr").string());

    {
        ModelDownload download(Storage(), {60s, {}});
        ASSERT_EQ(download.Start(m_Server.Url("/stall.vyr")), Result::Started);
        ASSERT_TRUE(LabelBecomes(download, "stall.vyr...(10.0%)"));
        EXPECT_TRUE(std::filesystem::exists(partial));

        const auto before = std::chrono::steady_clock::now();
        download.Cancel();
        const Outcome outcome = Finish(download);
        EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
        EXPECT_EQ(outcome.file, std::nullopt);
        EXPECT_EQ(outcome.error, std::nullopt) << "a cancelled download reports nothing";
        EXPECT_FALSE(std::filesystem::exists(partial));

        // The destructor does the same for a transfer that still runs.
        ASSERT_EQ(download.Start(m_Server.Url("/stall.vyr")), Result::Started);
        ASSERT_TRUE(LabelBecomes(download, "stall.vyr...(10.0%)"));
    }
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(test::ReadFile(Target("stall.vyr")), kOldModel);
}

TEST_F(DownloadTest, RefusedAddressesShowTheBoxAndFetchNothing) {
    m_Server.Start();
    const std::string zeroByte = std::string("http://127.0.0.1/a.vyr") + '\0' + "/../b.vyr";
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"file:///etc/model.vyr", "file:///etc/model.vyr"},
        {"ftp://127.0.0.1/model.vyr", "ftp://127.0.0.1/model.vyr"},
        {m_Server.Url("/cloud.pcd"), m_Server.Url("/cloud.pcd")},
        {m_Server.Url("/model.vyr?v=2"), m_Server.Url("/model.vyr?v=2")},
        {zeroByte, "http://127.0.0.1/a.vyr?/../b.vyr"},
        {"http://127.0.0.1/a\nb.vyr", "http://127.0.0.1/a?b.vyr"},
        {"http://me:secret@127.0.0.1/x.pcd", "http://127.0.0.1/x.pcd"},
    };
    ModelDownload& download = Download();
    for (const Case& c : cases) {
        EXPECT_EQ(download.Start(c.text), Result::WrongAddress) << c.shown;
        EXPECT_FALSE(download.IsLoading());
    }
    std::vector<std::string> expected;
    expected.reserve(cases.size());
    for (const Case& c : cases) expected.push_back("Orbelviewer: Wrong URL address: " + c.shown);
    EXPECT_EQ(Boxes(), expected);
    EXPECT_TRUE(m_Log.Contains("Wrong url address!"));
    EXPECT_FALSE(m_Log.Contains("secret"));
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder.Path()));

    // The box holds at most 255 bytes, cut between characters.
    const std::string longText = "http://127.0.0.1/" + std::string(300, 'a') + "\xE4\xB8\xAD.pcd";
    EXPECT_EQ(download.Start(longText), Result::WrongAddress);
    const std::string box = Boxes().back().substr(std::string_view("Orbelviewer: ").size());
    EXPECT_EQ(box.size(), 255U);
    EXPECT_EQ(box, ("Wrong URL address: " + longText).substr(0, 255));
}

// The credentials reach the server and nothing else.
TEST_F(DownloadTest, CredentialsStayOutOfLogsAndMessages) {
    m_Server.Routes().Get("/private.vyr", [](const httplib::Request& req, httplib::Response& res) {
        const bool authorised = req.get_header_value("Authorization") ==
                                std::string("Basic cmVhZGVyOnMzY3JldA==");  // reader:s3cret
        res.status = authorised ? 200 : 401;
        res.set_content(authorised ? Model("private model") : "who are you", kBinary.data());
    });
    m_Server.Start();
    const std::string withCredentials = [&] {
        std::string url = m_Server.Url("/private.vyr");
        return url.insert(url.find("//") + 2, "reader:s3cret@");
    }();
    const std::string withWrongPassword = [&] {
        std::string url = m_Server.Url("/private.vyr");
        return url.insert(url.find("//") + 2, "reader:wr0ng@");
    }();
    ModelDownload& download = Download();

    EXPECT_EQ(Run(download, withCredentials).file, Target("private.vyr").string());
    EXPECT_EQ(test::ReadFile(Target("private.vyr")), Model("private model"));
    EXPECT_EQ(Run(download, withWrongPassword).error,
              "Connect failed(22):\n " + m_Server.Url("/private.vyr"));
    for (const char* secret : {"s3cret", "wr0ng", "reader"}) {
        EXPECT_FALSE(m_Log.Contains(secret)) << m_Log.Text();
    }
    EXPECT_TRUE(m_Log.Contains(m_Server.Url("/private.vyr")));
}

class HttpsDownloadTest : public DownloadTest {
protected:
    HttpsDownloadTest()
        : m_Certificate(test::MakeCertificate(m_Keys.Path())), m_Secure(m_Certificate) {
        m_Secure.Routes().Get("/secure.vyr", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Model("secure model"), kBinary.data());
        });
        m_Secure.Start();
    }
    ~HttpsDownloadTest() override { DropDownload(); }

    test::ScratchFolder m_Keys;
    test::TestCertificate m_Certificate;
    test::LoopbackServer m_Secure;
};

TEST_F(HttpsDownloadTest, TrustedCertificateDownloads) {
    ModelDownload& download = Download({10s, m_Certificate.certificateFile.string()});

    EXPECT_EQ(Run(download, m_Secure.Url("/secure.vyr")).file, Target("secure.vyr").string());
    EXPECT_EQ(test::ReadFile(Target("secure.vyr")), Model("secure model"));
}

TEST_F(HttpsDownloadTest, UntrustedCertificateFails) {
    m_Folder.Write("secure.vyr", kOldModel);
    ModelDownload& download = Download();  // the system's store knows nothing of the test's key

    EXPECT_EQ(Run(download, m_Secure.Url("/secure.vyr")).error,
              "Connect failed(60):\n " + m_Secure.Url("/secure.vyr"));
    EXPECT_EQ(test::ReadFile(Target("secure.vyr")), kOldModel);
}

TEST_F(HttpsDownloadTest, CertificateFileFromTheEnvironment) {
    const char* previous = std::getenv("SSL_CERT_FILE");
    const std::string saved = previous ? previous : "";
    setenv("SSL_CERT_FILE", m_Certificate.certificateFile.c_str(), 1);
    ModelDownload::Settings settings = ModelDownload::DefaultSettings();
    if (previous) {
        setenv("SSL_CERT_FILE", saved.c_str(), 1);
    } else {
        unsetenv("SSL_CERT_FILE");
    }
    EXPECT_EQ(settings.timeout, 60s);

    EXPECT_EQ(Run(Download(settings), m_Secure.Url("/secure.vyr")).file,
              Target("secure.vyr").string());
}

}  // namespace
