// Generates the four PDF books from the course content at build time:
//   bookgen DATA.json FONT_DIR OUT_DIR
// DATA.json is the snapshot written by inputs.mjs (kana table with the
// strokes of each kana, vocabulary catalogue, the guide's reading key, the
// books' own texts); FONT_DIR holds the app's font files, the only fonts the
// layout may use. Text is laid out by Pango (HarfBuzz shaping, FriBidi
// ordering) and drawn on Cairo's PDF surface, which embeds and subsets the
// fonts and keeps the text extractable. The kana are drawn from the same
// stroke outlines the app's animation uses, not from a font.
//
// Cairo writes the pages and the outline; the internal links (contents,
// index, chart cells) and the document's language and reading direction are
// appended afterwards as an incremental update with its own cross-reference
// section (pdfupdate.h), because Cairo 1.16's link tags write link areas
// without destinations and a cross-reference table that points at objects
// it never writes.
//
// The output depends on the inputs only: the creation date comes from
// SOURCE_DATE_EPOCH (a fixed date without it) and nothing else varies
// between runs.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#define POINTERHOLDER_TRANSITION 4  // qpdf: no PointerHolder in this code
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pdfupdate.h"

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
constexpr Rgb kDone{0.62, 0.62, 0.66};  // strokes already written in a stroke-order cell
constexpr Rgb kBand{0.96, 0.94, 0.92};
constexpr Rgb kWhite{1, 1, 1};

// Font stacks: Persian and Latin text in Vazirmatn (Japanese falls through to
// Noto Sans JP), Japanese words in Noto Sans JP.
constexpr const char* kBody = "Vazirmatn, Noto Sans JP";
constexpr const char* kJapanese = "Noto Sans JP, Vazirmatn";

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

// UTF-8 helpers for the few places that look at characters.
std::vector<std::string> codePoints(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    const unsigned char c = s[i];
    if (c >= 0xf0) n = 4;
    else if (c >= 0xe0) n = 3;
    else if (c >= 0xc0) n = 2;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool hasRightToLeft(const char* s) {
  for (const char* p = s; *p;) {
    gunichar c = g_utf8_get_char(p);
    if ((c >= 0x0590 && c <= 0x08ff) || (c >= 0xfb1d && c <= 0xfdff) || (c >= 0xfe70 && c <= 0xfeff)) return true;
    p = g_utf8_next_char(p);
  }
  return false;
}

// --------------------------------------------------------------- kana strokes

// One stroke of a kana in the 1024-unit box (y down): its outline pieces as
// path operations, an optional clip polygon, and its median in writing order.
struct PathOp {
  char op;  // 'M', 'C', 'Z'
  double v[6];
};
struct Stroke {
  std::string id;  // the kana and the stroke's number ("あ#1"), naming its drawings for reuse
  std::vector<std::vector<PathOp>> outlines;
  std::vector<std::pair<double, double>> clip;
  std::vector<std::pair<double, double>> median;
};
constexpr double kKanaBox = 1024;

// Parses SVG path data with the commands the stroke data uses (m, l, c, q, z
// in either case); quadratic pieces become cubic ones.
std::vector<PathOp> parsePath(const std::string& d) {
  std::vector<PathOp> ops;
  size_t i = 0;
  char cmd = 0;
  double cx = 0, cy = 0, sx = 0, sy = 0;
  auto skip = [&] {
    while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\n' || d[i] == '\t')) ++i;
  };
  auto number = [&] {
    skip();
    size_t end = i;
    if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
    bool dot = false;
    while (end < d.size() && (std::isdigit(static_cast<unsigned char>(d[end])) || (d[end] == '.' && !dot))) {
      if (d[end] == '.') dot = true;
      ++end;
    }
    if (end < d.size() && (d[end] == 'e' || d[end] == 'E')) {
      ++end;
      if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
      while (end < d.size() && std::isdigit(static_cast<unsigned char>(d[end]))) ++end;
    }
    if (end == i) throw std::runtime_error("bad stroke path: " + d.substr(0, 40));
    double v = std::strtod(d.substr(i, end - i).c_str(), nullptr);
    i = end;
    return v;
  };
  for (;;) {
    skip();
    if (i >= d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
    const bool rel = std::islower(static_cast<unsigned char>(cmd));
    const double ox = rel ? cx : 0, oy = rel ? cy : 0;
    switch (std::tolower(static_cast<unsigned char>(cmd))) {
      case 'm': {
        double x = number() + ox, y = number() + oy;
        ops.push_back({'M', {x, y}});
        cx = sx = x;
        cy = sy = y;
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'l': {
        double x = number() + ox, y = number() + oy;
        ops.push_back({'C', {cx, cy, x, y, x, y}});
        cx = x;
        cy = y;
        break;
      }
      case 'c': {
        double v[6];
        for (int k = 0; k < 6; ++k) v[k] = number() + (k % 2 ? oy : ox);
        ops.push_back({'C', {v[0], v[1], v[2], v[3], v[4], v[5]}});
        cx = v[4];
        cy = v[5];
        break;
      }
      case 'q': {
        double qx = number() + ox, qy = number() + oy, x = number() + ox, y = number() + oy;
        ops.push_back({'C', {cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy), x + 2.0 / 3 * (qx - x),
                             y + 2.0 / 3 * (qy - y), x, y}});
        cx = x;
        cy = y;
        break;
      }
      case 'z':
        ops.push_back({'Z', {}});
        cx = sx;
        cy = sy;
        break;
      default:
        throw std::runtime_error(std::string("unknown stroke path command ") + cmd);
    }
  }
  return ops;
}

std::vector<std::pair<double, double>> pairsOf(const json& flat) {
  std::vector<std::pair<double, double>> out;
  if (!flat.is_array()) return out;
  for (size_t k = 0; k + 1 < flat.size(); k += 2) out.emplace_back(flat[k].get<double>(), flat[k + 1].get<double>());
  return out;
}

std::vector<Stroke> strokesOf(const json& k) {
  std::vector<Stroke> out;
  if (!k.contains("drawing")) return out;
  for (const auto& s : k["drawing"]) {
    Stroke st;
    st.id = str(k, "char") + "#" + std::to_string(out.size() + 1);
    for (const auto& o : s["outlines"]) st.outlines.push_back(parsePath(o.get<std::string>()));
    st.clip = pairsOf(s["clip"]);
    st.median = pairsOf(s["median"]);
    out.push_back(std::move(st));
  }
  return out;
}

// The point at fraction `f` of the median's length, and the direction there.
void alongMedian(const Stroke& s, double f, double& x, double& y, double& dx, double& dy) {
  const auto& m = s.median;
  double total = 0;
  for (size_t k = 1; k < m.size(); ++k) total += std::hypot(m[k].first - m[k - 1].first, m[k].second - m[k - 1].second);
  double want = f * total, run = 0;
  for (size_t k = 1; k < m.size(); ++k) {
    const double seg = std::hypot(m[k].first - m[k - 1].first, m[k].second - m[k - 1].second);
    if (run + seg >= want || k + 1 == m.size()) {
      const double t = seg > 0 ? std::clamp((want - run) / seg, 0.0, 1.0) : 0;
      x = m[k - 1].first + t * (m[k].first - m[k - 1].first);
      y = m[k - 1].second + t * (m[k].second - m[k - 1].second);
      dx = seg > 0 ? (m[k].first - m[k - 1].first) / seg : 1;
      dy = seg > 0 ? (m[k].second - m[k - 1].second) / seg : 0;
      return;
    }
    run += seg;
  }
  x = m.empty() ? 0 : m[0].first;
  y = m.empty() ? 0 : m[0].second;
  dx = 1;
  dy = 0;
}

// ------------------------------------------------------------------ document

void compact(const std::string& path);

struct Place;
void fillStroke(cairo_t* cr, const Stroke& s, const Place& at);
// Kana in cells up to kStampBox points are painted from drawings of their
// strokes, one per stroke and colour, written into the file once and placed
// wherever they are used, when the first pass over the book counted at least
// two uses (a drawing used once costs more as its own object than in the
// page). The drawings are made in a box of kStampRef points.
constexpr double kStampBox = 100;
constexpr double kStampRef = 50;
constexpr double kStampScale = kStampRef * 0.88 / kKanaBox;

// The number of uses of each stroke drawing, as the first pass counted them.
using StampUses = std::map<std::string, int>;

// One PDF document being laid out. Every book is laid out twice: a first
// pass without drawing finds the page each section, kana and word lands on
// (for the contents, the index, the chart and the outline), the second draws.
class Doc {
 public:
  Doc(PangoFontMap* fontMap, const std::string& path, bool draw) : draw_(draw), path_(path) {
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
    for (auto& [key, pattern] : stamps_) cairo_pattern_destroy(pattern);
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

  // A link area on the current page (top-left corner, size) to `destY` on
  // page `destPage`; written into the file when it is finished.
  void link(double x, double y, double w, double h, int destPage, double destY) {
    if (!draw_ || destPage <= 0) return;
    links_.push_back({page_, x, kPageH - y - h, x + w, kPageH - y, destPage, kPageH - std::max(0.0, destY - 12)});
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

  PangoLayout* markupLayout(const std::string& markup, const Style& st, double width) {
    PangoLayout* l = layout("", st, width);
    pango_layout_set_markup(l, markup.c_str(), -1);
    return l;
  }

  // Moves to the point that centres the ink of `l` in the box at (x, y).
  static void inkOrigin(PangoLayout* l, double x, double y, double w, double h, double& ox, double& oy) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    const double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
    const double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
    ox = x + (w - iw) / 2 - ix;
    oy = y + (h - ih) / 2 - iy;
  }

  static double height(PangoLayout* l) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    return logical.height / double(PANGO_SCALE);
  }
  static double width(PangoLayout* l) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(l, &ink, &logical);
    return logical.width / double(PANGO_SCALE);
  }

  // Draws a laid-out block with its top-left corner at (x, y).
  //
  // Lines with right-to-left text are drawn one Cairo call per font and
  // colour, the glyphs of each call forming one cluster, so that the PDF
  // carries the call's text as an ActualText span: text extraction then gets
  // the real characters with their spaces and zero-width non-joiners instead
  // of guessing words from glyph positions (which splits joined Persian
  // letters and drops the non-joiners). Poppler and MuPDF place an
  // ActualText span's characters like glyphs, left to right across the span,
  // and restore the logical order of right-to-left runs themselves; so the
  // span's text is the line's text in display order (each right-to-left
  // run's characters reversed), which they turn back into the logical text.
  void show(PangoLayout* l, double x, double y, Rgb color) {
    if (!draw_) return;
    cairo_set_source_rgb(cr_, color.r, color.g, color.b);
    const char* text = pango_layout_get_text(l);
    if (!hasRightToLeft(text)) {
      cairo_move_to(cr_, x, y);
      pango_cairo_show_layout(cr_, l);
      return;
    }
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
      PangoRectangle lr;
      pango_layout_iter_get_line_extents(it, nullptr, &lr);
      const double base = y + pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
      double px = x + lr.x / double(PANGO_SCALE);
      struct Segment {
        PangoFont* font;
        Rgb color;
        std::vector<cairo_glyph_t> glyphs;
        std::string text;
      };
      std::vector<Segment> segments;
      for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        Rgb c = color;
        for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
          auto* attr = static_cast<PangoAttribute*>(a->data);
          if (attr->klass->type == PANGO_ATTR_FOREGROUND) {
            const PangoColor& pc = reinterpret_cast<PangoAttrColor*>(attr)->color;
            c = {pc.red / 65535.0, pc.green / 65535.0, pc.blue / 65535.0};
          }
        }
        std::string runText;
        // The text a reader copies leaves out the direction controls
        // (isolates and marks), which only order the line.
        for (const auto& cp : codePoints(std::string(text + run->item->offset, run->item->length)))
          if (cp != "\u2066" && cp != "\u2067" && cp != "\u2068" && cp != "\u2069" && cp != "\u200e" && cp != "\u200f")
            runText += cp;
        if (run->item->analysis.level & 1) {
          auto cps = codePoints(runText);
          runText.clear();
          for (auto i = cps.rbegin(); i != cps.rend(); ++i) runText += *i;
        }
        PangoFont* font = run->item->analysis.font;
        if (segments.empty() || segments.back().font != font || segments.back().color.r != c.r ||
            segments.back().color.g != c.g || segments.back().color.b != c.b)
          segments.push_back({font, c, {}, {}});
        Segment& seg = segments.back();
        seg.text += runText;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
          const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
          if (gi.glyph != PANGO_GLYPH_EMPTY && !(gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
            seg.glyphs.push_back({gi.glyph, px + gi.geometry.x_offset / double(PANGO_SCALE),
                                  base + gi.geometry.y_offset / double(PANGO_SCALE)});
          px += gi.geometry.width / double(PANGO_SCALE);
        }
      }
      for (auto& seg : segments) {
        if (seg.glyphs.empty()) continue;
        cairo_set_source_rgb(cr_, seg.color.r, seg.color.g, seg.color.b);
        cairo_set_scaled_font(cr_, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(seg.font)));
        cairo_text_cluster_t cluster{static_cast<int>(seg.text.size()), static_cast<int>(seg.glyphs.size())};
        cairo_show_text_glyphs(cr_, seg.text.data(), static_cast<int>(seg.text.size()), seg.glyphs.data(),
                               static_cast<int>(seg.glyphs.size()), &cluster, 1, cairo_text_cluster_flags_t(0));
      }
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
  }

  // Draws text at (x, y) and returns its height.
  double text(const std::string& s, const Style& st, double x, double y, double width,
              PangoAlignment align = PANGO_ALIGN_LEFT) {
    PangoLayout* l = layout(s, st, width, align);
    double h = height(l);
    show(l, x, y, st.color);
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

  // A row of dots from x0 to x1 at height y (contents and index leaders).
  void leader(double x0, double x1, double y) {
    if (!draw_ || x1 - x0 < 8) return;
    cairo_set_source_rgb(cr_, kMuted.r, kMuted.g, kMuted.b);
    cairo_set_line_width(cr_, 0.9);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    const double dash[] = {0, 3.2};
    cairo_set_dash(cr_, dash, 2, 0);
    // Dots on a fixed grid, so the columns of dots line up.
    const double start = std::ceil((x0 + 2) / 3.2) * 3.2;
    cairo_move_to(cr_, start, y);
    cairo_line_to(cr_, x1 - 2, y);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  }

  void rect(double x, double y, double w, double h, Rgb c) {
    if (!draw_) return;
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }

  // Paints stroke `s` in colour `c` with the strokes' box origin at (ox, oy)
  // and `k` points per box unit, from its drawing made on first use.
  void stamp(const Stroke& s, Rgb c, double ox, double oy, double k);
  // The uses counted so far, and those of the first pass to go by.
  const StampUses& stampUses() const { return uses_; }
  void setStampPlan(const StampUses& planned) { planned_ = planned; }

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
    appendPdfUpdate(path_, links_, "fa");
    compact(path_);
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
  std::string path_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoContext* ctx_ = nullptr;
  int page_ = 1;
  double y_ = 0;
  std::vector<PdfLink> links_;
  std::map<std::string, cairo_pattern_t*> stamps_;
  StampUses uses_, planned_;
};

// Rewrites a finished book as one compact file: the objects' dictionaries
// packed into compressed object streams, the incremental update merged in.
// It also mends the one fault of Cairo 1.16 that reusing drawings shows: a
// page's resources name a reused drawing once per use (the same key again
// and again), which qpdf --check reports; the rewrite keeps one entry. The
// file's identifier is computed from its content, so the bytes stay the
// same from run to run.
void compact(const std::string& path) {
  const std::string tmp = path + ".compact";
  {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.c_str());
    for (const auto& w : pdf.getWarnings())
      if (w.getMessageDetail().find("dictionary has duplicated key") == std::string::npos)
        throw std::runtime_error(std::string("the book as written: ") + w.what());
    QPDFWriter writer(pdf, tmp.c_str());
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setStreamDataMode(qpdf_s_compress);
    writer.setDeterministicID(true);
    writer.write();
  }
  std::filesystem::rename(tmp, path);
}

std::string pdfDate() {
  std::time_t t = 1767225600;  // 2026-01-01T00:00:00Z
  if (const char* e = std::getenv("SOURCE_DATE_EPOCH"); e && *e) t = static_cast<std::time_t>(std::strtoll(e, nullptr, 10));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Lays `s` out to fit a box of `w` × `h`: the largest size up to `st.size`
// at which it stands on one line, breaking only between words (never inside
// one) when even the smallest size `minSize` needs more lines.
PangoLayout* fitted(Doc& d, const std::string& s, Style st, double w, double h, double minSize,
                    PangoAlignment align = PANGO_ALIGN_CENTER) {
  for (double size = st.size; size >= minSize; size *= 0.94) {
    st.size = size;
    PangoLayout* l = d.layout(s, st, 0, align);
    if (Doc::width(l) <= w && Doc::height(l) <= h) {
      pango_layout_set_width(l, static_cast<int>(w * PANGO_SCALE));
      return l;
    }
    g_object_unref(l);
  }
  st.size = minSize;
  PangoLayout* l = d.layout(s, st, 0, align);
  pango_layout_set_width(l, static_cast<int>(w * PANGO_SCALE));
  pango_layout_set_wrap(l, PANGO_WRAP_WORD);
  return l;
}

double drawFitted(Doc& d, const std::string& s, const Style& st, double x, double y, double w, double h,
                  double minSize) {
  PangoLayout* l = fitted(d, s, st, w, h, minSize);
  const double lh = Doc::height(l);
  d.show(l, x, y, st.color);
  g_object_unref(l);
  return lh;
}

// ------------------------------------------------------------ kana drawings

struct KanaMarks {
  int upto = -1;            // strokes after this index are not drawn (-1: all)
  int current = -1;         // this stroke in the accent colour, with its arrow
  Rgb ink = kInk;           // finished strokes (the current one excepted)
  bool numbers = false;     // a number at the start of every drawn stroke
  bool currentNumber = false;  // a number at the start of the current stroke only
};

// Where a drawing of the strokes' 1024-unit box lands on the page: scale and
// origin. Points are placed on an eighth-of-a-point grid (finer than any
// printer resolves), which keeps the written coordinates short: the
// workbook's pages are mostly these paths.
struct Place {
  double ox, oy, k;
  double x(double v) const { return std::round((ox + v * k) * 8) / 8; }
  double y(double v) const { return std::round((oy + v * k) * 8) / 8; }
};

void strokePath(cairo_t* cr, const std::vector<PathOp>& ops, const Place& at) {
  for (const auto& o : ops) {
    if (o.op == 'M') cairo_move_to(cr, at.x(o.v[0]), at.y(o.v[1]));
    else if (o.op == 'C')
      cairo_curve_to(cr, at.x(o.v[0]), at.y(o.v[1]), at.x(o.v[2]), at.y(o.v[3]), at.x(o.v[4]), at.y(o.v[5]));
    else cairo_close_path(cr);
  }
}

void fillStroke(cairo_t* cr, const Stroke& s, const Place& at) {
  cairo_save(cr);
  if (!s.clip.empty()) {
    cairo_new_path(cr);
    for (size_t k = 0; k < s.clip.size(); ++k) {
      if (k == 0) cairo_move_to(cr, at.x(s.clip[k].first), at.y(s.clip[k].second));
      else cairo_line_to(cr, at.x(s.clip[k].first), at.y(s.clip[k].second));
    }
    cairo_close_path(cr);
    cairo_clip(cr);
  }
  cairo_new_path(cr);
  for (const auto& piece : s.outlines) strokePath(cr, piece, at);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Doc::stamp(const Stroke& s, Rgb c, double ox, double oy, double k) {
  char colour[40];
  std::snprintf(colour, sizeof colour, "|%.3f,%.3f,%.3f", c.r, c.g, c.b);
  const std::string key = s.id + colour;
  ++uses_[key];
  if (!draw_) return;
  const auto planned = planned_.find(key);
  if (planned == planned_.end() || planned->second < 2) {
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    fillStroke(cr_, s, Place{ox, oy, k});
    cairo_restore(cr_);
    return;
  }
  cairo_pattern_t*& pattern = stamps_[key];
  if (!pattern) {
    // Drawn at the origin of a box of kStampRef points, clipped to it.
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    const double margin = kStampRef * 0.06;
    cairo_rectangle(cr_, -margin, -margin, kStampRef, kStampRef);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    fillStroke(cr_, s, Place{0, 0, kStampScale});
    pattern = cairo_pop_group(cr_);
    cairo_restore(cr_);
  }
  cairo_save(cr_);
  cairo_translate(cr_, ox, oy);
  cairo_scale(cr_, k / kStampScale, k / kStampScale);
  cairo_set_source(cr_, pattern);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

// The direction arrow of a stroke: a thin white line along the first part of
// its median ending in a head, drawn over the stroke (`unit` in box units).
void strokeArrow(cairo_t* cr, const Stroke& s, double unit, const Place& at) {
  if (s.median.size() < 2) return;
  cairo_save(cr);
  cairo_set_source_rgb(cr, kWhite.r, kWhite.g, kWhite.b);
  cairo_set_line_width(cr, unit * 1.1 * at.k);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  double x, y, dx, dy;
  alongMedian(s, 0.12, x, y, dx, dy);
  cairo_move_to(cr, at.x(x), at.y(y));
  for (int k = 1; k <= 12; ++k) {
    alongMedian(s, 0.12 + 0.38 * k / 12, x, y, dx, dy);
    cairo_line_to(cr, at.x(x), at.y(y));
  }
  cairo_stroke(cr);
  const double hl = unit * 4.2, hw = unit * 2.6;
  cairo_move_to(cr, at.x(x + dx * hl * 0.6), at.y(y + dy * hl * 0.6));
  cairo_line_to(cr, at.x(x - dx * hl * 0.4 - dy * hw), at.y(y - dy * hl * 0.4 + dx * hw));
  cairo_line_to(cr, at.x(x - dx * hl * 0.4 + dy * hw), at.y(y - dy * hl * 0.4 - dx * hw));
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A stroke's number in a small circle just before the stroke's start.
void strokeNumber(Doc& d, const Stroke& s, int n, double ox, double oy, double k, double radius, double box) {
  if (s.median.empty()) return;
  double x, y, dx, dy;
  alongMedian(s, 0, x, y, dx, dy);
  double cx = ox + x * k - dx * radius * 1.25, cy = oy + y * k - dy * radius * 1.25;
  cx = std::clamp(cx, ox + radius, ox + box - radius);
  cy = std::clamp(cy, oy + radius, oy + box - radius);
  cairo_t* cr = d.cr();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, kWhite.r, kWhite.g, kWhite.b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, kAccent.r, kAccent.g, kAccent.b);
  cairo_set_line_width(cr, std::max(0.5, radius * 0.14));
  cairo_stroke(cr);
  cairo_restore(cr);
  PangoLayout* l = d.layout(faDigits(n), Style{kBody, radius * 1.45, true, kAccent}, 0);
  double tx, ty;
  Doc::inkOrigin(l, cx - radius, cy - radius, 2 * radius, 2 * radius, tx, ty);
  d.show(l, tx, ty, kAccent);
  g_object_unref(l);
}

// Draws the kana from its strokes into the square box at (x, y) of side
// `box` (the strokes' 1024-unit box scaled to 88 % of it, centred).
void drawKana(Doc& d, const std::vector<Stroke>& strokes, double x, double y, double box, const KanaMarks& m) {
  if (strokes.empty()) return;
  cairo_t* cr = d.cr();
  const double k = box * 0.88 / kKanaBox, ox = x + box * 0.06, oy = y + box * 0.06;
  const int last = m.upto < 0 ? static_cast<int>(strokes.size()) - 1 : std::min(m.upto, static_cast<int>(strokes.size()) - 1);
  if (!d.drawing()) {
    // The first pass only counts the uses of the stroke drawings.
    for (int i = 0; i <= last && box <= kStampBox; ++i) d.stamp(strokes[i], i == m.current ? kAccent : m.ink, ox, oy, k);
    return;
  }
  const Place at{ox, oy, k};
  for (int i = 0; i <= last; ++i) {
    const Rgb c = i == m.current ? kAccent : m.ink;
    if (box <= kStampBox) {
      d.stamp(strokes[i], c, ox, oy, k);
    } else {
      cairo_save(cr);
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      fillStroke(cr, strokes[i], at);
      cairo_restore(cr);
    }
  }
  if (m.current >= 0 && m.current <= last) strokeArrow(cr, strokes[m.current], 11.0, at);
  const double radius = std::max(4.2, box * 0.055);
  for (int i = 0; i <= last; ++i)
    if (m.numbers || (m.currentNumber && i == m.current))
      strokeNumber(d, strokes[i], i + 1, ox, oy, k, radius, box * 0.88);
}

// --------------------------------------------------------------- common parts

// A cover page: band with the mark (drawn by `mark`), titles, subtitle lines, app name.
void cover(Doc& d, const json& texts, const std::string& titleFa, const std::string& titleEn,
           const std::string& subFa, const std::string& subEn, const std::function<void()>& mark) {
  d.rect(0, 0, kPageW, 250, kBand);
  mark();
  double y = 300;
  y += drawFitted(d, titleFa, Style{kBody, 30, true, kInk}, kMargin, y, kWidth, 60, 16) + 6;
  y += drawFitted(d, titleEn, Style{kBody, 18, false, kMuted}, kMargin, y, kWidth, 40, 11) + 30;
  d.rule(y);
  y += 24;
  y += d.text(subFa, Style{kBody, 14, false, kInk}, kMargin, y, kWidth, PANGO_ALIGN_CENTER) + 4;
  d.text(subEn, Style{kBody, 11, false, kMuted}, kMargin, y, kWidth, PANGO_ALIGN_CENTER);
  d.text(str(texts, "app_fa") + " — " + str(texts, "app_en"), Style{kBody, 13, true, kAccent}, kMargin, kPageH - 110,
         kWidth, PANGO_ALIGN_CENTER);
}

// A text mark in the cover band, as large as fits (at most 120 pt).
void coverWord(Doc& d, const std::string& word, const char* family) {
  PangoLayout* l = fitted(d, word, Style{family, 120, true, kAccent}, kWidth - 20, 170, 40);
  double ox, oy;
  Doc::inkOrigin(l, kMargin, 40, kWidth, 170, ox, oy);
  d.show(l, ox, oy, kAccent);
  g_object_unref(l);
}

// A section heading: Persian title on the right, English under it.
double headingHeight(Doc& d, const std::string& fa, const std::string& en, double size = 18) {
  return d.measure(fa, Style{kBody, size, true}, kWidth) + d.measure(en, Style{kBody, size * 0.62, false}, kWidth) + 16;
}

void heading(Doc& d, const std::string& fa, const std::string& en, double size = 18) {
  double y = d.y();
  double h1 = d.measure(fa, Style{kBody, size, true}, kWidth);
  double h2 = d.measure(en, Style{kBody, size * 0.62, false}, kWidth);
  d.rect(kMargin - 8, y - 6, kWidth + 16, h1 + h2 + 12, kBand);
  d.text(fa, Style{kBody, size, true, kAccent}, kMargin, y, kWidth);
  d.text(en, Style{kBody, size * 0.62, false, kMuted}, kMargin, y + h1, kWidth);
  d.setY(y + h1 + h2 + 16);
}

// One contents line: number and Persian title on the right, the English
// title left of it, dotted leaders to the page number on the left; the whole
// line links to the page.
void contentsLine(Doc& d, const std::string& fa, const std::string& en, int page, double destY) {
  d.need(20);
  const double y = d.y();
  PangoLayout* lfa = d.layout(fa, Style{kBody, 12, false, kInk}, 0);
  PangoLayout* len = d.layout(en, Style{kBody, 9.5, false, kMuted}, 0);
  PangoLayout* lpg = d.layout(faDigits(page), Style{kBody, 12, true, kAccent}, 0);
  const double wfa = Doc::width(lfa), wen = Doc::width(len), wpg = Doc::width(lpg);
  const double xfa = kMargin + kWidth - wfa, xen = xfa - 10 - wen;
  d.show(lfa, xfa, y, kInk);
  d.show(len, xen, y + 2.5, kMuted);
  d.show(lpg, kMargin, y, kAccent);
  d.leader(kMargin + wpg + 4, xen - 4, y + 13);
  d.link(kMargin, y, kWidth, 18, page, destY);
  g_object_unref(lfa);
  g_object_unref(len);
  g_object_unref(lpg);
  d.advance(20);
}

// ---------------------------------------------------------------- kana book

// Where the first pass found each part of the kana book.
struct KanaPlan {
  // Each kana's page, or the page and height of its short practice part.
  std::map<std::string, std::pair<int, double>> kanaPlaces;
  // Page and height of each entry of the contents, in order.
  std::vector<std::pair<int, double>> parts;
  StampUses stampUses;
};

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

void writingBox(Doc& d, double x, double y, double box) {
  if (!d.drawing()) return;
  cairo_t* cr = d.cr();
  cairo_set_source_rgb(cr, kRule.r, kRule.g, kRule.b);
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, x, y, box, box);
  cairo_stroke(cr);
  guideCross(cr, x, y, box, 2, 0.4);
}

// A row of practice cells: the first `buildUp` show the kana growing stroke
// by stroke, the next `faint` the whole kana faintly, the rest are empty.
void practiceRow(Doc& d, const std::vector<Stroke>& strokes, double y, int buildUp, int faint, int total, double box) {
  double x0 = kMargin + (kWidth - total * box) / 2;
  for (int i = 0; i < total; ++i) {
    const double x = x0 + i * box;
    writingBox(d, x, y, box);
    KanaMarks m;
    m.ink = kFaint;
    if (i < buildUp) {
      m.upto = i;
      drawKana(d, strokes, x, y, box, m);
    } else if (i < buildUp + faint) {
      drawKana(d, strokes, x, y, box, m);
    }
  }
}

// The stroke-order strip: one cell per stroke at (x, y), the strokes so far
// in grey with the new one in colour, its number at its start and an arrow
// along it. Returns the strip's width.
double strokeStrip(Doc& d, const std::vector<Stroke>& strokes, double x0, double y, double cell, double gap) {
  for (size_t i = 0; i < strokes.size(); ++i) {
    const double x = x0 + static_cast<double>(i) * (cell + gap);
    writingBox(d, x, y, cell);
    KanaMarks m;
    m.upto = static_cast<int>(i);
    m.current = static_cast<int>(i);
    m.ink = kDone;
    m.currentNumber = true;
    drawKana(d, strokes, x, y, cell, m);
  }
  return static_cast<double>(strokes.size()) * (cell + gap) - gap;
}

// The running head of a kana page: script and group.
void kanaRunningHead(Doc& d, const json& texts, const json& groups, const json& k) {
  const json& t = texts["kana"];
  const bool hira = str(k, "script") == "hiragana";
  const json& group = groups.contains(str(k, "group")) ? groups[str(k, "group")] : json::object();
  d.text((hira ? str(t, "chapter_hiragana_fa") : str(t, "chapter_katakana_fa")) + " · " + str(group, "name_fa"),
         Style{kBody, 9, false, kMuted}, kMargin, kTop - 22, kWidth);
  d.text(std::string(hira ? "Hiragana" : "Katakana") + " · " + str(group, "name_en"), Style{kBody, 9, false, kMuted},
         kMargin, kTop - 22, kWidth);
  d.rule(kTop - 6);
}

void kanaPage(Doc& d, const json& texts, const json& groups, const json& k) {
  const json& t = texts["kana"];
  const std::string glyph = str(k, "char");
  const std::vector<Stroke> strokes = strokesOf(k);
  if (strokes.empty()) throw std::runtime_error("no strokes for " + glyph);

  kanaRunningHead(d, texts, groups, k);

  // The model in its box on the right, with the number of each stroke at its
  // start; facts beside it on the left.
  const double box = 168, top = kTop + 6;
  const double bx = kPageW - kMargin - box;
  d.rect(bx, top, box, box, kBand);
  if (d.drawing()) {
    cairo_set_source_rgb(d.cr(), kRule.r, kRule.g, kRule.b);
    guideCross(d.cr(), bx, top, box, 3, 0.5);
  }
  {
    KanaMarks m;
    m.numbers = true;
    drawKana(d, strokes, bx, top, box, m);
  }
  const double fx = kMargin, fw = kWidth - box - 20;
  double y = top;
  constexpr PangoAlignment mid = PANGO_ALIGN_CENTER;
  y += d.text(str(k, "romaji"), Style{kBody, 40, true, kAccent}, fx, y, fw, mid);
  y += d.text(str(t, "romaji_fa") + " · romaji", Style{kBody, 9, false, kMuted}, fx, y, fw, mid) + 10;
  y += d.text(str(k, "pron_fa"), Style{kBody, 13, false, kInk}, fx, y, fw, mid) + 2;
  y += d.text("Sounds like “" + str(k, "pron_en") + "”", Style{kBody, 10.5, false, kMuted}, fx, y, fw, mid) + 10;
  const long count = static_cast<long>(strokes.size());
  y += d.text(str(t, "strokes_fa") + ": " + faDigits(count), Style{kBody, 12.5, true, kInk}, fx, y, fw, mid) + 1;
  y += d.text(str(t, "strokes_en") + ": " + std::to_string(count), Style{kBody, 10, false, kMuted}, fx, y, fw, mid);
  // A kana beyond the basic 92 says what it is made of (か with the dakuten).
  if (!str(k, "desc_fa").empty()) {
    y += 8;
    y += d.text(str(k, "desc_fa"), Style{kBody, 10.5, false, kInk}, fx, y, fw, mid) + 1;
    y += d.text(str(k, "desc_en"), Style{kBody, 8.5, false, kMuted}, fx, y, fw, mid);
  }
  d.setY(std::max(top + box, y) + 14);

  // Stroke order: one cell per stroke, the strokes so far with the new one
  // in colour, its number at its start and an arrow along it; the written
  // directions beside the cells.
  d.para(str(t, "order_fa") + " — " + str(t, "order_en"), Style{kBody, 12, true, kAccent}, 4);
  const double cell = 62, gap = 6;
  const double stripY = d.y();
  const double stripW = strokeStrip(d, strokes, kMargin, stripY, cell, gap);
  // The basic kana's directions (up to four strokes) stand beside the
  // cells; the voiced kana's, whose marks add strokes and longer words, go
  // under them in two columns, the first strokes in the right-hand one.
  const size_t n = k["strokes"].size();
  const bool beside = n <= 4 && str(k, "desc_fa").empty();
  const size_t perColumn = beside ? n : (n + 1) / 2;
  const double colW = beside ? kWidth - stripW - 14 : (kWidth - 16) / 2;
  double bottom = stripY + cell;
  double ty = beside ? stripY : stripY + cell + 8;
  for (size_t i = 0; i < n; ++i) {
    if (i == perColumn) {
      bottom = std::max(bottom, ty);
      ty = stripY + cell + 8;
    }
    const double tx = beside ? kMargin + stripW + 14 : (i < perColumn ? kMargin + colW + 16 : kMargin);
    const json& s = k["strokes"][i];
    const long order = s.value("order", 0L);
    ty += d.text(faDigits(order) + ". " + str(s, "direction_fa"), Style{kBody, 10, false, kInk}, tx, ty, colW);
    ty += d.text(std::to_string(order) + ". " + str(s, "direction_en"), Style{kBody, 8, false, kMuted}, tx, ty, colW) + 3;
  }
  d.setY(std::max(bottom, ty) + 12);

  // Example words: the word and its reading on the left, meanings beside it.
  if (!k["examples"].empty()) {
    d.para(str(t, "examples_fa") + " — " + str(t, "examples_en"), Style{kBody, 12, true, kAccent}, 4);
    for (const auto& ex : k["examples"]) {
      double ry = d.y();
      // A long word (a short sentence) is set smaller to stay on its line.
      PangoLayout* word = fitted(d, str(ex, "word"), Style{kJapanese, 14, true, kInk}, 106, 24, 9, PANGO_ALIGN_LEFT);
      const double h = Doc::height(word);
      d.show(word, kMargin, ry, kInk);
      g_object_unref(word);
      d.text(str(ex, "romaji"), Style{kBody, 10, false, kMuted}, kMargin + 110, ry + 3, 90);
      d.text(str(ex, "meaning_en"), Style{kBody, 10.5, false, kMuted}, kMargin + 210, ry + 2, 130);
      d.text(str(ex, "meaning_fa"), Style{kBody, 12, false, kInk}, kMargin + 350, ry, kWidth - 350);
      d.setY(ry + std::max(h, 19.0) + 1);
    }
  }

  // Practice rows: the kana built up stroke by stroke, then faint models to
  // trace, then empty cells.
  const double pcell = 46;
  const int perRow = static_cast<int>(kWidth / pcell);
  // Three rows at the foot of the page; two where the texts above leave no
  // room for the third (the empty one), on a few pages of the voiced kana.
  const double rowH = pcell + 7, headH = 24;
  const int rowCount = d.y() + 8 + headH + 3 * rowH <= kBottom + 7 ? 3 : 2;
  d.setY(std::max(d.y() + 8, kBottom + 7 - rowCount * rowH - headH));
  d.para(str(t, "trace_fa") + " — " + str(t, "trace_en"), Style{kBody, 12, true, kAccent}, 4);
  const int written = static_cast<int>(strokes.size());
  const int rows[3][2] = {{written, perRow - written}, {0, perRow / 2}, {0, 0}};
  for (int r = 0; r < rowCount; ++r) {
    practiceRow(d, strokes, d.y(), rows[r][0], rows[r][1], perRow, pcell);
    d.advance(rowH);
  }
  // One page per kana: a text long enough to push the rows into the footer is a build error.
  if (d.y() - 7 > kBottom + 1)
    throw std::runtime_error("the page of " + glyph + " runs over its page by " + std::to_string(d.y() - 7 - kBottom) + " pt");
}

// A chart of kana: a row per group (in the order given), each kana in the
// column of its vowel among `vowels` ("aiueo", or "auo" for the
// combinations), romaji under each; a kana whose column is taken in its row
// starts a new row. Every cell links to the kana's page or practice part.
void kanaChart(Doc& d, const std::vector<const json*>& ks, const std::string& vowels, const KanaPlan& plan,
               double cw = 64, double ch = 54, double box = 38) {
  const int cols = static_cast<int>(vowels.size());
  const double x0 = kMargin + (kWidth - cols * cw) / 2;
  std::string group;
  int used = -1;
  bool open = false;
  for (const json* k : ks) {
    const std::string r = str(*k, "romaji");
    const size_t found = r == "n" ? 0 : vowels.find(r.empty() ? 'a' : r.back());
    int col = found == std::string::npos ? std::min(used + 1, cols - 1) : static_cast<int>(found);
    if (!open || str(*k, "group") != group || col <= used) {
      if (open) d.advance(ch);
      d.need(ch);
      group = str(*k, "group");
      used = -1;
      open = true;
    }
    used = col;
    const double x = x0 + col * cw, y = d.y();
    if (d.drawing()) {
      cairo_set_source_rgb(d.cr(), kRule.r, kRule.g, kRule.b);
      cairo_set_line_width(d.cr(), 0.5);
      cairo_rectangle(d.cr(), x + 1, y, cw - 2, ch - 4);
      cairo_stroke(d.cr());
    }
    drawKana(d, strokesOf(*k), x + (cw - box) / 2, y + 1, box, KanaMarks{});
    d.text(r, Style{kBody, 9.5, false, kMuted}, x, y + box + 1, cw, PANGO_ALIGN_CENTER);
    auto it = plan.kanaPlaces.find(str(*k, "char"));
    if (it != plan.kanaPlaces.end()) d.link(x + 1, y, cw - 2, ch - 4, it->second.first, it->second.second);
  }
  if (open) d.advance(ch);
}

// The height of a chart of `ks` (see kanaChart).
double chartHeight(const std::vector<const json*>& ks, const std::string& vowels, double ch) {
  int rows = 0, used = -1;
  std::string group;
  for (const json* k : ks) {
    const std::string r = str(*k, "romaji");
    const size_t found = r == "n" ? 0 : vowels.find(r.empty() ? 'a' : r.back());
    const int col = found == std::string::npos ? std::min(used + 1, static_cast<int>(vowels.size()) - 1) : static_cast<int>(found);
    if (rows == 0 || str(*k, "group") != group || col <= used) {
      ++rows;
      group = str(*k, "group");
    }
    used = col;
  }
  return rows * ch;
}

// The short practice part of a combination, small kana or long vowel: its
// romaji and sounds, what it is made of, the stroke order as a strip of
// small cells, and a row of practice cells (faint models, then empty).
constexpr double kDrillCell = 40, kDrillGap = 4, kDrillPractice = 44;

double kanaDrill(Doc& d, const json& k, bool measureOnly) {
  const std::vector<Stroke> strokes = strokesOf(k);
  if (strokes.empty()) throw std::runtime_error("no strokes for " + str(k, "char"));
  const double lw = 150, rw = kWidth - lw - 16, rx = kMargin + lw + 16;
  const Style romaji{kBody, 20, true, kAccent}, sounds{kBody, 9, false, kMuted};
  const Style fa{kBody, 12, true, kInk}, desc{kBody, 10, false, kInk}, descEn{kBody, 8, false, kMuted};
  const std::string soundsEn = "Sounds like “" + str(k, "pron_en") + "”";
  const double left = d.measure(str(k, "romaji"), romaji, lw) + d.measure(soundsEn, sounds, lw);
  const double right = d.measure(str(k, "pron_fa"), fa, rw) + 2 + d.measure(str(k, "desc_fa"), desc, rw) + 1 +
                       d.measure(str(k, "desc_en"), descEn, rw);
  const double head = std::max(left, right) + 4;
  const double h = head + kDrillCell + 5 + kDrillPractice + 12;
  if (measureOnly) return h;
  const double y = d.y();
  double ly = y + d.text(str(k, "romaji"), romaji, kMargin, y, lw);
  d.text(soundsEn, sounds, kMargin, ly, lw);
  double ry = y + d.text(str(k, "pron_fa"), fa, rx, y, rw) + 2;
  ry += d.text(str(k, "desc_fa"), desc, rx, ry, rw) + 1;
  d.text(str(k, "desc_en"), descEn, rx, ry, rw);
  strokeStrip(d, strokes, kMargin, y + head, kDrillCell, kDrillGap);
  const int perRow = static_cast<int>(kWidth / kDrillPractice);
  practiceRow(d, strokes, y + head + kDrillCell + 5, 0, 3, perRow, kDrillPractice);
  d.rule(y + h - 6, kRule, 0.4);
  return h;
}

// The records of a set ("basic": the 92) in one script, in the set's group order.
std::vector<const json*> recordsOf(const json& data, const std::string& set, const std::string& script) {
  std::vector<const json*> out;
  if (set == "basic") {
    for (const auto& k : data["kana"])
      if (str(k, "script") == script) out.push_back(&k);
    return out;
  }
  for (const auto& s : data["kanaSets"]) {
    if (str(s, "key") != set) continue;
    for (const auto& g : s["groups"])
      for (const auto& k : data["kanaExtended"])
        if (str(k, "set") == set && str(k, "script") == script && str(k, "group") == g.get<std::string>())
          out.push_back(&k);
  }
  return out;
}

// A part of the kana book as its contents and outline name it.
struct KanaPart {
  std::string fa, en;
  bool sub;  // a script's part of a set
};

void kanaBook(PangoFontMap* fm, const json& data, const std::string& out, bool draw, KanaPlan& plan) {
  const json& texts = data["texts"];
  const json& t = texts["kana"];
  Doc d(fm, out, draw);
  d.setStampPlan(plan.stampUses);
  KanaPlan found;
  const std::vector<std::string> scripts = {"hiragana", "katakana"};
  auto scriptFa = [&](const std::string& script) {
    return script == "hiragana" ? str(t, "chapter_hiragana_fa") : str(t, "chapter_katakana_fa");
  };
  auto scriptEn = [](const std::string& script) { return std::string(script == "hiragana" ? "Hiragana" : "Katakana"); };
  auto isLoanword = [](const json* k) { return str(*k, "group") == "ext"; };

  // The parts in order: the guide, the two basic scripts, then each set
  // beyond the 92 with a part per script.
  std::vector<KanaPart> parts = {{str(t, "howto_title_fa"), str(t, "howto_title_en"), false}};
  for (const auto& script : scripts) parts.push_back({scriptFa(script), scriptEn(script), false});
  for (const auto& set : data["kanaSets"]) {
    const json& names = t["sets"][str(set, "key")];
    parts.push_back({str(names, "title_fa"), str(names, "title_en"), false});
    for (const auto& script : scripts)
      if (!recordsOf(data, str(set, "key"), script).empty())
        parts.push_back({scriptFa(script), scriptEn(script), true});
  }
  // Marks where the next part starts.
  auto mark = [&] { found.parts.push_back({d.page(), d.y()}); };

  size_t voiced = 0, combos = 0;
  for (const auto& k : data["kanaExtended"]) {
    voiced += str(k, "set") == "voiced";
    combos += str(k, "set") == "combos";
  }
  auto counts = [&](std::string s, bool fa) {
    auto num = [&](size_t n) { return fa ? faDigits(long(n)) : std::to_string(n); };
    s = replaceAll(s, "{basic}", num(data["kana"].size()));
    s = replaceAll(s, "{voiced}", num(voiced));
    return replaceAll(s, "{combos}", num(combos));
  };
  const std::string subFa = counts(str(t, "subtitle_fa"), true), subEn = counts(str(t, "subtitle_en"), false);
  d.metadata(str(t, "title_en") + " — " + str(t, "title_fa"), "Language: fa, ja, en. " + subEn,
             "fa; ja; en; hiragana; katakana; kana", pdfDate());
  d.footer = str(t, "title_fa") + " · " + str(texts, "app_en");
  cover(d, texts, str(t, "title_fa"), str(t, "title_en"), subFa, subEn, [&] {
    // あ and ア from their strokes, numbered.
    int i = 0;
    for (const char* ch : {"あ", "ア"}) {
      for (const auto& k : data["kana"]) {
        if (str(k, "char") != ch) continue;
        KanaMarks m;
        m.ink = kAccent;
        m.numbers = true;
        drawKana(d, strokesOf(k), kPageW / 2 - 180 + i * 190, 40, 170, m);
      }
      ++i;
    }
  });

  // Contents: every part with its page (known from the first pass), linked.
  d.newPage();
  d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "contents_fa") + " — " + str(t, "contents_en"), d.y());
  heading(d, str(t, "contents_fa"), str(t, "contents_en"), 20);
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto place = i < plan.parts.size() ? plan.parts[i] : std::pair<int, double>{0, kTop};
    const std::string prefix = parts[i].sub ? "— " : "";
    contentsLine(d, prefix + parts[i].fa, parts[i].en, place.first, place.second);
  }

  d.newPage();
  mark();
  d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "howto_title_fa") + " — " + str(t, "howto_title_en"), d.y());
  heading(d, str(t, "howto_title_fa"), str(t, "howto_title_en"), 20);
  for (const auto& p : t["howto_fa"]) d.para(p.get<std::string>(), Style{kBody, 12.5, false, kInk}, 10);
  d.advance(8);
  d.para(str(t, "howto_en"), Style{kBody, 10.5, false, kMuted}, 10);

  // The basic 92: a chapter per script, its chart, then a page per kana.
  for (const std::string& script : scripts) {
    d.newPage();
    mark();
    const int chapter = d.outline(CAIRO_PDF_OUTLINE_ROOT, scriptFa(script) + " — " + scriptEn(script), d.y());
    heading(d, scriptFa(script), scriptEn(script), 26);
    d.para(str(t, "chart_fa"), Style{kBody, 10.5, false, kInk}, 1, PANGO_ALIGN_CENTER);
    d.para(str(t, "chart_en"), Style{kBody, 8.5, false, kMuted}, 8, PANGO_ALIGN_CENTER);
    const auto ks = recordsOf(data, "basic", script);
    kanaChart(d, ks, "aiueo", plan);
    for (const json* k : ks) {
      d.newPage();
      found.kanaPlaces[str(*k, "char")] = {d.page(), kTop};
      d.outline(chapter, str(*k, "char") + "  " + str(*k, "romaji"), kTop);
      kanaPage(d, texts, data["groups"], *k);
    }
  }

  // The sets beyond the 92: the set's rule, then per script a chart and the
  // kana: a full page each for the voiced kana, short practice parts for the
  // combinations, small っ and the long vowels.
  for (const auto& set : data["kanaSets"]) {
    const std::string key = str(set, "key");
    const json& names = t["sets"][key];
    d.newPage();
    mark();
    const int chapter =
        d.outline(CAIRO_PDF_OUTLINE_ROOT, str(names, "title_fa") + " — " + str(names, "title_en"), d.y());
    heading(d, str(names, "title_fa"), str(names, "title_en"), 22);
    d.para(str(t, "rule_fa") + " — " + str(t, "rule_en"), Style{kBody, 12, true, kAccent}, 4);
    d.para(str(set, "rule_fa"), Style{kBody, 11.5, false, kInk}, 3);
    d.para(str(set, "rule_en"), Style{kBody, 9, false, kMuted}, 10);
    const bool full = key == "voiced";
    if (!full) {
      d.para(str(t, "drill_fa"), Style{kBody, 10.5, false, kInk}, 2);
      d.para(str(t, "drill_en"), Style{kBody, 8.5, false, kMuted}, 10);
    }
    bool first = true;
    for (const std::string& script : scripts) {
      const auto ks = recordsOf(data, key, script);
      if (ks.empty()) continue;
      std::vector<const json*> main, loanwords;
      for (const json* k : ks) (isLoanword(k) ? loanwords : main).push_back(k);
      const std::string vowels = key == "combos" ? "auo" : "aiueo";
      const double cw = key == "combos" ? 84 : 64, ch = key == "combos" ? 56 : 54, box = key == "combos" ? 42 : 38;
      const bool charted = key != "small";
      // The script's part starts on this page when its heading and chart fit.
      const double need = headingHeight(d, scriptFa(script), scriptEn(script), 16) + 40 +
                          (charted ? chartHeight(main, vowels, ch) : 4 * kDrillCell);
      if (!first || d.y() + need > kBottom) d.newPage();
      first = false;
      mark();
      const int sub = d.outline(chapter, scriptFa(script) + " — " + scriptEn(script), d.y());
      heading(d, scriptFa(script), scriptEn(script), 16);
      if (charted) {
        d.para(key == "combos" ? str(t, "chart_combos_fa") : str(t, "chart_fa"), Style{kBody, 10.5, false, kInk}, 1,
               PANGO_ALIGN_CENTER);
        d.para(key == "combos" ? str(t, "chart_combos_en") : str(t, "chart_en"), Style{kBody, 8.5, false, kMuted}, 8,
               PANGO_ALIGN_CENTER);
        kanaChart(d, main, vowels, plan, cw, ch, box);
        if (!loanwords.empty()) {
          if (d.y() + 40 + chartHeight(loanwords, "aiueo", 54) > kBottom) d.newPage();
          else d.advance(14);
          d.para(str(t, "chart_loanword_fa"), Style{kBody, 10.5, false, kInk}, 1, PANGO_ALIGN_CENTER);
          d.para(str(t, "chart_loanword_en"), Style{kBody, 8.5, false, kMuted}, 8, PANGO_ALIGN_CENTER);
          kanaChart(d, loanwords, "aiueo", plan);
        }
      }
      if (full) {
        for (const json* k : ks) {
          d.newPage();
          found.kanaPlaces[str(*k, "char")] = {d.page(), kTop};
          d.outline(sub, str(*k, "char") + "  " + str(*k, "romaji"), kTop);
          kanaPage(d, texts, data["groups"], *k);
        }
        continue;
      }
      // Short parts, flowing from page to page.
      if (charted) d.newPage();
      else d.advance(6);
      for (const json* k : ks) {
        d.need(kanaDrill(d, *k, true));
        found.kanaPlaces[str(*k, "char")] = {d.page(), d.y()};
        d.outline(sub, str(*k, "char") + "  " + str(*k, "romaji"), d.y());
        d.advance(kanaDrill(d, *k, false));
      }
    }
  }
  if (found.parts.size() != parts.size()) throw std::runtime_error("the kana book's contents and parts differ");
  d.finish();
  found.stampUses = d.stampUses();
  plan = found;
}

// ---------------------------------------------------------- vocabulary books

std::string esc(const std::string& s) {
  gchar* e = g_markup_escape_text(s.c_str(), -1);
  std::string out(e);
  g_free(e);
  return out;
}

std::string hexColor(Rgb c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(c.r * 255), int(c.g * 255), int(c.b * 255));
  return buf;
}

// The text compared for "says the same": case and surrounding spaces aside.
std::string folded(const std::string& s) {
  gchar* f = g_utf8_casefold(s.c_str(), -1);
  std::string out(f);
  g_free(f);
  const auto b = out.find_first_not_of(" \t"), e = out.find_last_not_of(" \t.!?");
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

// A translation that only repeats what it translates is left out, as the
// lessons view does.
bool repeats(const std::string& translation, const std::string& original) {
  return translation.empty() || folded(translation) == folded(original);
}

// A vocabulary entry shaped once: measured for the page break, then drawn.
struct Entry {
  struct Piece {
    PangoLayout* layout;
    double x, dy;
  };
  std::vector<Piece> pieces;
  double h = 0;
};

Entry buildEntry(Doc& d, const json& w, const char* wordFamily) {
  // Top: the word with its gender, reading and English meaning on the left,
  // the Persian meaning on the right. Under it the example on the left with
  // its English beneath, and its Persian translation on the right.
  const double lw = kWidth * 0.58, rw = kWidth - lw - 12;
  const std::string example = str(w, "example");
  const std::string accent = hexColor(kAccent), muted = hexColor(kMuted);
  // A French noun whose article hides its gender (l'…, les …) carries it.
  const std::string gender = str(w, "gender");
  const char* genderShort = gender == "m" ? "m." : gender == "f" ? "f." : gender == "mf" ? "m./f." : nullptr;
  const std::string meaningEn = repeats(str(w, "meaning_en"), str(w, "word")) ? "" : str(w, "meaning_en");
  const std::string head = "<span font_family=\"" + std::string(wordFamily) + "\" weight=\"bold\" size=\"13.5pt\">" +
                           esc(str(w, "word")) + "</span>" +
                           (genderShort ? " <span foreground=\"" + muted + "\">(" + genderShort + ")</span>" : "") +
                           "  <span foreground=\"" + accent + "\">" + esc(str(w, "reading")) + "</span>" +
                           (meaningEn.empty() ? "" : "  <span foreground=\"" + muted + "\">" + esc(meaningEn) + "</span>");
  Entry e;
  PangoLayout* left = d.markupLayout(head, Style{kBody, 9.5, false, kInk}, lw);
  PangoLayout* right = d.layout(str(w, "meaning_fa"), Style{kBody, 12, true, kInk}, rw);
  e.pieces.push_back({left, kMargin, 0});
  e.pieces.push_back({right, kMargin + lw + 12, 0});
  e.h = std::max(Doc::height(left), Doc::height(right));
  if (!example.empty()) {
    const std::string exampleEn = repeats(str(w, "example_en"), example) ? "" : str(w, "example_en");
    const std::string sample = "<span font_family=\"" + std::string(wordFamily) + "\">" + esc(example) + "</span>" +
                               (exampleEn.empty() ? "" : "\n<span foreground=\"" + muted + "\" size=\"8.5pt\">" +
                                                             esc(exampleEn) + "</span>");
    PangoLayout* ex = d.markupLayout(sample, Style{kBody, 10, false, kInk}, lw - 10);
    PangoLayout* fa = d.layout(str(w, "example_fa"), Style{kBody, 10, false, kInk}, rw);
    e.pieces.push_back({ex, kMargin + 10, e.h + 1});
    e.pieces.push_back({fa, kMargin + lw + 12, e.h + 1});
    e.h += 1 + std::max(Doc::height(ex), Doc::height(fa));
  }
  return e;
}

void drawEntry(Doc& d, Entry& e) {
  d.need(e.h + 8);
  for (const auto& p : e.pieces) {
    d.show(p.layout, p.x, d.y() + p.dy, kInk);
    g_object_unref(p.layout);
  }
  e.pieces.clear();
  d.rule(d.y() + e.h + 3.5, kRule, 0.4);
  d.advance(e.h + 8);
}

// Where the first pass found each part of a vocabulary book.
struct VocabPlan {
  std::vector<int> catPages;
  std::vector<double> catY;
  int keyPage = 0, indexPage = 0;
  std::vector<std::pair<int, double>> wordPlaces;  // per word in catalogue order
};

// The key a word is sorted by in the index: letters without accents and
// case, a French article aside; katakana sorted with hiragana, and a
// Japanese word by its kana alone (not the kanji in brackets after it).
std::string sortKey(const std::string& word, const std::string& code) {
  std::string w = word;
  if (const size_t bracket = w.find("（"); code == "ja" && bracket != std::string::npos && bracket > 0)
    w = w.substr(0, bracket);
  if (code == "fr")
    for (const char* art : {"l'", "l’", "le ", "la ", "les ", "un ", "une ", "des "})
      if (w.rfind(art, 0) == 0) {
        w = w.substr(std::strlen(art));
        break;
      }
  gchar* n = g_utf8_normalize(w.c_str(), -1, G_NORMALIZE_NFD);
  std::string out;
  for (const char* p = n; *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (g_unichar_ismark(c)) continue;
    if (c >= 0x30a1 && c <= 0x30f6) c -= 0x60;  // katakana → hiragana
    c = g_unichar_tolower(c);
    char buf[8];
    out.append(buf, g_unichar_to_utf8(c, buf));
  }
  g_free(n);
  return out;
}

// One line of a vocabulary book's index: a word as written and its entries
// (their numbers in catalogue order). Words spelt alike are one line.
struct IndexLine {
  std::string key, word;
  std::vector<size_t> entries;
};

std::vector<IndexLine> indexLines(const json& lang, const std::string& code) {
  std::vector<IndexLine> lines;
  std::map<std::string, size_t> byWord;
  size_t n = 0;
  for (const auto& c : lang["categories"])
    for (const auto& w : c["words"]) {
      const std::string word = str(w, "word");
      auto [it, fresh] = byWord.emplace(word, lines.size());
      if (fresh) lines.push_back({sortKey(word, code), word, {}});
      lines[it->second].entries.push_back(n++);
    }
  std::stable_sort(lines.begin(), lines.end(), [](const IndexLine& a, const IndexLine& b) { return a.key < b.key; });
  return lines;
}

void readingKey(Doc& d, const json& key, const json& t) {
  heading(d, str(t, "key_fa"), str(t, "key_en"), 20);
  d.para(str(key, "intro_fa"), Style{kBody, 11.5, false, kInk}, 2);
  d.para(str(key, "intro_en"), Style{kBody, 9.5, false, kMuted}, 12);
  const double lw = 150;
  for (const auto& r : key["rows"]) {
    PangoLayout* sample = d.layout(str(r, "sample"), Style{kBody, 12.5, true, kAccent}, lw);
    PangoLayout* example = d.layout(str(r, "example"), Style{kBody, 9.5, false, kMuted}, lw);
    PangoLayout* fa = d.layout(str(r, "fa"), Style{kBody, 11, false, kInk}, kWidth - lw - 16);
    const double h = std::max(Doc::height(sample) + Doc::height(example), Doc::height(fa));
    d.need(h + 12);
    const double y = d.y();
    d.show(sample, kMargin, y, kAccent);
    d.show(example, kMargin, y + Doc::height(sample), kMuted);
    d.show(fa, kMargin + lw + 16, y, kInk);
    d.rule(y + h + 5, kRule, 0.4);
    d.advance(h + 12);
    g_object_unref(sample);
    g_object_unref(example);
    g_object_unref(fa);
  }
}

void vocabBook(PangoFontMap* fm, const json& data, const std::string& code, const std::string& out, bool draw,
               VocabPlan& plan) {
  const json& texts = data["texts"];
  const json& t = texts["vocab"];
  const json& lang = data["vocab"][code];
  const json& names = texts["lang_names"][code];
  const char* wordFamily = code == "ja" ? kJapanese : kBody;
  const json* key = data.contains("readingKey") && data["readingKey"].contains(code) ? &data["readingKey"][code] : nullptr;
  size_t words = 0;
  for (const auto& c : lang["categories"]) words += c["words"].size();
  const size_t cats = lang["categories"].size();
  VocabPlan found;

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
        [&] { coverWord(d, str(names, "native"), code == "ja" ? kJapanese : kBody); });

  // Contents: the reading key, one line per category and the index, each
  // with its page (known from the first pass) and linked to it.
  d.newPage();
  d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "contents_fa") + " — " + str(t, "contents_en"), d.y());
  heading(d, str(t, "contents_fa"), str(t, "contents_en"), 20);
  if (key) contentsLine(d, str(t, "key_fa"), str(t, "key_en"), plan.keyPage, kTop);
  for (size_t i = 0; i < cats; ++i) {
    const json& c = lang["categories"][i];
    contentsLine(d, faDigits(long(i + 1)) + ". " + str(c, "title_fa"), str(c, "title_en"),
                 i < plan.catPages.size() ? plan.catPages[i] : 0, i < plan.catY.size() ? plan.catY[i] : kTop);
  }
  contentsLine(d, str(t, "index_fa"), str(t, "index_en"), plan.indexPage, kTop);

  // The reading key of the pronunciation spelling, as the guide shows it.
  if (key) {
    d.newPage();
    found.keyPage = d.page();
    d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "key_fa") + " — " + str(t, "key_en"), d.y());
    readingKey(d, *key, t);
  }

  // The categories one after another; a heading never ends a page without
  // at least two of its entries under it.
  d.newPage();
  for (const auto& c : lang["categories"]) {
    std::vector<Entry> entries;
    for (const auto& w : c["words"]) entries.push_back(buildEntry(d, w, wordFamily));
    double keep = headingHeight(d, str(c, "title_fa"), str(c, "title_en")) + 6;
    for (size_t i = 0; i < entries.size() && i < 2; ++i) keep += entries[i].h + 8;
    if (d.y() > kTop) d.advance(10);
    d.need(keep);
    found.catPages.push_back(d.page());
    found.catY.push_back(d.y());
    d.outline(CAIRO_PDF_OUTLINE_ROOT, str(c, "title_fa") + " — " + str(c, "title_en"), d.y());
    heading(d, str(c, "title_fa"), str(c, "title_en"));
    for (auto& e : entries) {
      d.need(e.h + 8);
      found.wordPlaces.push_back({d.page(), d.y()});
      drawEntry(d, e);
    }
  }

  // The index: every word in alphabetical order with its pages, in two
  // columns. A word that stands in more than one category (orange the
  // colour and the fruit) has one line with each of its pages; the word and
  // its first page link to its first place, each further page to its own.
  d.newPage();
  found.indexPage = d.page();
  d.outline(CAIRO_PDF_OUTLINE_ROOT, str(t, "index_fa") + " — " + str(t, "index_en"), d.y());
  heading(d, str(t, "index_fa"), str(t, "index_en"), 20);
  const std::vector<IndexLine> lines = indexLines(lang, code);
  const double colW = (kWidth - 24) / 2, lineH = 14.5;
  double top = d.y();
  int col = 0;
  for (const auto& line : lines) {
    if (d.y() + lineH > kBottom) {
      if (col == 0) {
        col = 1;
        d.setY(top);
      } else {
        d.newPage();
        top = d.y();
        col = 0;
      }
    }
    const double x = kMargin + col * (colW + 24), y = d.y();
    // The word's places, one per page (a word twice on one page is one number).
    std::vector<std::pair<int, double>> places;
    for (size_t n : line.entries) {
      const auto place = n < plan.wordPlaces.size() ? plan.wordPlaces[n] : std::pair<int, double>{0, 0};
      if (places.empty() || places.back().first != place.first) places.push_back(place);
    }
    PangoLayout* lw = d.layout(line.word, Style{wordFamily, 9.5, false, kInk}, 0);
    std::vector<PangoLayout*> numbers;
    double numbersW = 0;
    PangoLayout* sep = d.layout("، ", Style{kBody, 9.5, false, kMuted}, 0);
    const double sepW = Doc::width(sep);
    for (const auto& p : places) {
      numbers.push_back(d.layout(faDigits(p.first), Style{kBody, 9.5, false, kAccent}, 0));
      numbersW += Doc::width(numbers.back());
    }
    numbersW += sepW * static_cast<double>(numbers.size() - 1);
    const double ww = std::min(Doc::width(lw), colW - 30 - numbersW);
    d.show(lw, x, y, kInk);
    d.leader(x + ww + 3, x + colW - numbersW - 3, y + 10.5);
    // The page numbers in ascending order, the last at the column's end.
    double nx = x + colW - numbersW;
    for (size_t i = 0; i < numbers.size(); ++i) {
      const double w = Doc::width(numbers[i]);
      if (i > 0) {
        d.show(sep, nx, y, kMuted);
        nx += sepW;
      }
      d.show(numbers[i], nx, y, kAccent);
      if (i == 0) d.link(x, y, nx + w - x, lineH, places[i].first, places[i].second);
      else d.link(nx, y, w, lineH, places[i].first, places[i].second);
      nx += w;
      g_object_unref(numbers[i]);
    }
    g_object_unref(sep);
    g_object_unref(lw);
    d.advance(lineH);
  }
  d.finish();
  plan = found;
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
      KanaPlan plan;
      kanaBook(fm, data, "", false, plan);  // finds each kana's page
      kanaBook(fm, data, outDir + "/kana-tovari-book.pdf.part", true, plan);
      place("kana-tovari-book.pdf");
    });
    for (const char* code : {"ja", "en", "fr"}) {
      const std::string name = std::string("kana-tovari-book-") + code + ".pdf";
      timed(name, [&] {
        VocabPlan plan;
        vocabBook(fm, data, code, "", false, plan);  // finds the pages of the sections and words
        vocabBook(fm, data, code, outDir + "/" + name + ".part", true, plan);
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
