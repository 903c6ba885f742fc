// fontconfig's answers kept between runs, end to end: a boot that takes them
// from the file draws exactly what a boot that asked fontconfig drew, in
// Latin and in CJK text, and a file that no longer holds, or that names a
// face that does not load, is not believed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gdi/font_match_cache.h"
#include "tests/support/device_runner.h"
#include "tests/support/temp_folder.h"

namespace gdi {
namespace {

namespace fs = std::filesystem;
using test_support::Picture;

class KeptFontAnswers : public ::testing::Test {
 protected:
  fs::path File() const { return m_cache.Path() / "pocketpc" / "font-matches"; }

  // The month view in a language, booted with the test's own cache folder.
  Picture Boot(const std::string& language, const std::string& name) {
    test_support::DeviceConfig config;
    config.language = language;
    config.environment = "XDG_CACHE_HOME=" + test_support::ShellQuoted(m_cache.Path().string());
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
    EXPECT_TRUE(file.matches.count("face regular Liberation Sans")) << language;
    if (std::string(language) == "0x0804") {
      EXPECT_TRUE(file.matches.count("cjk"));
    }
    const std::string text = test_support::ReadText(File());
    ExpectSamePicture(asked, Boot(language, "kept"), language);
    EXPECT_EQ(test_support::ReadText(File()), text) << "answers that hold are not written again";
  }
}

TEST_F(KeptFontAnswers, AnswersThatNoLongerHoldOrDoNotLoadAreNotBelieved) {
  Picture asked;
  const FontMatchFile truth = Asked("0x0409", asked);
  ASSERT_TRUE(truth.matches.count("face bold Liberation Sans"));
  const FaceChoice bold = truth.matches.at("face bold Liberation Sans");
  const fs::path notAFont = m_device.Root() / "not-a-font.ttf";
  std::ofstream(notAFont) << "not a font";
  const fs::path fifo = m_device.Root() / "fifo.ttf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  struct Case {
    const char* what;
    void (*spoil)(FontMatchFile& file, const FaceChoice& bold, const fs::path& notAFont, const fs::path& fifo);
  } cases[] = {
      {"a fact changed", [](FontMatchFile& f, const FaceChoice& b, const fs::path&, const fs::path&) {
         f.matches["face regular Liberation Sans"] = b;   // the lie it would tell
         f.facts.back() += " (another)";
       }},
      {"a watched path changed", [](FontMatchFile& f, const FaceChoice& b, const fs::path&, const fs::path&) {
         f.matches["face regular Liberation Sans"] = b;
         f.paths.begin()->second = "1.2.3.4.5.6";
       }},
      {"a face file that is no font", [](FontMatchFile& f, const FaceChoice&, const fs::path& n, const fs::path&) {
         f.matches["face regular Liberation Sans"].file = n.string();
         f.paths[n.string()] = PathIdentity(n.string());
       }},
      {"a face file that is a FIFO", [](FontMatchFile& f, const FaceChoice&, const fs::path&, const fs::path& p) {
         f.matches["face regular Liberation Sans"].file = p.string();
         f.paths[p.string()] = PathIdentity(p.string());
       }},
  };
  for (const Case& c : cases) {
    FontMatchFile spoiled = truth;
    c.spoil(spoiled, bold, notAFont, fifo);
    ASSERT_TRUE(WriteFontMatches(File().string(), spoiled));
    ExpectSamePicture(asked, Boot("0x0409", "spoiled"), c.what);
    std::optional<FontMatchFile> rewritten = ReadFontMatches(File().string());
    ASSERT_TRUE(rewritten) << c.what;
    EXPECT_EQ(rewritten->matches.at("face regular Liberation Sans"), truth.matches.at("face regular Liberation Sans"))
        << c.what;
  }
}

}  // namespace
}  // namespace gdi
