/*
 * Starts the program's form in a directory where at most one picture file has been spoilt, and
 * checks what the user is told and which pictures remain. SetUp writes three good bitmaps and
 * makes their directory current, because the form opens them by relative name. Each row of the
 * table then spoils one file, or none, before the form is created. Afterwards the controls are
 * worked to show that the missing pictures cause no second error.
 */
#include "app/vellRastrum.h"

#include "platform/graphics/bmp/BmpWriter.h"
#include "samples/Samples.h"
#include "support/posix/SpecialFiles.h"
#include "ui/UiSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

namespace vell {
namespace {

enum class State { Loaded, Empty, Absent };

// Absent means that no picture object exists, Empty that one exists but holds no image.
State Of(const std::unique_ptr<TRastrum>& picture)
{
    if (!picture)
        return State::Absent;
    return picture->Empty() ? State::Empty : State::Loaded;
}

struct StartUpCase {
    const char* Name;
    // Names the row in test output in place of its bytes.
    friend void PrintTo(const StartUpCase& row, std::ostream* os) { *os << row.Name; }
    const char* File;          // the file spoilt, or null
    const char* Content;       // its bytes; null for a missing file
    // When not 0, Content only has to be non-null: the bytes come from the good file that SetUp
    // wrote.
    std::size_t Keep;          // for a truncated copy, the bytes kept
    const char* Message;       // the one error expected, or null
    State Landscape, Leafs, Work, Lens;
    bool Fifo = false;         // the file is replaced by a FIFO with no writer
};

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class StartUpTest : public ::testing::TestWithParam<StartUpCase> {
protected:
    void SetUp() override
    {
        // The row name and the process id keep test processes that run side by side out of each
        // other's files.
        directory = std::filesystem::temp_directory_path() / ("vell-start-" + std::string(GetParam().Name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        WriteFile(directory / "landscape.bmp", EncodeBmp(samples::MakeLandscape()));
        WriteFile(directory / "leafs.bmp", EncodeBmp(samples::MakeLeafs()));
        WriteFile(directory / "lens.bmp", EncodeBmp(samples::MakeLens()));
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
    }
    void TearDown() override
    {
        // The form goes first, then the old directory comes back, and only then are the files
        // removed. Left inside a removed directory, the next SetUp would fail when it asks for the
        // current path.
        Application->DestroyForms();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path directory, previous;
};

TEST_P(StartUpTest, ReportsOneFailureAndOpensWithWhatItHas)
{
    const StartUpCase& c = GetParam();
    if (c.File) {
        const std::filesystem::path spoilt = directory / c.File;
        // Fifo is tested before Content because a FIFO row also has null Content and would
        // otherwise count as a missing file.
        if (c.Fifo) {
            std::filesystem::remove(spoilt);
            test::MakeFifo(spoilt);
        } else if (!c.Content)
            std::filesystem::remove(spoilt);
        else if (c.Keep) {
            std::vector<std::uint8_t> bytes(c.Keep);
            // The temporary stream closes at the end of this statement, before WriteFile opens the
            // same path and cuts it to nothing.
            std::ifstream(spoilt, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(c.Keep));
            WriteFile(spoilt, bytes);
        } else
            WriteFile(spoilt, std::vector<std::uint8_t>(c.Content, c.Content + std::strlen(c.Content)));
    }

    // Stands before CreateForm so that it records the errors raised while the form loads its
    // pictures.
    test::ErrorLog errors;
    Application->CreateForm(Form_vell);
    ASSERT_NE(Form_vell, nullptr);
    if (c.Message) {
        // An ASSERT, since the next line reads element 0.
        ASSERT_EQ(errors.Messages.size(), 1u);
        EXPECT_EQ(ErrorBoxText(errors.Messages[0]), c.Message);
    } else
        EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(Of(Form_vell->Landscape), c.Landscape);
    EXPECT_EQ(Of(Form_vell->Leafs), c.Leafs);
    EXPECT_EQ(Of(Form_vell->Work), c.Work);
    EXPECT_EQ(Of(Form_vell->Lens), c.Lens);
    // Raw pointers, because the list could not copy the form's unique_ptrs.
    for (const auto& picture : {Form_vell->Landscape.get(), Form_vell->Leafs.get(), Form_vell->Work.get(), Form_vell->Lens.get()})
        if (picture && !picture->Empty()) {
            EXPECT_EQ(picture->PixelFormat(), TPixelFormat::pf24bit);
        }

    // The window opens and every control works without another error.
    Form_vell->Show();
    test::ProcessFor(20);
    Form_vell->TrackBar1->SetFocus();
    QTest::keyClick(Widget(*Form_vell->TrackBar1), Qt::Key_PageUp);
    Form_vell->TrackBar3->SetFocus();
    QTest::keyClick(Widget(*Form_vell->TrackBar3), Qt::Key_PageDown);
    Form_vell->button_blur->Click();
    Form_vell->Button2->Click();
    // Calls the tick handler directly, so one noise pass runs without the timer being switched on.
    Form_vell->Button1Click(Form_vell->Timer1);
    Widget(*Form_vell)->repaint();
    // The log still holds the start-up message, so a failing row stays at 1 and does not return to
    // 0.
    EXPECT_EQ(errors.Messages.size(), c.Message ? 1u : 0u);
    Form_vell->Close();
}

// The rows also fix the loading order: a picture that fails is left Empty and those after it
// Absent. A bad leafs.bmp therefore leaves Work and Lens absent although their own files are good.
INSTANTIATE_TEST_SUITE_P(Files, StartUpTest,
    ::testing::Values(
        StartUpCase{"all_present", nullptr, nullptr, 0, nullptr, State::Loaded, State::Loaded, State::Loaded, State::Loaded},
        StartUpCase{"lens_missing", "lens.bmp", nullptr, 0, "Cannot open file lens.bmp.", State::Loaded, State::Loaded, State::Loaded, State::Empty},
        StartUpCase{"lens_fifo", "lens.bmp", nullptr, 0, "Cannot open file lens.bmp.", State::Loaded, State::Loaded, State::Loaded, State::Empty, true},
        StartUpCase{"landscape_missing", "landscape.bmp", nullptr, 0, "Cannot open file landscape.bmp.", State::Empty, State::Absent, State::Absent, State::Absent},
        StartUpCase{"leafs_not_bm", "leafs.bmp", "PK this is no bitmap", 0, "Bitmap image is not valid.", State::Loaded, State::Empty, State::Absent, State::Absent},
        StartUpCase{"lens_truncated", "lens.bmp", "", 1000, "Stream read error.", State::Loaded, State::Loaded, State::Loaded, State::Empty},
        StartUpCase{"leafs_empty_file", "leafs.bmp", "", 0, nullptr, State::Loaded, State::Empty, State::Loaded, State::Loaded}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vell
