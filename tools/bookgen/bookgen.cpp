// Generates the four PDF books from the course content at build time:
//   bookgen DATA.json FONT_DIR OUT_DIR
// DATA.json is the snapshot written by inputs.mjs (kana table, vocabulary
// catalogue, the books' own texts); FONT_DIR holds the app's font files, the
// only fonts the layout may use. Text is laid out by Pango (HarfBuzz shaping,
// FriBidi ordering) and drawn on Cairo's PDF surface, which embeds and subsets
// the fonts and keeps the text extractable.
//
// The output depends on the inputs only: the creation date comes from
// SOURCE_DATE_EPOCH (a fixed date without it) and nothing else varies
// between runs.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// A4 in points.
constexpr double kPageW = 595.276;
constexpr double kPageH = 841.89;
constexpr double kMargin = 48;
constexpr double kTop = 54;
constexpr double kBottom = kPageH - 64;
constexpr double kWidth = kPageW - 2 * kMargin;

struct Rgb {
  double r, g, b;
};
constexpr Rgb kInk{0.13, 0.13, 0.16};
constexpr Rgb kMuted{0.40, 0.40, 0.45};
constexpr Rgb kAccent{0.62, 0.16, 0.22};  // the app's deep red
constexpr Rgb kRule{0.80, 0.78, 0.76};
constexpr Rgb kFaint{0.80, 0.80, 0.82};
constexpr Rgb kBand{0.96, 0.94, 0.92};

// Font stacks: Persian and Latin text in Vazirmatn (Japanese falls through to
// Noto Sans JP), Japanese words in Noto Sans JP, the large kana in Noto Serif JP.
constexpr const char* kBody = "Vazirmatn, Noto Sans JP";
constexpr const char* kJapanese = "Noto Sans JP, Vazirmatn";
constexpr const char* kGlyph = "Noto Serif JP";

struct Style {
  const char* family = kBody;
  double size = 11;
  bool bold = false;
  Rgb color = kInk;
};

std::string faDigits(long n) {
  static const char* digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string s = std::to_string(n), out;
  for (char c : s) out += (c >= '0' && c <= '9') ? digits[c - '0'] : std::string(1, c);
  return out;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

std::string str(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One PDF document being laid out. Every book is laid out twice: a first
// pass without drawing finds the page each section starts on (for the
// contents and the outline), the second draws.
class Doc {
 public:
  Doc(PangoFontMap* fontMap, const std::string& path, bool draw) : draw_(draw) {
    if (draw_) {
      surface_ = cairo_pdf_surface_create(path.c_str(), kPageW, kPageH);
    } else {
      surface_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    }
    cr_ = cairo_create(surface_);
    ctx_ = pango_font_map_create_context(fontMap);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(ctx_, fo);
    cairo_font_options_destroy(fo);
    pango_context_set_round_glyph_positions(ctx_, FALSE);
    pango_cairo_context_set_resolution(ctx_, 72);  // markup points are PDF points
    y_ = kTop;
  }
  ~Doc() {
    g_object_unref(ctx_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;

  bool drawing() const { return draw_; }
  int page() const { return page_; }
  double y() const { return y_; }
  void setY(double y) { y_ = y; }
  void advance(double dy) { y_ += dy; }
  cairo_t* cr() { return cr_; }

  void metadata(const std::string& title, const std::string& subject, const std::string& keywords,
                const std::string& date) {
    if (!draw_) return;
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_AUTHOR, "Velmora Language");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Velmora Language book generator");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_KEYWORDS, keywords.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
  }

  // A bookmark to the current page at height `atY`; returns its id for children.
  int outline(int parent, const std::string& name, double atY) {
    if (!draw_) return 0;
    char link[96];
    std::snprintf(link, sizeof link, "page=%d pos=[%.1f %.1f]", page_, kMargin, std::max(0.0, atY - 12));
    return cairo_pdf_surface_add_outline(surface_, parent, name.c_str(), link, CAIRO_PDF_OUTLINE_FLAG_OPEN);
  }

  // A laid-out block of text `width` wide. Alignment "start" follows the
  // paragraph's own direction, so Persian lines sit on the right.
  PangoLayout* layout(const std::string& text, const Style& st, double width,
                      PangoAlignment align = PANGO_ALIGN_LEFT) {
    PangoLayout* l = pango_layout_new(ctx_);
    PangoFontDescription* fd = pango_font_description_from_string(st.family);
    pango_font_description_set_absolute_size(fd, st.size * PANGO_SCALE);
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(l, fd);
    pango_font_description_free(fd);
    if (width > 0) {
      pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
      pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(l, align);
    pango_layout_set_text(l, text.c_str(), -1);
    return l;
  }

  // Moves to the point that centres the ink of `l` in the box at (x, y).
  void centreInk(PangoLayout* l, double x, double y, double w, double h) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    const double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
    const double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
    cairo_move_to(cr_, x + (w - iw) / 2 - ix, y + (h - ih) / 2 - iy);
  }

  static double height(PangoLayout* l) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    return logical.height / double(PANGO_SCALE);
  }

  // Draws text at (x, y) and returns its height.
  double text(const std::string& s, const Style& st, double x, double y, double width,
              PangoAlignment align = PANGO_ALIGN_LEFT) {
    PangoLayout* l = layout(s, st, width, align);
    double h = height(l);
    if (draw_) {
      cairo_set_source_rgb(cr_, st.color.r, st.color.g, st.color.b);
      cairo_move_to(cr_, x, y);
      pango_cairo_show_layout(cr_, l);
    }
    g_object_unref(l);
    return h;
  }

  double measure(const std::string& s, const Style& st, double width) {
    PangoLayout* l = layout(s, st, width);
    double h = height(l);
    g_object_unref(l);
    return h;
  }

  // A paragraph at the cursor across the text width; moves the cursor.
  void para(const std::string& s, const Style& st, double gap = 4, PangoAlignment align = PANGO_ALIGN_LEFT) {
    y_ += text(s, st, kMargin, y_, kWidth, align) + gap;
  }

  void rule(double y, Rgb c = kRule, double w = 0.6) {
    if (!draw_) return;
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_set_line_width(cr_, w);
    cairo_move_to(cr_, kMargin, y);
    cairo_line_to(cr_, kPageW - kMargin, y);
    cairo_stroke(cr_);
  }

  void rect(double x, double y, double w, double h, Rgb c) {
    if (!draw_) return;
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }

  // Starts a new page when fewer than `h` points are left on this one.
  void need(double h) {
    if (y_ + h > kBottom) newPage();
  }

  void newPage() {
    finishPage();
    ++page_;
    y_ = kTop;
  }

  void finish() {
    finishPage();
    if (!draw_) return;
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(std::string("cannot write the book: ") + cairo_status_to_string(cairo_surface_status(surface_)));
  }

  // Page numbers in Persian digits, omitted on the cover.
  bool numbered = true;
  std::string footer;

 private:
  void finishPage() {
    if (numbered && page_ > 1) {
      text(faDigits(page_), Style{kBody, 10, false, kMuted}, kMargin, kPageH - 44, kWidth, PANGO_ALIGN_CENTER);
      if (!footer.empty())
        text(footer, Style{kBody, 7.5, false, kMuted}, kMargin, kPageH - 30, kWidth, PANGO_ALIGN_CENTER);
    }
    if (draw_) cairo_show_page(cr_);
  }

  bool draw_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoContext* ctx_ = nullptr;
  int page_ = 1;
  double y_ = 0;
};

std::string pdfDate() {
  std::time_t t = 1767225600;  // 2026-01-01T00:00:00Z
  if (const char* e = std::getenv("SOURCE_DATE_EPOCH"); e && *e) t = static_cast<std::time_t>(std::strtoll(e, nullptr, 10));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// A cover page: band, titles, subtitle lines, app name.
void cover(Doc& d, const json& texts, const std::string& titleFa, const std::string& titleEn,
           const std::string& subFa, const std::string& subEn, const std::string& mark) {
  d.rect(0, 0, kPageW, 250, kBand);
  d.text(mark, Style{kGlyph, 120, true, kAccent}, kMargin, 70, kWidth, PANGO_ALIGN_CENTER);
  double y = 300;
  y += d.text(titleFa, Style{kBody, 30, true, kInk}, kMargin, y, kWidth, PANGO_ALIGN_CENTER) + 6;
  y += d.text(titleEn, Style{kBody, 18, false, kMuted}, kMargin, y, kWidth, PANGO_ALIGN_CENTER) + 30;
  d.rule(y);
  y += 24;
  y += d.text(subFa, Style{kBody, 14, false, kInk}, kMargin, y, kWidth, PANGO_ALIGN_CENTER) + 4;
  d.text(subEn, Style{kBody, 11, false, kMuted}, kMargin, y, kWidth, PANGO_ALIGN_CENTER);
  d.text(str(texts, "app_fa") + " — " + str(texts, "app_en"), Style{kBody, 13, true, kAccent}, kMargin, kPageH - 110,
         kWidth, PANGO_ALIGN_CENTER);
}

// A section heading: Persian title on the right, English under it.
void heading(Doc& d, const std::string& fa, const std::string& en, double size = 18) {
  double y = d.y();
  double h1 = d.measure(fa, Style{kBody, size, true}, kWidth);
  double h2 = d.measure(en, Style{kBody, size * 0.62, false}, kWidth);
  d.rect(kMargin - 8, y - 6, kWidth + 16, h1 + h2 + 12, kBand);
  d.text(fa, Style{kBody, size, true, kAccent}, kMargin, y, kWidth);
  d.text(en, Style{kBody, size * 0.62, false, kMuted}, kMargin, y + h1, kWidth);
  d.setY(y + h1 + h2 + 16);
}

// ---------------------------------------------------------------- kana book

// The dashed cross through the middle of a square writing box, in the
// current colour.
void guideCross(cairo_t* cr, double x, double y, double box, double dashLen, double width) {
  const double dash[] = {dashLen, dashLen};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x + box / 2, y);
  cairo_line_to(cr, x + box / 2, y + box);
  cairo_move_to(cr, x, y + box / 2);
  cairo_line_to(cr, x + box, y + box / 2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void tracingBoxes(Doc& d, const std::string& glyph, double y, int faint, int total, double box) {
  cairo_t* cr = d.cr();
  double x0 = kMargin + (kWidth - total * box) / 2;
  for (int i = 0; i < total; ++i) {
    double x = x0 + i * box;
    if (d.drawing()) {
      cairo_set_source_rgb(cr, kRule.r, kRule.g, kRule.b);
      cairo_set_line_width(cr, 0.8);
      cairo_rectangle(cr, x, y, box, box);
      cairo_stroke(cr);
      guideCross(cr, x, y, box, 2, 0.4);
    }
    if (i < faint) {
      PangoLayout* l = d.layout(glyph, Style{kGlyph, box * 0.72, true}, 0);
      if (d.drawing()) {
        cairo_set_source_rgb(cr, kFaint.r, kFaint.g, kFaint.b);
        d.centreInk(l, x, y, box, box);
        pango_cairo_show_layout(cr, l);
      }
      g_object_unref(l);
    }
  }
}

void kanaPage(Doc& d, const json& texts, const json& groups, const json& k) {
  const json& t = texts["kana"];
  const std::string glyph = str(k, "char");
  const bool hira = str(k, "script") == "hiragana";
  const json& group = groups.contains(str(k, "group")) ? groups[str(k, "group")] : json::object();

  // Running head: script and group.
  d.text((hira ? str(t, "chapter_hiragana_fa") : str(t, "chapter_katakana_fa")) + " · " + str(group, "name_fa"),
         Style{kBody, 9, false, kMuted}, kMargin, kTop - 22, kWidth);
  d.text(std::string(hira ? "Hiragana" : "Katakana") + " · " + str(group, "name_en"), Style{kBody, 9, false, kMuted},
         kMargin, kTop - 22, kWidth);
  d.rule(kTop - 6);

  // The large glyph in its box on the right, facts beside it on the left.
  const double box = 190, top = kTop + 10;
  const double bx = kPageW - kMargin - box;
  d.rect(bx, top, box, box, kBand);
  if (d.drawing()) {
    cairo_t* cr = d.cr();
    cairo_set_source_rgb(cr, kRule.r, kRule.g, kRule.b);
    guideCross(cr, bx, top, box, 3, 0.5);
  }
  {
    PangoLayout* l = d.layout(glyph, Style{kGlyph, 140, true}, 0);
    if (d.drawing()) {
      cairo_set_source_rgb(d.cr(), kInk.r, kInk.g, kInk.b);
      d.centreInk(l, bx, top, box, box);
      pango_cairo_show_layout(d.cr(), l);
    }
    g_object_unref(l);
  }
  const double fx = kMargin, fw = kWidth - box - 20;
  double y = top;
  constexpr PangoAlignment mid = PANGO_ALIGN_CENTER;
  y += d.text(str(k, "romaji"), Style{kBody, 44, true, kAccent}, fx, y, fw, mid);
  y += d.text(str(t, "romaji_fa") + " · romaji", Style{kBody, 9, false, kMuted}, fx, y, fw, mid) + 14;
  y += d.text(str(k, "pron_fa"), Style{kBody, 13.5, false, kInk}, fx, y, fw, mid) + 2;
  y += d.text("Sounds like “" + str(k, "pron_en") + "”", Style{kBody, 10.5, false, kMuted}, fx, y, fw, mid) + 14;
  const long strokes = k.value("strokeCount", 0L);
  y += d.text(str(t, "strokes_fa") + ": " + faDigits(strokes), Style{kBody, 12.5, true, kInk}, fx, y, fw, mid) + 1;
  d.text(str(t, "strokes_en") + ": " + std::to_string(strokes), Style{kBody, 10, false, kMuted}, fx, y, fw, mid);
  d.setY(top + box + 18);

  // Stroke order.
  d.para(str(t, "order_fa") + " — " + str(t, "order_en"), Style{kBody, 12.5, true, kAccent}, 6);
  for (const auto& s : k["strokes"]) {
    const long n = s.value("order", 0L);
    d.para(faDigits(n) + ". " + str(s, "direction_fa"), Style{kBody, 11, false, kInk}, 0);
    d.para(std::to_string(n) + ". " + str(s, "direction_en"), Style{kBody, 9, false, kMuted}, 5);
  }
  d.advance(6);

  // Example words: the word and its reading on the left, meanings beside it.
  if (!k["examples"].empty()) {
    d.para(str(t, "examples_fa") + " — " + str(t, "examples_en"), Style{kBody, 12.5, true, kAccent}, 6);
    for (const auto& ex : k["examples"]) {
      double ry = d.y();
      double h = d.text(str(ex, "word"), Style{kJapanese, 15, true, kInk}, kMargin, ry, 110);
      d.text(str(ex, "romaji"), Style{kBody, 10, false, kMuted}, kMargin + 110, ry + 3, 90);
      d.text(str(ex, "meaning_en"), Style{kBody, 10.5, false, kMuted}, kMargin + 210, ry + 2, 130);
      d.text(str(ex, "meaning_fa"), Style{kBody, 12, false, kInk}, kMargin + 350, ry, kWidth - 350);
      d.setY(ry + std::max(h, 20.0) + 2);
    }
  }

  // Tracing rows: faint glyphs to trace, then empty boxes.
  const double cell = 46;
  const int perRow = static_cast<int>(kWidth / cell);
  d.setY(std::max(d.y() + 8, kBottom - 3 * (cell + 8) - 26));
  d.para(str(t, "trace_fa") + " — " + str(t, "trace_en"), Style{kBody, 12.5, true, kAccent}, 6);
  const int faint[] = {perRow, perRow / 2, 0};
  for (int row = 0; row < 3; ++row) {
    tracingBoxes(d, glyph, d.y(), faint[row], perRow, cell);
    d.advance(cell + 8);
  }
  // One page per kana: a text long enough to push the rows into the footer is a build error.
  if (d.y() - 8 > kBottom + 1) throw std::runtime_error("the page of " + glyph + " runs over its page");
}

void kanaBook(PangoFontMap* fm, const json& data, const std::string& out, bool draw) {
  const json& texts = data["texts"];
  const json& t = texts["kana"];
  Doc d(fm, out, draw);
  d.metadata(str(t, "title_en") + " — " + str(t, "title_fa"), "Language: fa, ja, en. " + str(t, "subtitle_en"),
             "fa; ja; en; hiragana; katakana; kana", pdfDate());
  d.footer = str(t, "title_fa") + " · " + str(texts, "app_en");
  cover(d, texts, str(t, "title_fa"), str(t, "title_en"), str(t, "subtitle_fa"), str(t, "subtitle_en"), "あア");
  d.newPage();

  d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "howto_title_fa") + " — " + str(t, "howto_title_en"), d.y());
  heading(d, str(t, "howto_title_fa"), str(t, "howto_title_en"), 20);
  for (const auto& p : t["howto_fa"]) d.para(p.get<std::string>(), Style{kBody, 12.5, false, kInk}, 10);
  d.advance(8);
  d.para(str(t, "howto_en"), Style{kBody, 10.5, false, kMuted}, 10);

  for (const char* script : {"hiragana", "katakana"}) {
    const bool hira = std::string(script) == "hiragana";
    d.newPage();
    const std::string fa = hira ? str(t, "chapter_hiragana_fa") : str(t, "chapter_katakana_fa");
    const std::string en = hira ? "Hiragana" : "Katakana";
    int chapter = d.outline(CAIRO_PDF_OUTLINE_ROOT, fa + " — " + en, d.y());
    // A chapter page: title and the table of its kana.
    d.setY(200);
    heading(d, fa, en, 34);
    std::string table;
    int col = 0;
    for (const auto& k : data["kana"]) {
      if (str(k, "script") != script) continue;
      table += str(k, "char") + (++col % 10 == 0 ? "\n" : "  ");
    }
    d.para(table, Style{kJapanese, 22, false, kInk}, 10, PANGO_ALIGN_CENTER);
    for (const auto& k : data["kana"]) {
      if (str(k, "script") != script) continue;
      d.newPage();
      d.outline(chapter, str(k, "char") + "  " + str(k, "romaji"), kTop);
      kanaPage(d, texts, data["groups"], k);
    }
  }
  d.finish();
}

// ---------------------------------------------------------- vocabulary books

std::string esc(const std::string& s) {
  gchar* e = g_markup_escape_text(s.c_str(), -1);
  std::string out(e);
  g_free(e);
  return out;
}

double wordEntry(Doc& d, const json& w, const char* wordFamily) {
  // Left: the word with its reading and English meaning; right: the Persian
  // meaning; under both the example, its English and its Persian translation.
  const double lw = kWidth * 0.62, rw = kWidth - lw - 12;
  const std::string example = str(w, "example");
  char color[2][16];
  std::snprintf(color[0], sizeof color[0], "#%02x%02x%02x", int(kAccent.r * 255), int(kAccent.g * 255), int(kAccent.b * 255));
  std::snprintf(color[1], sizeof color[1], "#%02x%02x%02x", int(kMuted.r * 255), int(kMuted.g * 255), int(kMuted.b * 255));
  // A French noun whose article hides its gender (l'…, les …) carries it.
  const std::string gender = str(w, "gender");
  const char* genderShort = gender == "m" ? "m." : gender == "f" ? "f." : gender == "mf" ? "m./f." : nullptr;
  const std::string head = "<span font_family=\"" + std::string(wordFamily) + "\" weight=\"bold\" size=\"13.5pt\">" +
                           esc(str(w, "word")) + "</span>" +
                           (genderShort ? std::string(" <span foreground=\"") + color[1] + "\">(" + genderShort + ")</span>" : "") +
                           "  <span foreground=\"" + color[0] + "\">" +
                           esc(str(w, "reading")) + "</span>  <span foreground=\"" + color[1] + "\">" +
                           esc(str(w, "meaning_en")) + "</span>";
  const std::string sample = "<span font_family=\"" + std::string(wordFamily) + "\">" + esc(example) +
                             "</span>   <span foreground=\"" + color[1] + "\" size=\"8.5pt\">" +
                             esc(str(w, "example_en")) + "</span>";
  // Each piece is shaped once: measured for the page break, then drawn.
  struct Piece {
    PangoLayout* layout;
    Rgb color;
    double x, dy;
  };
  auto make = [&](const std::string& s, const Style& st, double width, bool markup) {
    PangoLayout* l = d.layout("", st, width);
    if (markup) pango_layout_set_markup(l, s.c_str(), -1);
    else pango_layout_set_text(l, s.c_str(), -1);
    return l;
  };
  std::vector<Piece> pieces;
  PangoLayout* left = make(head, Style{kBody, 9.5, false, kInk}, lw, true);
  PangoLayout* right = make(str(w, "meaning_fa"), Style{kBody, 12, true, kInk}, rw, false);
  pieces.push_back({left, kInk, kMargin, 0});
  pieces.push_back({right, kInk, kMargin + lw + 12, 0});
  double h = std::max(Doc::height(left), Doc::height(right));
  if (!example.empty()) {
    PangoLayout* ex = make(sample, Style{kBody, 10, false, kInk}, kWidth - 10, true);
    pieces.push_back({ex, kInk, kMargin + 10, h});
    h += Doc::height(ex);
    PangoLayout* fa = make(str(w, "example_fa"), Style{kBody, 10, false, kInk}, kWidth - 10, false);
    pieces.push_back({fa, kInk, kMargin, h});
    h += Doc::height(fa);
  }
  d.need(h + 8);
  for (const auto& p : pieces) {
    if (d.drawing()) {
      cairo_set_source_rgb(d.cr(), p.color.r, p.color.g, p.color.b);
      cairo_move_to(d.cr(), p.x, d.y() + p.dy);
      pango_cairo_show_layout(d.cr(), p.layout);
    }
    g_object_unref(p.layout);
  }
  d.rule(d.y() + h + 3.5, kRule, 0.4);
  d.advance(h + 8);
  return h;
}

void vocabBook(PangoFontMap* fm, const json& data, const std::string& code, const std::string& out, bool draw,
               std::vector<int>& catPages) {
  const json& texts = data["texts"];
  const json& t = texts["vocab"];
  const json& lang = data["vocab"][code];
  const json& names = texts["lang_names"][code];
  const char* wordFamily = code == "ja" ? kJapanese : kBody;
  size_t words = 0;
  for (const auto& c : lang["categories"]) words += c["words"].size();
  const size_t cats = lang["categories"].size();

  const std::string titleFa = replaceAll(str(t, "title_fa"), "{lang}", str(names, "fa"));
  const std::string titleEn = replaceAll(str(t, "title_en"), "{lang}", str(names, "en"));
  auto fill = [&](std::string s, bool fa) {
    s = replaceAll(s, "{cats}", fa ? faDigits(long(cats)) : std::to_string(cats));
    return replaceAll(s, "{words}", fa ? faDigits(long(words)) : std::to_string(words));
  };
  Doc d(fm, out, draw);
  d.metadata(titleEn + " — " + titleFa, "Language: fa, " + code + ", en. " + fill(str(t, "subtitle_en"), false),
             "fa; " + code + "; en; vocabulary", pdfDate());
  d.footer = titleFa + " · " + str(texts, "app_en");
  cover(d, texts, titleFa, titleEn, fill(str(t, "subtitle_fa"), true), fill(str(t, "subtitle_en"), false),
        str(names, "native"));

  // Contents: one line per category with its page (known from the first pass).
  d.newPage();
  d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "contents_fa") + " — " + str(t, "contents_en"), d.y());
  heading(d, str(t, "contents_fa"), str(t, "contents_en"), 20);
  size_t i = 0;
  for (const auto& c : lang["categories"]) {
    d.need(22);
    const int page = i < catPages.size() ? catPages[i] : 0;
    const double y = d.y();
    if (d.drawing() && page > 0) {
      char link[48];
      std::snprintf(link, sizeof link, "page=%d pos=[0 0]", page);
      cairo_tag_begin(d.cr(), CAIRO_TAG_LINK, link);
    }
    double h = d.text(faDigits(long(i + 1)) + ". " + str(c, "title_fa"), Style{kBody, 12, false, kInk}, kMargin + 150,
                      y, kWidth - 150);
    d.text(str(c, "title_en"), Style{kBody, 9.5, false, kMuted}, kMargin + 30, y + 2, 200);
    d.text(faDigits(page), Style{kBody, 12, true, kAccent}, kMargin, y, 28);
    if (d.drawing() && page > 0) cairo_tag_end(d.cr(), CAIRO_TAG_LINK);
    d.advance(std::max(h, 18.0) + 3);
    ++i;
  }

  std::vector<int> pages;
  for (const auto& c : lang["categories"]) {
    d.newPage();
    pages.push_back(d.page());
    d.outline(CAIRO_PDF_OUTLINE_ROOT, str(c, "title_fa") + " — " + str(c, "title_en"), d.y());
    heading(d, str(c, "title_fa"), str(c, "title_en"));
    for (const auto& w : c["words"]) wordEntry(d, w, wordFamily);
  }
  d.finish();
  catPages = pages;
}

json readJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return json::parse(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bookgen DATA.json FONT_DIR OUT_DIR\n");
    return 2;
  }
  try {
    const json data = readJson(argv[1]);
    const std::string outDir = argv[3];

    // Only the build's own font files: an empty configuration (no system
    // folders, no system rules) loaded with the font folder's own fonts.conf.
    const std::string conf = (std::filesystem::absolute(argv[2]) / "fonts.conf").string();
    FcConfig* config = FcConfigCreate();
    if (!config || !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config))
      throw std::runtime_error("cannot load the fonts of " + conf);
    PangoFontMap* fm = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fm), config);
    FcConfigDestroy(config);

    auto timed = [](const std::string& name, const std::function<void()>& f) {
      auto t0 = std::chrono::steady_clock::now();
      f();
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
      std::printf("bookgen: %s in %lld ms\n", name.c_str(), static_cast<long long>(ms));
    };
    // Each book is written beside its target and renamed when complete, so a
    // failed run never leaves a half-written book for the build to carry.
    auto place = [&](const std::string& name) {
      std::filesystem::rename(outDir + "/" + name + ".part", outDir + "/" + name);
    };
    timed("kana-tovari-book.pdf", [&] {
      kanaBook(fm, data, outDir + "/kana-tovari-book.pdf.part", true);
      place("kana-tovari-book.pdf");
    });
    for (const char* code : {"ja", "en", "fr"}) {
      const std::string name = std::string("kana-tovari-book-") + code + ".pdf";
      timed(name, [&] {
        std::vector<int> pages;
        vocabBook(fm, data, code, "", false, pages);  // finds each category's page
        vocabBook(fm, data, code, outDir + "/" + name + ".part", true, pages);
        place(name);
      });
    }
    g_object_unref(fm);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bookgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
