// The desktop host as a real program: the test application, under a virtual X server, driven
// with xdotool and seen through the server's screen.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <string>
#include <thread>

#include "child_process.h"
#include "platform/ui/picture.h"
#include "tests/support/scratch_folder.h"
#include "x_window.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

// Colours are 0xRRGGBB without alpha, the form in which they are compared with the pixels read
// from the virtual screen.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlack = 0x000000;

// Writes a picture of one colour, 0xRRGGBB, with a different top left pixel.
void WritePng(const std::filesystem::path& file, int size, uint32_t colour, uint32_t corner) {
    // The cast comes first so that the whole product is computed in size_t. Three bytes a pixel: a
    // size of 16 gives 768 bytes.
    std::vector<unsigned char> rgb(static_cast<size_t>(size) * size * 3);
    // Counts pixels, not bytes; pixel 0 is the top left one, which DecodeFrame in the test
    // application looks at.
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
        const uint32_t c = i == 0 ? corner : colour;
        rgb[i * 3] = static_cast<unsigned char>(c >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(c >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(c);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tightly packed. A failed ASSERT leaves only
    // this function, and the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr));
}

// Holds what a run without a screen needs. Each test gets its own scratch folder for data,
// configuration and temporary files, so runs inside one test share settings while separate tests
// do not.
class DesktopHost : public testing::Test {
protected:
    std::map<std::string, std::string> Environment(const std::string& display) const {
        return {{"DISPLAY", display},
                {"WAYLAND_DISPLAY", ""},
                {"XDG_DATA_HOME", (m_Folder / "data").string()},
                {"XDG_CONFIG_HOME", (m_Folder / "config").string()},
                {"TMPDIR", m_Temp.string()},
                {"LANGUAGE", ""},
                {"LC_ALL", ""},
                {"LANG", "zh_TW.UTF-8"},
                {"SDL_AUDIODRIVER", "dummy"},
                // The X, D-Bus and GL libraries that SDL loads and unloads leave blocks that
                // LeakSanitizer cannot see the owner of; memory errors are still caught.
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    // Runs the program (the test application unless named) from the root folder.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& options,
                                        const std::string& display,
                                        const std::string& program = ORBEL_DESKTOP_DEMO,
                                        std::map<std::string, std::string> extra = {}) {
        // The first argument is the program itself, as argv[0]; the options follow it.
        std::vector<std::string> arguments = {program};
        arguments.insert(arguments.end(), options.begin(), options.end());
        auto environment = Environment(display);
        // map::merge leaves keys that the target already has, so an entry in extra wins over the
        // default of the same name, and the remaining defaults are added to it.
        extra.merge(environment);
        return std::make_unique<ChildProcess>(arguments, extra, "/");
    }

    test::ScratchFolder m_Folder;
    // Must stay declared after m_Folder: members are initialised in the order of their
    // declaration, and this initialiser already uses the scratch folder.
    std::filesystem::path m_Temp = [this] {
        std::filesystem::create_directories(m_Folder / "tmp");
        return m_Folder / "tmp";
    }();
};

// Adds a virtual screen and xdotool for the tests that press keys, move the mouse and look at
// pixels. Tests on the base class run even where neither tool is installed.
class DesktopHostUnderX : public DesktopHost {
protected:
    // A skip in SetUp also keeps the test body from running, so the helpers below may use m_X and
    // m_Xdotool without checking them.
    void SetUp() override {
        m_Xdotool = test::FindProgram("xdotool");
        if (m_Xdotool.empty()) GTEST_SKIP() << "xdotool is not installed";
        std::filesystem::create_directories(m_Folder / "screen");
        m_X = test::Xvfb::Start(m_Folder / "screen", 800, 600);
        if (!m_X) GTEST_SKIP() << "Xvfb is not installed or does not start";
    }

    // Runs one xdotool command to its end and returns its first line of output. Only the window
    // search uses that line; the other calls print nothing that matters. An exit code other than 0
    // marks the test as failed but does not stop it.
    std::string Xdo(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {m_Xdotool};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess xdo(command, {{"DISPLAY", m_X->Display()}});
        const auto line = xdo.WaitForLine("", 10s);
        EXPECT_EQ(xdo.Wait(10s), 0) << xdo.Errors();
        return line.value_or("");
    }

    // Waits until the screen shows the colour at the point.
    bool Shows(int x, int y, uint32_t colour) {
        // At most 100 looks with 50 ms between them, about five seconds. Polling is needed because
        // a frame reaches the screen some time after the program has printed its line. A pixel
        // that cannot be read compares unequal and is simply tried again.
        for (int i = 0; i < 100; ++i) {
            if (m_X->PixelAt(x, y) == colour) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The window is as large as the 800x600 screen, so the points given to xdotool are also window
    // points. It returns only after the red frame was looked for on the screen, so that input is
    // not sent to a window that has yet to appear.
    std::unique_ptr<ChildProcess> Launch(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> options = {"--size", "800x600"};
        options.insert(options.end(), extra.begin(), extra.end());
        auto demo = Start(options, m_X->Display());
        EXPECT_TRUE(demo->WaitForLine("launched")) << demo->Output() << demo->Errors();
        // The start of the frame rate measurement. It is taken before the wait for red, so that
        // wait counts as running time as well.
        m_Launched = std::chrono::steady_clock::now();
        EXPECT_TRUE(Shows(400, 300, kRed)) << std::hex << m_X->PixelAt(400, 300).value_or(0);
        return demo;
    }

    std::string m_Xdotool;
    std::unique_ptr<test::Xvfb> m_X;
    std::chrono::steady_clock::time_point m_Launched;
};

TEST_F(DesktopHostUnderX, TheMouseIsAFingerAndTheWheelAZoom) {
    auto demo = Launch();
    Xdo({"mousemove", "100", "200", "mousedown", "1"});
    // WaitForLine gives back the whole line, so the id and the position are checked too: the
    // mouse's finger has id 0 and lands exactly where the pointer was put.
    EXPECT_EQ(demo->WaitForLine("touch began"), "touch began 0 100 200");
    EXPECT_TRUE(Shows(400, 300, kGreen)) << "the application drew the finger's frame";
    Xdo({"mousemove", "150", "220"});
    EXPECT_TRUE(demo->WaitForLine("touches moved 1"));
    Xdo({"mouseup", "1"});
    EXPECT_TRUE(demo->WaitForLine("touches ended 1"));
    EXPECT_TRUE(Shows(400, 300, kRed));

    // One notch of the wheel up, one down: a zoom each way, and no finger lands.
    Xdo({"mousemove", "400", "300", "click", "4", "click", "5"});
    // A notch up is a factor of 1.1 and a notch down its inverse, 1 / 1.1 = 0.909, printed as
    // 0.91. The second wait carries on after the line that the first one found.
    EXPECT_EQ(demo->WaitForLine("zoomed"), "zoomed 1.10");
    EXPECT_EQ(demo->WaitForLine("zoomed"), "zoomed 0.91");
    // Output() holds everything said so far, including lines already waited for, so this counts
    // landings over the whole run: one from the button press and none from the wheel clicks.
    const std::string& said = demo->Output();
    size_t landed = 0;
    for (size_t at = said.find("touch began"); at != std::string::npos;
         at = said.find("touch began", at + 1)) {
        ++landed;
    }
    EXPECT_EQ(landed, 1U) << "only the mouse's finger landed";

    // Gives the loop a second to draw with no input, so that the rate does not rest on a handful
    // of frames.
    std::this_thread::sleep_for(1s);
    demo->Signal(SIGTERM);
    EXPECT_EQ(demo->Wait(), 0) << demo->Errors();
    const auto ran =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Launched).count();
    // It keeps to the director's 60 frames a second and does not race. How far it falls behind
    // is the machine's: with five times more busy threads than cores the software-rendered
    // frames came at 14 a second. A loop that waited for events between frames, as it does in
    // the background (250 ms), would draw fewer than 4.
    const auto frames = demo->WaitForLine("frames ");
    ASSERT_TRUE(frames);
    // Skips the seven characters of "frames ". For example, "frames 120" after 2.0 seconds is 60 a
    // second; the upper limit of 66 leaves a tenth for timing errors.
    const double perSecond = std::stod(frames->substr(7)) / ran;
    EXPECT_GT(perSecond, 5.0);
    EXPECT_LT(perSecond, 66.0);
}

TEST_F(DesktopHostUnderX, KeysFoldersAndTheEnd) {
    auto demo = Launch();
    const std::string storage = (m_Folder / "data/orbelviewer/models").string();
    // Launch has already waited for "launched", the last line of the start, so the lines searched
    // for here are complete.
    const std::string output = demo->Output();
    EXPECT_NE(output.find("storage " + storage + "\n"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_directory(storage));
    EXPECT_NE(output.find("language 15\n"), std::string::npos) << "zh_TW is traditional Chinese";
    const auto temp = output.find("temp " + (m_Temp / "orbelviewer-").string());
    ASSERT_NE(temp, std::string::npos) << output;
    // Cuts the path out of its line: 5 is the length of "temp ". With the line starting at 100 and
    // its newline at 140, this takes 35 characters from 105.
    const std::string tempFolder = output.substr(temp + 5, output.find('\n', temp) - temp - 5);
    EXPECT_TRUE(std::filesystem::is_directory(tempFolder));

    Xdo({"key", "Escape"});
    EXPECT_TRUE(demo->WaitForLine("key pressed 6"));
    EXPECT_TRUE(demo->WaitForLine("key released 6"));
    Xdo({"key", "a"});
    Xdo({"key", "BackSpace"});
    // The letter was sent before Backspace, so if it had been reported, its line would be the next
    // "key pressed" found here instead of 7.
    EXPECT_EQ(demo->WaitForLine("key pressed"), "key pressed 7")
        << "other keys are not the phone's";

    demo->Signal(SIGTERM);
    EXPECT_EQ(demo->Wait(), 0) << demo->Errors();
    // Checked only after Wait, because the folder exists for as long as the program runs.
    EXPECT_FALSE(std::filesystem::exists(tempFolder)) << "the temporary folder goes at the end";
}

TEST_F(DesktopHostUnderX, HidingTheWindowIsTheBackground) {
    auto demo = Launch();
    // This demo's own window, by its process as well as its title.
    const std::string window = Xdo({"search", "--sync", "--all", "--pid",
                                    std::to_string(demo->Pid()), "--name", "Orbelviewer test"});
    // The later steps need a window id: windowunmap takes it as text, and stoul would throw on a
    // string without a number.
    ASSERT_FALSE(window.empty());
    Xdo({"windowunmap", window});
    EXPECT_TRUE(demo->WaitForLine("background"));
    std::this_thread::sleep_for(500ms);  // the loop sleeps meanwhile
    Xdo({"windowmap", window});
    EXPECT_TRUE(demo->WaitForLine("foreground"));
    EXPECT_TRUE(Shows(400, 300, kRed));

    // Asks the window to close instead of sending a signal; this way out has to end with status 0
    // as well.
    ASSERT_TRUE(test::RequestWindowClose(m_X->Display(), std::stoul(window)))
        << "the window is gone: " << demo->Errors();
    EXPECT_EQ(demo->Wait(), 0) << demo->Errors();
}

TEST_F(DesktopHostUnderX, TheCameraPreviewSaysWhenItHasNoPicture) {
    auto demo = Launch();
    Xdo({"key", "BackSpace"});  // the application then starts the camera
    EXPECT_TRUE(demo->WaitForLine("background"));
    // The application clears to red or green, so black at the corner shows that the preview has
    // replaced its picture.
    ASSERT_TRUE(Shows(5, 5, kBlack));
    // The status line's white text lies near the bottom, the rest is black.
    const auto lit = [this](int y) {
        const auto row = m_X->Row(y);
        return std::count_if(row.begin(), row.end(),
                             [](uint32_t pixel) { return (pixel & 0xFF) > 0x80; });
    };
    // Two rows are added together so that the check does not hang on one exact text position.
    EXPECT_GT(lit(575) + lit(580), 5);
    EXPECT_EQ(lit(300), 0);
    Xdo({"key", "Escape"});
    EXPECT_TRUE(demo->WaitForLine("foreground"));
    EXPECT_TRUE(Shows(400, 300, kRed));
    EXPECT_EQ(demo->Output().find("key pressed 6"), std::string::npos)
        << "Escape closed the preview only";

    // The interrupt signal must end the program as cleanly as SIGTERM does in the other tests.
    demo->Signal(SIGINT);
    EXPECT_EQ(demo->Wait(), 0) << demo->Errors();
}

TEST_F(DesktopHostUnderX, TheCameraFeedsItsPictureUntilACodeIsRead) {
    const auto picture = m_Folder / "qr.png";
    // White with one pure blue pixel at the top left, which is the mark that DecodeFrame accepts
    // as a code.
    WritePng(picture, 16, 0xFFFFFF, 0x0000FF);
    auto demo = Launch({"--camera", picture.string()});
    Xdo({"key", "BackSpace"});
    EXPECT_TRUE(demo->WaitForLine("background")) << demo->Output() << demo->Errors();
    EXPECT_TRUE(demo->WaitForLine("frame 16x16 decoded"));
    // No key was sent after Backspace: the accepted frame alone closes the preview and brings the
    // application back.
    EXPECT_TRUE(demo->WaitForLine("foreground"));
    EXPECT_TRUE(Shows(400, 300, kRed));
}

// Built on the plain fixture, so it runs without Xvfb and xdotool.
TEST_F(DesktopHost, AScreenshotNeedsNoDisplay) {
    const auto shot = m_Folder / "shot.png";
    const auto started = std::chrono::steady_clock::now();
    auto demo = Start({"--size", "320x240", "--screenshot", shot.string()}, "");
    ASSERT_EQ(demo->Wait(30s), 0) << demo->Errors();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2s) << "it draws for two seconds";
    const std::string bytes = test::ReadFile(shot);
    const auto image = platform::decodePicture(
        {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, "shot.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 240);
    // The pixel in column 160 of row 120, at four bytes a pixel: (120 * 320 + 160) * 4 = 154240.
    // Its bytes are red, green, blue, alpha.
    const uint8_t* centre = &image->rgba[(120 * 320 + 160) * 4];
    EXPECT_EQ(std::vector<uint8_t>(centre, centre + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(DesktopHost, PackagedFilesSettingsLogAndMessages) {
    // An installation elsewhere, started from another folder: its files are found all the same.
    namespace fs = std::filesystem;
    // Resources lies beside bin here, and Start runs the copy from the root folder, so the asset
    // can only be found relative to the program and not to the working folder.
    fs::create_directories(m_Folder / "app/bin");
    const fs::path program = m_Folder / "app/bin/orbelviewer";
    fs::copy_file(ORBEL_DESKTOP_DEMO, program);
    const fs::path probe = m_Folder.Write("app/Resources/probe.txt", "packaged");
    const auto shot = (m_Folder / "shot.png").string();

    // Both runs use the same configuration folder. The first finds no setting and writes it, the
    // second must read it back, so their order matters.
    auto first = Start({"--screenshot", shot, "--verbose", "--size", "64x64"}, "", program.string(),
                       {{"DEMO_MESSAGE", "模型 missing"}});
    ASSERT_EQ(first->Wait(30s), 0) << first->Errors();
    // The waits follow the order in which the application prints: "asset" comes before
    // "installed".
    EXPECT_TRUE(first->WaitForLine("asset " + probe.string()));
    EXPECT_TRUE(first->WaitForLine("installed 0"));
    const std::string errors = first->Errors();
    EXPECT_NE(errors.find("Demo: 模型 missing\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("demo: launching"), std::string::npos) << "--verbose shows the debug log";
    EXPECT_TRUE(fs::is_regular_file(m_Folder / "config/orbelviewer/settings"));

    auto second = Start({"--screenshot", shot, "--size", "64x64"}, "", program.string());
    ASSERT_EQ(second->Wait(30s), 0) << second->Errors();
    EXPECT_TRUE(second->WaitForLine("installed 1")) << "the setting survived the restart";
    // The same debug line is logged in this run too, but without --verbose it must not show.
    EXPECT_EQ(second->Errors().find("demo: launching"), std::string::npos);
}

// Keeps two kinds of failure apart by exit status: 1 when the program cannot do its work (no
// display, a picture it cannot write) and 2 when the command line is wrong.
TEST_F(DesktopHost, WithoutADisplayOrWithABadOptionItSaysSoAndEnds) {
    auto noDisplay = Start({}, "");
    EXPECT_EQ(noDisplay->Wait(), 1);
    EXPECT_NE(noDisplay->Errors().find("no display"), std::string::npos) << noDisplay->Errors();

    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"--size", "big"}}) {
        auto bad = Start(options, "");
        EXPECT_EQ(bad->Wait(), 2);
        const std::string errors = bad->Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // The last word is the offending one in both cases: the unknown option itself, and "big"
        // as the value of --size. The message must quote it, and be one line long.
        EXPECT_NE(errors.find(options.back()), std::string::npos) << errors;
    }

    auto help = Start({"--help"}, "");
    EXPECT_EQ(help->Wait(), 0);
    EXPECT_NE(help->Output().find("--screenshot FILE"), std::string::npos);

    // The parent folders do not exist and are not made for the user, so writing the picture fails.
    auto unwritable = Start({"--screenshot", (m_Folder / "no/such/folder/shot.png").string()}, "");
    EXPECT_EQ(unwritable->Wait(30s), 1);
    EXPECT_NE(unwritable->Errors().find("cannot write"), std::string::npos) << unwritable->Errors();
}

}  // namespace
