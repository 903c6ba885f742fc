#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "platform/gdi/font_match_cache.h"
#include "platform/kernel/dpi_scaling.h"
#include "platform/kernel/host_folders.h"
#include "platform/kernel/wide_text.h"

namespace gdi {

struct FaceEntry {
  FT_Face face = nullptr;
  int weight = FC_WEIGHT_REGULAR;   // fontconfig weight of the face file
  bool italic = false;
  std::string family;
};

namespace {

constexpr int kMaxEmPixels = 512;   // larger requests are held here: a glyph cache, not a poster printer

// What FontFor's answer depends on, straight from the LOGFONT: the face
// name as given, the height (with the dpi when it is 0), bold and italic.
struct Request {
  std::array<WCHAR, LF_FACESIZE> face{};
  LONG height = 0;
  int dpi = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const Request& o) const {
    return height == o.height && dpi == o.dpi && bold == o.bold && italic == o.italic && face == o.face;
  }
};

struct RequestHash {
  size_t operator()(const Request& r) const {
    size_t h = std::hash<long long>()((static_cast<long long>(r.height) << 20) ^ (r.dpi << 2) ^ (r.bold << 1) ^
                                      static_cast<long long>(r.italic));
    for (WCHAR c : r.face) {
      if (c == 0) break;
      h = h * 31 + c;
    }
    return h;
  }
};

// Starts fontconfig with the configuration FcInit would load: the same
// files, rules and fonts, so every match is the same. FcInit also parses every
// file of fontconfig's template folder (conf.avail), only to describe them,
// which is about half of its start. Falls back to FcInit when that
// configuration cannot be loaded as it stands (FcInit then applies its own
// fallbacks).
bool StartFontconfig() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return FcInit() == FcTrue;
  bool started = FcConfigParseAndLoad(config, nullptr, FcTrue) == FcTrue;
  if (started) {
    FcStrList* cacheDirs = FcConfigGetCacheDirs(config);
    started = cacheDirs != nullptr && FcStrListNext(cacheDirs) != nullptr;
    if (cacheDirs != nullptr) FcStrListDone(cacheDirs);
  }
  // The current configuration takes a reference of its own (fontconfig 2.14,
  // the version the build requires).
  started = started && FcConfigBuildFonts(config) == FcTrue && FcConfigSetCurrent(config) == FcTrue;
  FcConfigDestroy(config);
  return started || FcInit() == FcTrue;
}

// What fontconfig's answers depend on besides files: its version, the
// program name and locale it matches for, and the environment it reads.
std::vector<std::string> FontconfigFacts() {
  std::vector<std::string> facts;
  facts.push_back("fontconfig " + std::to_string(FcGetVersion()));
  // fontconfig's program name is the executable's file name, whatever
  // name the program was started by.
  char exe[4096];
  ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string program = length > 0 ? std::string(exe, static_cast<size_t>(length)) : "";
  facts.push_back("program " + program.substr(program.rfind('/') + 1));
  const char* locale = setlocale(LC_CTYPE, nullptr);
  facts.push_back(std::string("locale ") + (locale != nullptr ? locale : ""));
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "FC_DEBUG", "LANG",
                           "LANGUAGE", "LC_ALL", "LC_CTYPE", "HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                           "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CACHE_HOME", "XDG_CURRENT_DESKTOP",
                           "SOURCE_DATE_EPOCH"}) {
    const char* value = std::getenv(name);
    std::string fact = std::string("env ") + name;
    fact.append(value != nullptr ? "=" : " unset").append(value != nullptr ? value : "");
    facts.push_back(std::move(fact));
  }
  return facts;
}

// The host paths whose change can change an answer of the running
// fontconfig: its configuration files and folders with the folders holding
// them, the places of a user's own configuration (also while absent), and
// its font folders (a font added or removed changes its folder).
std::set<std::string> FontconfigPaths() {
  std::set<std::string> paths;
  auto take = [&paths](FcStrList* list, bool withFolder) {
    if (list == nullptr) return;
    while (FcChar8* item = FcStrListNext(list)) {
      std::string path(reinterpret_cast<const char*>(item));
      paths.insert(path);
      size_t slash = path.rfind('/');
      if (withFolder && slash != std::string::npos && slash > 0) paths.insert(path.substr(0, slash));
    }
    FcStrListDone(list);
  };
  FcConfig* config = FcConfigGetCurrent();
  take(FcConfigGetConfigFiles(config), true);
  take(FcConfigGetConfigDirs(config), true);
  take(FcConfigGetFontDirs(config), false);
  const std::string userConfig = kernel::UserFolder("XDG_CONFIG_HOME", ".config");
  if (!userConfig.empty()) {
    for (const char* place : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) {
      paths.insert(userConfig + place);
    }
  }
  const std::string home = kernel::HomeFolder();
  if (!home.empty()) {
    paths.insert(home + "/.fonts.conf");
    paths.insert(home + "/.fonts.conf.d");
  }
  return paths;
}

// All font state of the device in one place; freed at exit. fontconfig is
// started only when a question has no kept answer.
struct FontLibrary {
  FT_Library ft = nullptr;
  bool fcStarted = false;
  bool fcReady = false;
  timespec fcStartTime{};
  std::map<std::string, std::unique_ptr<FaceEntry>> faces;   // by "file#index"
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<ScaledFont>> fonts;
  std::map<std::tuple<std::string, bool, bool>, FaceEntry*> matches;   // answers, by request
  std::unordered_map<char32_t, FaceEntry*> fallback;         // null: no face has it
  std::unordered_map<Request, ScaledFont*, RequestHash> answers;   // FontFor's, into fonts
  FaceEntry* cjk = nullptr;
  bool cjkLooked = false;
  std::string keptPath;                    // the file of answers kept between runs
  std::optional<FontMatchFile> kept;       // its answers, while its stamp holds

  FontLibrary() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    keptPath = FontMatchCachePath();
    if (!keptPath.empty()) {
      RemoveStaleFontMatchTemporaries(keptPath);
      kept = ReadFontMatches(keptPath);
    }
    if (kept && !StampHolds(*kept, FontconfigFacts())) kept.reset();
  }
  ~FontLibrary() {
    answers.clear();
    fonts.clear();
    for (auto& [key, entry] : faces) FT_Done_Face(entry->face);
    faces.clear();
    if (ft != nullptr) FT_Done_FreeType(ft);
    if (fcReady) FcFini();
  }

  bool Fontconfig() {
    if (!fcStarted) {
      fcStarted = true;
      clock_gettime(CLOCK_REALTIME, &fcStartTime);
      fcReady = StartFontconfig();
    }
    return fcReady;
  }

  // Keeps fontconfig's answer to a request for later runs, with the stamp of
  // the configuration that gave it. Not kept when a watched path changed
  // since fontconfig started, or within the second before (file times come
  // from a coarser clock, or another machine's): the answer may come from
  // the old state.
  void Keep(const std::string& request, const FaceChoice& choice) {
    if (keptPath.empty()) return;
    FontMatchFile file;
    file.facts = FontconfigFacts();
    // The answers read at start still hold only if nothing changed since.
    if (kept && StampHolds(*kept, file.facts)) file.matches = kept->matches;
    file.matches[request] = choice;
    std::set<std::string> paths = FontconfigPaths();
    for (const auto& [name, answer] : file.matches) paths.insert(answer.file);
    for (const std::string& path : paths) {
      timespec changed;
      file.paths[path] = PathIdentity(path, &changed);
      if (std::make_pair(changed.tv_sec, changed.tv_nsec) >= std::make_pair(fcStartTime.tv_sec - 1, fcStartTime.tv_nsec)) {
        return;
      }
    }
    if (WriteFontMatches(keptPath, file)) kept = std::move(file);
  }
};

FontLibrary& Library() {
  static FontLibrary library;
  return library;
}

// The face of a choice, loaded once; null when the file does not load.
FaceEntry* LoadFace(const FaceChoice& choice) {
  FontLibrary& lib = Library();
  std::string key = choice.file + "#" + std::to_string(choice.index);
  auto it = lib.faces.find(key);
  if (it != lib.faces.end()) return it->second.get();
  struct stat st;   // only a regular file: a FIFO would hang the open
  FT_Face face = nullptr;
  if (stat(choice.file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      FT_New_Face(lib.ft, choice.file.c_str(), choice.index, &face) != 0) {
    return nullptr;
  }
  auto made = std::make_unique<FaceEntry>();
  made->face = face;
  made->weight = choice.weight;
  made->italic = choice.slant != FC_SLANT_ROMAN;
  made->family = choice.family;
  FaceEntry* entry = made.get();
  lib.faces.emplace(key, std::move(made));
  return entry;
}

// The face file fontconfig chooses for a pattern.
std::optional<FaceChoice> MatchWithFontconfig(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match == nullptr) return std::nullopt;
  std::optional<FaceChoice> choice;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    choice.emplace();
    choice->file = reinterpret_cast<const char*>(file);
    choice->weight = FC_WEIGHT_REGULAR;
    choice->slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &choice->index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &choice->weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &choice->slant);
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
      choice->family = reinterpret_cast<const char*>(family);
    }
  }
  FcPatternDestroy(match);
  return choice;
}

// The face for a request: the answer kept from an earlier run while its
// stamp holds, else fontconfig's (pattern makes the question), kept in turn.
FaceEntry* Answer(const std::string& request, const std::function<FcPattern*()>& pattern) {
  FontLibrary& lib = Library();
  if (lib.ft == nullptr) return nullptr;
  if (lib.kept) {
    auto known = lib.kept->matches.find(request);
    if (known != lib.kept->matches.end()) {
      if (FaceEntry* entry = LoadFace(known->second)) return entry;
      lib.kept.reset();   // a kept face that no longer loads: trust none of them
    }
  }
  if (!lib.Fontconfig()) return nullptr;
  FcPattern* question = pattern();
  std::optional<FaceChoice> choice = MatchWithFontconfig(question);
  FcPatternDestroy(question);
  FaceEntry* entry = choice ? LoadFace(*choice) : nullptr;
  if (entry != nullptr) lib.Keep(request, *choice);
  return entry;
}

FaceEntry* FindFace(const std::string& family, bool bold, bool italic) {
  FontLibrary& lib = Library();
  auto known = lib.matches.find(std::make_tuple(family, bold, italic));
  if (known != lib.matches.end()) return known->second;
  std::string request = std::string("face ") + (bold ? "bold" : "regular") + (italic ? " italic " : " upright ") + family;
  FaceEntry* entry = Answer(request, [&] {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
  });
  lib.matches.emplace(std::make_tuple(family, bold, italic), entry);
  return entry;
}

bool HasChar(FaceEntry* entry, char32_t c) { return entry != nullptr && FT_Get_Char_Index(entry->face, c) != 0; }

FaceEntry* FallbackFor(char32_t c) {
  FontLibrary& lib = Library();
  auto it = lib.fallback.find(c);
  if (it != lib.fallback.end()) return it->second;
  if (!lib.cjkLooked) {
    lib.cjkLooked = true;
    lib.cjk = Answer("cjk", [] {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
      return pattern;
    });
  }
  FaceEntry* found = nullptr;
  if (HasChar(lib.cjk, c)) {
    found = lib.cjk;
  } else if (lib.ft != nullptr && lib.Fontconfig()) {
    // Characters neither face holds are rare: asked of fontconfig each run.
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    std::optional<FaceChoice> choice = MatchWithFontconfig(pattern);
    FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    FaceEntry* candidate = choice ? LoadFace(*choice) : nullptr;
    if (HasChar(candidate, c)) found = candidate;
  }
  lib.fallback.emplace(c, found);
  return found;
}

std::string FamilyForFaceName(const LOGFONT& font) {
  const WCHAR* face = font.lfFaceName;
  std::string name = kernel::Utf16ToUtf8(std::u16string_view(face, std::find(face, face + LF_FACESIZE, 0) - face));
  static const char* const kDialogFaces[] = {"", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "System", "Arial",
                                             "MS Sans Serif", "Helvetica"};
  for (const char* alias : kDialogFaces) {
    if (strcasecmp(name.c_str(), alias) == 0) return "Liberation Sans";
  }
  return name;
}

struct WinMetrics {
  double ascent;    // font units
  double descent;   // font units, positive
  double lineGap;
  double avgWidth;  // 0 when the face does not say
};

WinMetrics MetricsOf(FT_Face face) {
  WinMetrics m{static_cast<double>(face->ascender), static_cast<double>(-face->descender),
               static_cast<double>(face->height - (face->ascender - face->descender)), 0};
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.ascent = os2->usWinAscent;
      m.descent = os2->usWinDescent;
    }
    m.avgWidth = os2->xAvgCharWidth;
  }
  if (m.ascent + m.descent <= 0) {
    m.ascent = face->units_per_EM * 0.8;
    m.descent = face->units_per_EM * 0.2;
  }
  m.lineGap = std::max(0.0, m.lineGap);
  return m;
}

}  // namespace

const char* ScaledFont::FamilyName() const { return face_->family.c_str(); }

const Glyph& ScaledFont::GlyphFor(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph& g = glyphs_[c];
  if (c < 0x20 || c == 0x7F) return g;   // control characters: no ink, no width

  FaceEntry* entry = face_;
  if (!HasChar(entry, c)) {
    if (FaceEntry* other = FallbackFor(c)) entry = other;
  }
  FT_Face face = entry->face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_)) != 0) return g;
  FT_UInt index = FT_Get_Char_Index(face, c);   // 0: the face's missing-glyph box
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (bold_ && entry->weight < FC_WEIGHT_DEMIBOLD) FT_GlyphSlot_Embolden(slot);
  if (italic_ && !entry->italic) FT_GlyphSlot_Oblique(slot);
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    std::copy(src, src + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
  }
  return g;
}

namespace {

ScaledFont* MakeFontFor(const LOGFONT& font);

}  // namespace

// Text calls ask for the same few fonts over and over: the answer is kept
// by request, so the face lookup, its OS/2 table and the key are built once.
ScaledFont* FontFor(const LOGFONT& font) {
  Request request;
  for (size_t i = 0; i < LF_FACESIZE && font.lfFaceName[i] != 0; ++i) request.face[i] = font.lfFaceName[i];
  request.height = font.lfHeight;
  request.dpi = font.lfHeight == 0 ? device::CurrentSettings().dpiY : 0;
  request.bold = font.lfWeight >= FW_SEMIBOLD;
  request.italic = font.lfItalic != 0;
  auto& answers = Library().answers;
  auto known = answers.find(request);
  if (known != answers.end()) return known->second;
  ScaledFont* made = MakeFontFor(font);
  if (made != nullptr) answers.emplace(request, made);
  return made;
}

namespace {

ScaledFont* MakeFontFor(const LOGFONT& font) {
  FontLibrary& lib = Library();
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  const bool italic = font.lfItalic != 0;
  FaceEntry* entry = FindFace(FamilyForFaceName(font), bold, italic);
  if (entry == nullptr) return nullptr;
  FT_Face face = entry->face;
  const WinMetrics wm = MetricsOf(face);
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;

  FontMetrics m;
  int height = font.lfHeight;
  if (height == 0) {
    height = -device::ScaleY(12);
  }
  if (height < 0) {
    m.emPixels = std::clamp(-height, 1, kMaxEmPixels);
    m.ascent = static_cast<int>(std::ceil(wm.ascent * m.emPixels / upem));
    m.descent = static_cast<int>(std::ceil(wm.descent * m.emPixels / upem));
  } else {
    int cell = std::clamp(height, 1, kMaxEmPixels);
    m.ascent = static_cast<int>(std::lround(wm.ascent * cell / (wm.ascent + wm.descent)));
    m.descent = cell - m.ascent;
    m.emPixels = std::max(1, static_cast<int>(std::lround(upem * cell / (wm.ascent + wm.descent))));
  }
  auto key = std::make_tuple(entry->family + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(entry)),
                             std::clamp(height, -kMaxEmPixels, kMaxEmPixels), bold, italic);
  auto it = lib.fonts.find(key);
  if (it != lib.fonts.end()) return it->second.get();

  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - m.emPixels);
  m.externalLeading = static_cast<int>(std::lround(wm.lineGap * m.emPixels / upem));
  m.weight = font.lfWeight > 0 ? font.lfWeight : FW_NORMAL;
  m.italic = italic;
  m.maxCharWidth = static_cast<int>(std::ceil(face->max_advance_width * m.emPixels / upem));
  auto made = std::make_unique<ScaledFont>(entry, m.emPixels, bold, italic, m);
  if (wm.avgWidth > 0) made->SetAverageWidth(static_cast<int>(std::lround(wm.avgWidth * m.emPixels / upem)));
  ScaledFont* result = made.get();
  lib.fonts.emplace(key, std::move(made));
  if (result->Metrics().aveCharWidth == 0) {
    // No OS/2 average: the width of 'x', as GDI falls back to.
    result->SetAverageWidth(result->Advance(U'x'));
  }
  return result;
}

}  // namespace

}  // namespace gdi
