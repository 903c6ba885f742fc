// fontconfig's answers kept between runs, end to end: a boot that takes them
// from the file draws exactly what a boot that asked fontconfig drew, in
// Latin and in CJK text, and a file that no longer holds, or that names a
// face that does not load, is not believed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/gdi/font_match_cache.h"
#include "tests/support/device_runner.h"
#include "tests/support/temp_folder.h"

namespace gdi {
namespace {

namespace fs = std::filesystem;
using test_support::Picture;

// The requests of the calendar's two faces.
const std::string kRegular = "face regular upright Liberation Sans";
const std::string kBold = "face bold upright Liberation Sans";

class KeptFontAnswers : public ::testing::Test {
 protected:
  fs::path File() const { return m_cache.Path() / "pocketpc" / "font-matches"; }

  // The month view in a language, booted with the test's own cache folder
  // (and more environment assignments, when given).
  Picture Boot(const std::string& language, const std::string& name, const std::string& environment = "") {
    test_support::DeviceConfig config;
    config.language = language;
    config.environment = "XDG_CACHE_HOME=" + test_support::ShellQuoted(m_cache.Path().string()) + " " + environment;
    EXPECT_EQ(m_device.Run(config, {"SHOT " + name}), 0) << m_device.Output();
    return m_device.Shot(name);
  }

  // A kept file as fontconfig left it, for a language.
  FontMatchFile Asked(const std::string& language, Picture& picture) {
    fs::remove(File());
    picture = Boot(language, "asked");
    std::optional<FontMatchFile> file = ReadFontMatches(File().string());
    EXPECT_TRUE(file) << "no kept answers after a boot";
    return file.value_or(FontMatchFile{});
  }

  test_support::DeviceRunner m_device{"font-answers"};
  test_support::TempFolder m_cache{"font-cache"};
};

void ExpectSamePicture(const Picture& a, const Picture& b, const std::string& what) {
  ASSERT_TRUE(a.Valid() && b.Valid()) << what;
  EXPECT_TRUE(a.width == b.width && a.height == b.height && a.pixels == b.pixels) << what;
}

TEST_F(KeptFontAnswers, ABootFromKeptAnswersDrawsWhatFontconfigChose) {
  for (const char* language : {"0x0409", "0x0804"}) {
    Picture asked;
    FontMatchFile file = Asked(language, asked);
    EXPECT_TRUE(file.matches.count(kRegular)) << language;
    if (std::string(language) == "0x0804") {
      EXPECT_TRUE(file.matches.count("cjk"));
    }
    struct stat before;
    ASSERT_EQ(stat(File().c_str(), &before), 0);
    ExpectSamePicture(asked, Boot(language, "kept"), language);
    struct stat after;
    ASSERT_EQ(stat(File().c_str(), &after), 0);
    EXPECT_TRUE(before.st_ino == after.st_ino && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
                before.st_mtim.tv_nsec == after.st_mtim.tv_nsec)
        << "answers that hold are not written again";
  }
}

TEST_F(KeptFontAnswers, AnswersWhoseStampHoldsAreTakenAsTheyStand) {
  Picture asked;
  FontMatchFile file = Asked("0x0409", asked);
  ASSERT_TRUE(file.matches.count(kBold));
  file.matches[kRegular] = file.matches.at(kBold);   // a face fontconfig would not choose
  ASSERT_TRUE(WriteFontMatches(File().string(), file));
  const Picture taken = Boot("0x0409", "taken");
  ASSERT_TRUE(taken.Valid());
  EXPECT_NE(taken.pixels, asked.pixels) << "the boot asked fontconfig instead of taking the kept answers";
}

TEST_F(KeptFontAnswers, AnswersThatNoLongerHoldOrDoNotLoadAreNotBelieved) {
  Picture asked;
  const FontMatchFile truth = Asked("0x0409", asked);
  ASSERT_TRUE(truth.matches.count(kBold));
  const FaceChoice bold = truth.matches.at(kBold);
  const fs::path notAFont = m_device.Root() / "not-a-font.ttf";
  std::ofstream(notAFont) << "not a font";
  const fs::path fifo = m_device.Root() / "fifo.ttf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  struct Case {
    const char* what;
    void (*spoil)(FontMatchFile& file, const FaceChoice& bold, const fs::path& notAFont, const fs::path& fifo);
  } cases[] = {
      {"a fact changed", [](FontMatchFile& f, const FaceChoice& b, const fs::path&, const fs::path&) {
         f.matches[kRegular] = b;   // the lie it would tell
         f.facts.back() += " (another)";
       }},
      {"a watched path changed", [](FontMatchFile& f, const FaceChoice& b, const fs::path&, const fs::path&) {
         f.matches[kRegular] = b;
         f.paths.begin()->second = "1.2.3.4.5.6";
       }},
      {"a face file that is no font", [](FontMatchFile& f, const FaceChoice&, const fs::path& n, const fs::path&) {
         f.matches[kRegular].file = n.string();
         f.paths[n.string()] = PathIdentity(n.string());
       }},
      {"a face file that is a FIFO", [](FontMatchFile& f, const FaceChoice&, const fs::path&, const fs::path& p) {
         f.matches[kRegular].file = p.string();
         f.paths[p.string()] = PathIdentity(p.string());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontMatchFile spoiled = truth;
    c.spoil(spoiled, bold, notAFont, fifo);
    ASSERT_TRUE(WriteFontMatches(File().string(), spoiled));
    ExpectSamePicture(asked, Boot("0x0409", "spoiled"), c.what);
    std::optional<FontMatchFile> rewritten = ReadFontMatches(File().string());
    ASSERT_TRUE(rewritten) << c.what;
    EXPECT_EQ(rewritten->matches.at(kRegular), truth.matches.at(kRegular))
        << c.what;
  }
}

// Fonts found through XDG_DATA_DIRS: once the variable is gone, so are they,
// though no watched path changed.
TEST_F(KeptFontAnswers, FontsFromTheDataFoldersOfAnotherEnvironmentAreNotBelieved) {
  Picture asked;
  const FontMatchFile truth = Asked("0x0409", asked);
  ASSERT_TRUE(truth.matches.count(kRegular));
  const fs::path data = m_cache.Path() / "data";
  fs::create_directories(data / "fonts");
  fs::copy_file(truth.matches.at(kRegular).file, data / "fonts" / "Copy-Regular.ttf");
  // Answers are not kept while a font folder changed within the last second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  fs::remove(File());
  Boot("0x0409", "other", "XDG_DATA_DIRS=" + test_support::ShellQuoted(data.string()));
  ExpectSamePicture(asked, Boot("0x0409", "again"), "without the data folder");
  std::optional<FontMatchFile> kept = ReadFontMatches(File().string());
  ASSERT_TRUE(kept && kept->matches.count(kRegular));
  EXPECT_EQ(kept->matches.at(kRegular).file.rfind(data.string(), 0), std::string::npos)
      << "a face of the other environment's data folder is still kept";
}

}  // namespace
}  // namespace gdi
